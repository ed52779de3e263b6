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

# The SDK bridge's demo screen. --java-double loads the SDK's Java test double,
# built here into the binary folder beside the executable.
set(hc_sdk_demo_double_jar ${PROJECT_BINARY_DIR}/bin/hc_sdk_double.jar)
hc_java_jar(sdk_demo_java_double ${hc_sdk_demo_double_jar} ${PROJECT_SOURCE_DIR}/tests/sdk/java_double)
add_executable(sdk_demo ${CMAKE_CURRENT_SOURCE_DIR}/sdk_demo/main.cpp ${CMAKE_CURRENT_SOURCE_DIR}/game/options.cpp)
target_link_libraries(sdk_demo PRIVATE sdk engine_jni engine)
target_include_directories(sdk_demo PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_definitions(sdk_demo PRIVATE HC_SDK_DOUBLE_JAR="${hc_sdk_demo_double_jar}")
set_target_properties(sdk_demo PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
add_dependencies(sdk_demo sdk_demo_java_double)
if(TARGET engine_window)
  target_link_libraries(sdk_demo PRIVATE engine_window)
  target_compile_definitions(sdk_demo PRIVATE HC_WINDOW_BUILD)
endif()

# The mesh splitter's demo: its scene from content/resources/scenes, in the
# game's window where SDL2 was found (headless otherwise).
add_executable(splitter_demo splitter/main.cpp splitter/demo_components.cpp game/options.cpp)
target_link_libraries(splitter_demo PRIVATE meshsplit engine)
target_include_directories(splitter_demo PRIVATE ${PROJECT_SOURCE_DIR})
set_target_properties(splitter_demo PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin
                                               OUTPUT_NAME splitter-demo)
if(TARGET engine_window)
  target_link_libraries(splitter_demo PRIVATE engine_window)
  target_compile_definitions(splitter_demo PRIVATE HC_WINDOW_BUILD)
endif()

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
