/*
 * XORs bundle bytes in place with the key currently in the settings.
 */
#include "game/encypt.h"

#include "game/game_set.h"

namespace game {

void Encypt::DealData(std::span<uint8_t> data) { engine::ScrambleXor(data, GameSettings::Get().bundleKey); }

}  // namespace game
