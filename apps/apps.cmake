# The window build: the game links the SDL window, input and sound when SDL2
# was found (engine/render/module.cmake); without it the game stays headless.
if(TARGET engine_window)
  target_link_libraries(handcaster PRIVATE engine_window)
  target_compile_definitions(handcaster PRIVATE HC_WINDOW_BUILD)
endif()

# The game reads the packed bundle at start: building the game builds it too.
# tools/ (where the bundle target lives) is added after apps/, so look for it
# once the whole project is read.
function(hc_game_needs_bundle)
  if(TARGET hc_bundle AND TARGET handcaster)
    add_dependencies(handcaster hc_bundle)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL hc_game_needs_bundle)

# The reward module's preview host: a pretend game that drives the module in the window (apps/mmo_preview). Its
# host code is a library of its own so the window test can run it in-process.
if(TARGET engine_window AND TARGET reward_server_double)
  add_library(mmo_preview_host STATIC mmo_preview/preview_host.cpp)
  target_link_libraries(mmo_preview_host PUBLIC reward reward_server_double sdk engine)
  target_include_directories(mmo_preview_host PUBLIC ${PROJECT_SOURCE_DIR})
  add_executable(mmo_preview mmo_preview/main.cpp)
  target_link_libraries(mmo_preview PRIVATE mmo_preview_host engine_window)
  set_target_properties(mmo_preview PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
  function(hc_preview_needs_bundle)
    if(TARGET hc_bundle)
      add_dependencies(mmo_preview hc_bundle)
    endif()
  endfunction()
  cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL hc_preview_needs_bundle)
endif()
