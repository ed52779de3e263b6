// Command-line options of the game executable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool help = false;
    bool headless = false;    // no window even where a display exists
    bool debug = false;       // the developers' debug panel can be opened
    int64_t frames = -1;      // stop after this many frames (-1: no limit)
    std::string inputScript;  // scripted pointer input (headless runs, tests)
    std::string screenshot;   // window runs: BMP of the last frame drawn
    std::string dataDir;      // where the record and preferences live
    std::string contentDir;   // the content/resources root (default: the shipped one)
    std::string log = "info";
    uint64_t seed = 1;
};

// Parses argv; nullopt with `error` on a bad option.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string* error);
std::string Usage(const std::string& program);

}  // namespace app
