#include "apps/game/options.h"

#include <charconv>
#include <cstdio>

#include "engine/core/log.h"

namespace app {

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string* error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                *error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        auto number = [&](auto& out) {
            std::string v;
            if (!value(v)) return false;
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
            if (ec != std::errc() || p != v.data() + v.size()) {
                *error = a + " expects a number, got '" + v + "'";
                return false;
            }
            return true;
        };
        if (a == "-h" || a == "--help")
            o.help = true;
        else if (a == "--headless")
            o.headless = true;
        else if (a == "--debug")
            o.debug = true;
        else if (a == "--frames") {
            if (!number(o.frames)) return std::nullopt;
        } else if (a == "--input") {
            if (!value(o.inputScript)) return std::nullopt;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return std::nullopt;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return std::nullopt;
        } else if (a == "--content") {
            if (!value(o.contentDir)) return std::nullopt;
        } else if (a == "--log") {
            if (!value(o.log)) return std::nullopt;
        } else if (a == "--seed") {
            if (!number(o.seed)) return std::nullopt;
        } else {
            *error = "unknown option '" + a + "' (see --help)";
            return std::nullopt;
        }
    }
    return o;
}

engine::LogLevel ParseLogLevel(const std::string& s, bool* ok) {
    *ok = true;
    if (s == "debug") return engine::LogLevel::Debug;
    if (s == "info") return engine::LogLevel::Info;
    if (s == "warning") return engine::LogLevel::Warning;
    if (s == "error") return engine::LogLevel::Error;
    if (s == "off") return engine::LogLevel::Off;
    *ok = false;
    return engine::LogLevel::Info;
}

std::optional<Options> StartOptions(const std::vector<std::string>& args, const std::string& program,
                                    const std::string& usage, int* exitCode) {
    std::string error;
    auto options = ParseOptions(args, &error);
    if (!options) {
        std::fprintf(stderr, "%s: %s\n", program.c_str(), error.c_str());
        *exitCode = 2;
        return std::nullopt;
    }
    if (options->help) {
        std::fputs(usage.c_str(), stdout);
        *exitCode = 0;
        return std::nullopt;
    }
    bool ok = false;
    engine::SetLogLevel(ParseLogLevel(options->log, &ok));
    if (!ok) {
        std::fprintf(stderr, "%s: unknown log level '%s'\n", program.c_str(), options->log.c_str());
        *exitCode = 2;
        return std::nullopt;
    }
    return options;
}

std::string Usage(const std::string& program) {
    return "Usage: " + program + R"( [options]

Runs the game. With a display it opens a window; without one (or with
--headless) it runs scene 0 headless, printing what happens.

Options:
  --headless         run without a window
  --frames N         stop after N frames (60 frames = 1 s of game time)
  --input FILE       play a scripted pointer input (lines "<frame> down|move|up x y",
                     "<frame> end"); the run stops when the script ends
  --screenshot FILE  window runs: save the last frame drawn (PNG for *.png, else BMP)
                     (with --frames N, after frame N)
  --data-dir DIR     keep the saved record and preferences in DIR
                     (default: $XDG_DATA_HOME/handcaster or ~/.local/share/handcaster)
  --content DIR      read resources from DIR instead of the shipped content
  --log LEVEL        debug, info, warning, error or off (default info)
  --seed N           seed of the random source (default 1)
  --debug            show the developers' debug panel button (level up and
                     down, kill the wave, element and skin)
  -h, --help         show this text
)";
}

}  // namespace app
