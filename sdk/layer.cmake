# The device identifier is an HMAC-SHA256 (OpenSSL); the configuration
# loaders read property lists with libplist.
target_link_libraries(sdk PUBLIC OpenSSL::Crypto)
