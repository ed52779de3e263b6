#include "sdk/player_pref_pair.h"

#include <charconv>

std::string PlayerPrefPair::ValueText() const {
    struct Visitor {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(int64_t v) const { return std::to_string(v); }
        std::string operator()(float v) const {
            char buf[32];  // shortest text that reads back as the same float
            auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
            return ec == std::errc() ? std::string(buf, end) : std::string();
        }
        std::string operator()(bool v) const { return v ? "True" : "False"; }
    };
    return std::visit(Visitor{}, Value);
}
