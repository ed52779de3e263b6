# Assets: the bundle reader needs libzip; the build's generated resources
# (the packed bundle, written by tools/packer) live in HC_RESOURCES_DIR.
set(HC_BUNDLE_KEY "5a3c9e17" CACHE STRING "4-byte XOR key of the asset bundle, 8 hex digits")
if(NOT HC_BUNDLE_KEY MATCHES "^[0-9a-fA-F][0-9a-fA-F][0-9a-fA-F][0-9a-fA-F][0-9a-fA-F][0-9a-fA-F][0-9a-fA-F][0-9a-fA-F]$")
  message(FATAL_ERROR "HC_BUNDLE_KEY must be 8 hex digits, got '${HC_BUNDLE_KEY}'")
endif()
set(HC_RESOURCES_DIR ${PROJECT_BINARY_DIR}/resources CACHE INTERNAL "generated resources of the build")
target_link_libraries(engine PUBLIC PkgConfig::LIBZIP)
target_compile_definitions(engine PUBLIC
  HC_RESOURCES_DIR="${HC_RESOURCES_DIR}"
  HC_CONTENT_RESOURCES_DIR="${PROJECT_SOURCE_DIR}/content/resources"
  HC_BUNDLE_KEY="${HC_BUNDLE_KEY}")
