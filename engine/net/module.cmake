# The HTTP client runs on libcurl.
target_link_libraries(engine PUBLIC CURL::libcurl)
