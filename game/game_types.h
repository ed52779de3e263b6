// Enumerations shared by the game's parts.
#pragma once

#include <cstdint>

namespace game {

// The element of an attack.
enum class AllAttackEvent : int32_t {
    ElectricAt = 0,
    FlameAt = 1,
    Sherbet = 2,
    MagnetAt = 3,
    HurricaneAt = 4,
    RockAt = 5
};
inline constexpr int kElementCount = 6;

// The layer a dead enemy moves to; the weapon's rays skip it.
inline constexpr int kDeadEnemyLayer = 6;

// Vibration kinds (GameSet::Shake).
enum class AllShake : int32_t { btn = 0, lit = 1, tips = 2 };

// Display language (GameSet::GetLan).
enum class Lan : int32_t { CN = 0, EN = 1 };

// The one analytics event name and key shared by every site that reports
// itself (advert buttons, result screen, shop, pop-up); each site has its
// own value.
struct GameEvents {
    static constexpr const char* kName = "game_view";
    static constexpr const char* kKey = "site";
    static constexpr const char* kAd = "ad_button";
    static constexpr const char* kAd2 = "ad_button_2";
    static constexpr const char* kVictory = "victory";
};

}  // namespace game
