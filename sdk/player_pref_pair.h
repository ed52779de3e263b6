// PlayerPrefPair: a key and a value, as the configuration loaders return them.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

struct PlayerPrefPair;
struct PlayerPrefValue;

// A property-list date: a point in time, microsecond precision.
struct PlayerPrefDate {
    std::chrono::sys_time<std::chrono::microseconds> time{};
    bool operator==(const PlayerPrefDate&) const = default;
};
// Property-list data: raw bytes.
struct PlayerPrefData {
    std::vector<uint8_t> bytes;
    bool operator==(const PlayerPrefData&) const = default;
};
using PlayerPrefList = std::vector<PlayerPrefValue>;  // a property-list array, in order
using PlayerPrefDict = std::vector<PlayerPrefPair>;   // a property-list dictionary, in the file's order

using PlayerPrefVariant = std::variant<std::monostate, std::string, int64_t, float, bool, PlayerPrefDate,
                                       PlayerPrefData, PlayerPrefList, PlayerPrefDict>;

// A loaded value: none, text, integer, 32-bit real, boolean, date, data, or
// (from property lists) an array or a dictionary of further values. Read it
// with std::get / std::get_if / std::visit like the variant it is.
struct PlayerPrefValue : PlayerPrefVariant {
    using PlayerPrefVariant::PlayerPrefVariant;
    using PlayerPrefVariant::operator=;
    PlayerPrefValue() = default;
    // Defined below, where PlayerPrefPair is complete (clang compares the
    // dictionary alternative as soon as the body is seen).
    bool operator==(const PlayerPrefValue& o) const;
};

struct PlayerPrefPair {
    std::string Key;
    PlayerPrefValue Value;

    // The value's text form: "" for none, "True"/"False", decimal numbers, a
    // date as UTC "YYYY-MM-DDTHH:MM:SSZ", data as Base64, an array as
    // "[a, b]" and a dictionary as "{k: v, ...}".
    std::string ValueText() const;
    bool operator==(const PlayerPrefPair&) const = default;
};

inline bool PlayerPrefValue::operator==(const PlayerPrefValue& o) const {
    return static_cast<const PlayerPrefVariant&>(*this) == static_cast<const PlayerPrefVariant&>(o);
}

// The text form of one value (PlayerPrefPair::ValueText).
std::string PlayerPrefText(const PlayerPrefValue& value);
