# The Java bridge's JNI backend: a second library over an embedded OpenJDK VM,
# plus the bridge's own Java classes, compiled into a jar at build time.
if(NOT DEFINED ENV{JAVA_HOME} AND EXISTS /usr/lib/jvm/java-17-openjdk-amd64)
  set(ENV{JAVA_HOME} /usr/lib/jvm/java-17-openjdk-amd64)
endif()
find_package(JNI REQUIRED)
find_program(HC_JAVAC javac HINTS $ENV{JAVA_HOME}/bin REQUIRED NO_DEFAULT_PATH)
find_program(HC_JAR jar HINTS $ENV{JAVA_HOME}/bin REQUIRED NO_DEFAULT_PATH)

# hc_java_jar(<target> <jar path> <source folder> [CLASSPATH <jars...>] [DEPENDS <targets...>])
# Compiles every .java under the folder into one jar.
function(hc_java_jar target jar srcdir)
  cmake_parse_arguments(J "" "" "CLASSPATH;DEPENDS" ${ARGN})
  file(GLOB_RECURSE java_srcs CONFIGURE_DEPENDS ${srcdir}/*.java)
  set(classes ${CMAKE_CURRENT_BINARY_DIR}/${target}_classes)
  get_filename_component(jar_dir ${jar} DIRECTORY)
  set(cp_args)
  if(J_CLASSPATH)
    string(REPLACE ";" ":" cp "${J_CLASSPATH}")
    set(cp_args -classpath ${cp})
  endif()
  add_custom_command(
    OUTPUT ${jar}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${classes}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${classes} ${jar_dir}
    COMMAND ${HC_JAVAC} --release 17 -Xlint:all -encoding UTF-8 -d ${classes} ${cp_args} ${java_srcs}
    COMMAND ${HC_JAR} cf ${jar} -C ${classes} .
    DEPENDS ${java_srcs} ${J_CLASSPATH} ${J_DEPENDS}
    COMMENT "Java classes -> ${jar}"
    VERBATIM)
  add_custom_target(${target} DEPENDS ${jar})
endfunction()

set(HC_JAVA_BRIDGE_JAR ${PROJECT_BINARY_DIR}/java/hc_bridge.jar CACHE INTERNAL "")
hc_java_jar(engine_java_classes ${HC_JAVA_BRIDGE_JAR} ${CMAKE_CURRENT_LIST_DIR}/java)

file(GLOB engine_jni_srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*_jni.cpp)
add_library(engine_jni STATIC ${engine_jni_srcs})
target_link_libraries(engine_jni PUBLIC engine ${JNI_LIBRARIES})
target_include_directories(engine_jni PUBLIC ${JNI_INCLUDE_DIRS})
target_compile_definitions(engine_jni PRIVATE HC_JAVA_BRIDGE_JAR="${HC_JAVA_BRIDGE_JAR}")
add_dependencies(engine_jni engine_java_classes)
# Binaries linking this find libjvm.so without LD_LIBRARY_PATH.
list(GET JNI_LIBRARIES 0 hc_jvm_lib)
foreach(lib ${JNI_LIBRARIES})
  if(lib MATCHES "libjvm")
    set(hc_jvm_lib ${lib})
  endif()
endforeach()
get_filename_component(HC_JVM_LIB_DIR ${hc_jvm_lib} DIRECTORY)
set(HC_JVM_LIB_DIR ${HC_JVM_LIB_DIR} CACHE INTERNAL "")
target_link_options(engine_jni INTERFACE "-Wl,-rpath,${HC_JVM_LIB_DIR}")
