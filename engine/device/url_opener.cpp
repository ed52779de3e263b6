/*
 * Starts the opener as a child process and leaves a detached thread to collect its exit status, so
 * the caller is not blocked and no zombie remains.
 */
#include "engine/device/url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/device/device.h"

extern char** environ;

namespace engine {

bool SpawnURLOpener(const std::string& program, const std::string& url, std::string* error) {
    if (!HasUrlScheme(url)) {
        if (error) *error = "not a URL with a scheme: '" + url + "'";
        return false;
    }
    std::string prog = program, arg = url;  // posix_spawnp takes non-const argv
    std::vector<char*> argv{prog.data(), arg.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns its error code instead of setting errno, hence strerror(rc) below.
    const int rc = ::posix_spawnp(&pid, prog.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        if (error) *error = "cannot start " + program + ": " + std::strerror(rc);
        return false;
    }
    // The thread can outlive this call, so it captures copies. A wait interrupted by a signal is
    // retried.
    std::thread([pid, program] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            LogWarning("open URL: ", program, " ended with status ", status);
    }).detach();
    return true;
}

}  // namespace engine
