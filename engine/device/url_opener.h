// Opening a URL on the desktop without a shell: the opener program (xdg-open by default) is started with
// posix_spawnp and gets the URL as its one argument, byte for byte, so nothing in the URL is ever read as shell
// syntax or as an option. The child is reaped by a detached thread; the caller does not wait for it.
#pragma once

#include <string>

namespace engine {

inline constexpr const char* kDesktopURLOpener = "xdg-open";

// Starts `program url` (program looked up on PATH). True when the program started; false with `error` when the
// URL has no scheme (HasUrlScheme) or the program could not be started. Whether the opener then finds a mail
// client or a browser is its own affair (it exits non-zero; logged).
bool SpawnURLOpener(const std::string& program, const std::string& url, std::string* error);

}  // namespace engine
