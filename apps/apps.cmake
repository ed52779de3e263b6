# The window build: the game links the SDL window, input and sound when SDL2
# was found (engine/render/module.cmake); without it the game stays headless.
if(TARGET engine_window)
  target_link_libraries(handcaster PRIVATE engine_window)
  target_compile_definitions(handcaster PRIVATE HC_WINDOW_BUILD)
  # The gallery: one PNG per screen and state (README, "Looking the game over").
  add_executable(gallery gallery/main.cpp)
  target_link_libraries(gallery PRIVATE game meshsplit navagent engine engine_window)
  target_include_directories(gallery PRIVATE ${PROJECT_SOURCE_DIR})
  set_target_properties(gallery PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
endif()

# The game reads the packed bundle at start: building the game builds it too.
# tools/ (where the bundle target lives) is added after apps/, so look for it
# once the whole project is read.
function(hc_game_needs_bundle)
  if(TARGET hc_bundle AND TARGET handcaster)
    add_dependencies(handcaster hc_bundle)
  endif()
  if(TARGET hc_bundle AND TARGET gallery)
    add_dependencies(gallery hc_bundle)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL hc_game_needs_bundle)
