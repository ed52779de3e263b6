# The window build: the game links the SDL window, input and sound when SDL2
# was found (engine/render/module.cmake); without it the game stays headless.
if(TARGET engine_window)
  target_link_libraries(handcaster PRIVATE engine_window)
  target_compile_definitions(handcaster PRIVATE HC_WINDOW_BUILD)
endif()
