# The module ciphers with OpenSSL's libcrypto.
target_link_libraries(reward ${reward_scope} OpenSSL::Crypto)
