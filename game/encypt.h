// Encypt: the bundle scramble of the game, a cyclic 4-byte XOR. The key is
// a setting (GameSettings::bundleKey), by default the key the build packed
// the bundle with (engine::BuildBundleKey, the HC_BUNDLE_KEY CMake option),
// so the packer and the game always agree.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/assets/scramble.h"

namespace game {

struct Encypt {
    // Byte i ^= mKey[i % 4], in place; applying it twice restores the input.
    static void DealData(std::span<uint8_t> data);
    static void DealData(std::vector<uint8_t>& data) { DealData(std::span<uint8_t>(data)); }
};

}  // namespace game
