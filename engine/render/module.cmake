# The window build: an SDL2 window (scene and UI, sprites decoded by
# SDL2_image from PNG or SVG), its input, SDL2_mixer sound and the device
# services a desktop has (SDL's clipboard, the URL opener). Kept out of
# `engine` so that headless programs and tests need no SDL.
pkg_check_modules(SDL2 IMPORTED_TARGET sdl2 SDL2_ttf SDL2_mixer SDL2_image)
if(SDL2_FOUND)
  file(GLOB engine_window_srcs CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/render/standalone/*.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/audio/standalone/*.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/device/standalone/*.cpp)
  add_library(engine_window STATIC ${engine_window_srcs})
  target_link_libraries(engine_window PUBLIC engine PkgConfig::SDL2)
else()
  message(STATUS "SDL2, SDL2_ttf, SDL2_mixer or SDL2_image not found: no window build (headless only)")
endif()
