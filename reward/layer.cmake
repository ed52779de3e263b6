# The module ciphers with OpenSSL's libcrypto and builds its user id from the
# SDK's device identifier (UUIDTool).
target_link_libraries(reward ${reward_scope} sdk OpenSSL::Crypto)
# The reward server double (header only, cpp-httplib): the module's tests and its preview host run it on
# loopback. Not part of the module itself.
pkg_check_modules(HTTPLIB IMPORTED_TARGET cpp-httplib)
if(HTTPLIB_FOUND)
  add_library(reward_server_double INTERFACE)
  target_include_directories(reward_server_double INTERFACE ${PROJECT_SOURCE_DIR})
  target_link_libraries(reward_server_double INTERFACE reward PkgConfig::HTTPLIB)
endif()
