/*
 * Applies the repeating XOR to a buffer in place and turns a hex setting into the key for it.
 */
#include "engine/assets/scramble.h"

#include <cstdlib>

#ifndef HC_BUNDLE_KEY
#define HC_BUNDLE_KEY "5a3c9e17"
#endif

namespace engine {

void ScrambleXor(std::span<uint8_t> data, const ScrambleKey& key) {
    for (size_t i = 0; i < data.size(); ++i) data[i] ^= key[i % 4];
}

std::optional<ScrambleKey> ParseScrambleKey(std::string_view hex) {
    // The prefix goes first, so the length test below counts only digits.
    if (hex.size() >= 2 && hex[0] == '0' && (hex[1] == 'x' || hex[1] == 'X')) hex.remove_prefix(2);
    if (hex.size() != 8) return std::nullopt;
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    ScrambleKey key{};
    for (size_t i = 0; i < 4; ++i) {
        // Two digits make one byte, high half first: "3c" gives 3 * 16 + 12 = 60.
        int hi = digit(hex[2 * i]), lo = digit(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        key[i] = static_cast<uint8_t>(hi * 16 + lo);
    }
    return key;
}

ScrambleKey BuildBundleKey() {
    // Parsed once, on the first call; later calls return a copy.
    static const ScrambleKey key = [] {
        auto k = ParseScrambleKey(HC_BUNDLE_KEY);
        // CMake checks the setting; a bad value here can only come from a hand-made build.
        if (!k) std::abort();
        return *k;
    }();
    return key;
}

}  // namespace engine
