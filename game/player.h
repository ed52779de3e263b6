// Player: hit points, the element in use and the kills of the current wave.
// The start hook takes the saved element and hit-point level and builds the
// hand model of the chosen skin for that element (none when the skin has
// no model for it). Hit points below 1 trigger the defeat, once.
#pragma once

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "game/game_types.h"

namespace game {

class Hand;

class Player : public engine::Behaviour {
public:
    AllAttackEvent AtTag = AllAttackEvent::FlameAt;
    engine::Ref<Hand> hand;  // set by the hand's start hook; may be none
    int32_t BeatNm = 0;      // kills in the current wave
    int32_t HP = 100;
    bool IsLive = true;

    Player() { hooks = kUpdate; }
    Player(const Player&) = default;

    static void Describe(engine::TypeBuilder<Player>& t) { t.Field("HP", &Player::HP); }

protected:
    void Start() override;
    void Update() override;
};

}  // namespace game
