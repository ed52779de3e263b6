# The cap triangulator is the GLU tessellator (Debian: libglu1-mesa-dev).
find_library(GLU_LIB GLU)
if(GLU_LIB)
  target_link_libraries(meshsplit ${meshsplit_scope} ${GLU_LIB})
else()
  pkg_check_modules(GLU REQUIRED IMPORTED_TARGET glu)
  target_link_libraries(meshsplit ${meshsplit_scope} PkgConfig::GLU)
endif()
