// Hand: the player's hand weapon. The level flow only switches its two
// tutorial gates; aiming, rays and projectiles belong to the weapon itself.
// Its start hook hands it to the scene's player (Player::hand).
#pragma once

#include "engine/core/object.h"
#include "engine/core/registry.h"

namespace game {

class Hand : public engine::Behaviour {
public:
    bool RayBool = true;    // the aiming ray is allowed
    bool BallBool = false;  // a projectile is in flight

    Hand() { hooks = 0; }
    Hand(const Hand&) = default;
    static void Describe(engine::TypeBuilder<Hand>& t) {
        t.Field("RayBool", &Hand::RayBool).Field("BallBool", &Hand::BallBool);
    }

protected:
    // Hands itself to the scene's player.
    void Start() override;
};

}  // namespace game
