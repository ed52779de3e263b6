// The bundle scramble: a cyclic 4-byte XOR (byte i ^= key[i % 4]). Applying
// it twice restores the input. It hides the bundle from casual browsing only;
// it is not encryption.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace engine {

using ScrambleKey = std::array<uint8_t, 4>;

void ScrambleXor(std::span<uint8_t> data, const ScrambleKey& key);

// "5a3c9e17" (8 hex digits, either case, optional "0x") -> {0x5a, 0x3c, 0x9e, 0x17}.
std::optional<ScrambleKey> ParseScrambleKey(std::string_view hex);

// The key the build packed the bundle with (the HC_BUNDLE_KEY CMake setting).
ScrambleKey BuildBundleKey();

}  // namespace engine
