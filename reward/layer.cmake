# The module ciphers with OpenSSL's libcrypto and builds its user id from the
# SDK's device identifier.
target_link_libraries(reward ${reward_scope} OpenSSL::Crypto)
if(TARGET sdk)
  target_link_libraries(reward ${reward_scope} sdk)
endif()
