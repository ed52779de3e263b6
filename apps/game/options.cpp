/*
 * Turns the argument list into an Options value in one left-to-right pass. ParseOptions stops at
 * the first bad argument, so the caller gets either a complete set of options or nullopt with one
 * message in `error`. Flags set a bool, and the rest go through two local helpers that take the
 * following argument as text or as a number. A repeated option overwrites its earlier value. Usage
 * supplies the help text, with the program name put in.
 */
#include "apps/game/options.h"

#include <charconv>

namespace app {

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string* error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Advancing `i` here makes the loop skip the value afterwards. The value is taken as it
        // stands, even with leading dashes: "--input --headless" names a file "--headless".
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
            // Both tests are needed: from_chars reads "12x" as 12 without an error and merely
            // stops at the x. Empty text, a leading space or a value too large for the field fails
            // through `ec`.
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
  -h, --help         show this text
)";
}

}  // namespace app
