// Upgrade: the upgrade panel of the waiting state (before play starts).
//
// Three permanent upgrades, power, coin and hit points, each with a level
// and a price in the player record. A purchase with enough coins pays the
// price; without enough coins it is offered for a rewarded advert from the
// third level on (LevelIndex >= 2) and refused with a toast before that.
// Every purchase raises the level by one and sets the price to
// 5 x level + 45 (saturating at the int32 limit). Buying hit points sets the
// player's hit points to BloodLevel + 99 at once. The power level is only
// sold and shown: nothing else reads it.
//
// Play moves the three buttons off screen and then hides the panel (the
// scene controller does that through the three fields).
#pragma once

#include <cstdint>

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "game/user_data.h"

namespace game {

class Upgrade : public engine::Behaviour {
public:
    static constexpr const char* kNoCashTerm = "upgrade_no_cash";
    static constexpr const char* kNoCashFallback = "Not enough coins";

    // The three buttons (objects with an engine::Button).
    engine::Ref<engine::Transform> PowerBtn, CoinBtn, BloodBtn;

    Upgrade() { hooks = 0; }
    Upgrade(const Upgrade&) = default;

    void PowerUp();
    void CoinUp();
    void BloodUp();

    // The price after an upgrade to `level`.
    static int32_t PriceFor(int32_t level);

    static void Describe(engine::TypeBuilder<Upgrade>& t) {
        t.Field("PowerBtn", &Upgrade::PowerBtn)
            .Field("CoinBtn", &Upgrade::CoinBtn)
            .Field("BloodBtn", &Upgrade::BloodBtn);
        t.Method("PowerUp", &Upgrade::PowerUp).Method("CoinUp", &Upgrade::CoinUp).Method("BloodUp", &Upgrade::BloodUp);
    }

protected:
    void Awake() override;
    void Start() override;

private:
    using Field = int32_t UserData::*;
    static void Buy(Field level, Field price, bool hitPoints);
};

}  // namespace game
