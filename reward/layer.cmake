# The module ciphers with OpenSSL's libcrypto and builds its user id from the
# SDK's device identifier (UUIDTool).
target_link_libraries(reward ${reward_scope} sdk OpenSSL::Crypto)
