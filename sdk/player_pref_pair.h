// PlayerPrefPair: a key and a value, as the configuration loaders return them.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

// A loaded value: text, integer, 32-bit real, boolean, or none.
using PlayerPrefValue = std::variant<std::monostate, std::string, int64_t, float, bool>;

struct PlayerPrefPair {
    std::string Key;
    PlayerPrefValue Value;

    // The value's text form ("" for none, "True"/"False", decimal numbers).
    std::string ValueText() const;
    bool operator==(const PlayerPrefPair&) const = default;
};
