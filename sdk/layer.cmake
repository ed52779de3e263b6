# The device identifier is an HMAC-SHA256 (OpenSSL); the configuration
# loaders read property lists with libplist.
target_link_libraries(sdk PUBLIC OpenSSL::Crypto)
pkg_check_modules(HC_PLIST REQUIRED IMPORTED_TARGET libplist-2.0)
target_link_libraries(sdk PUBLIC PkgConfig::HC_PLIST)
