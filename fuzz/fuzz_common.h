// Shared by the harnesses. A harness runs millions of inputs: nothing is
// logged, and each input starts from the same state.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/store/store.h"

namespace fuzz {

inline void Quiet() {
    static const bool once = [] {
        engine::SetLogLevel(engine::LogLevel::Off);
        engine::SetLogSink([](engine::LogLevel, const std::string&) {});
        return true;
    }();
    (void)once;
}

inline std::string Text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}
inline std::span<const uint8_t> Bytes(const uint8_t* data, size_t size) { return {data, size}; }

// An empty data directory of this process for the stores (in memory where
// /dev/shm exists), set as the stores' directory.
inline std::string ScratchDataDirectory(const std::string& name) {
    namespace fs = std::filesystem;
    std::string dir = (fs::exists("/dev/shm") ? "/dev/shm" : "/tmp") + std::string("/hc-fuzz-") + name + "-" +
                      std::to_string(::getpid());
    fs::remove_all(dir);
    engine::SetDataDirectory(dir);
    (void)engine::DataDirectory();
    return dir;
}

// An empty resource root of this process holding the folder `sub`, set as
// the only root resources are read from.
inline std::string ScratchResourceRoot(const std::string& name, const std::string& sub) {
    std::string dir = ScratchDataDirectory(name) + "-resources";
    std::filesystem::create_directories(dir + "/" + sub);
    engine::Resources::SetRoots({dir});
    return dir;
}

// Removes every file of `dir` (the copies a store keeps aside pile up otherwise).
inline void EmptyDirectory(const std::string& dir) {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) std::filesystem::remove(e.path(), ec);
}

}  // namespace fuzz
