# MD5 of GameSet::GetMD5String comes from OpenSSL's libcrypto.
target_link_libraries(game ${game_scope} OpenSSL::Crypto)
