// Command-line options of the game executable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"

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
// "debug", "info", "warning", "error" or "off"; false in `ok` (and Info) otherwise.
engine::LogLevel ParseLogLevel(const std::string& s, bool* ok);

// What every executable does first: parses argv, prints `usage` for --help,
// sets the log level of --log. Returns the options to run with, or nullopt
// with `*exitCode` set: 0 after --help, 2 after a bad option (reported on
// stderr under `program`'s name).
std::optional<Options> StartOptions(const std::vector<std::string>& args, const std::string& program,
                                    const std::string& usage, int* exitCode);

}  // namespace app
