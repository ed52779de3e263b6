// Ball: a projectile in flight. From the frame ShootBool is set it turns to
// face Pos once (unless LookAtBool was cleared), then moves 2 units a frame
// along its own forward axis (a fixed frame step: the game runs at 60 frames
// a second) and is destroyed 3 s after its first flight frame. Each flight
// frame it casts 5 units ahead (every layer but 6): the first enemy it
// meets is marked hit by a projectile (HitBool and BallBool), once per ball;
// the ball flies on.
#pragma once

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "game/game_types.h"

namespace game {

class Ball : public engine::Behaviour {
public:
    static constexpr float kStep = 2;      // units a frame
    static constexpr float kLifetime = 3;  // seconds after the first flight frame
    static constexpr float kRayLength = 5;                    // world units cast ahead each frame [Limit: >= kStep]
    static constexpr int kRayMask = ~(1 << kDeadEnemyLayer);  // every layer but the dead enemies'

    bool ShootBool = false;     // in flight
    engine::Vec3 Pos{0, 0, 0};  // world point faced when the flight starts
    bool LookAtBool = true;

    Ball() { hooks = kUpdate; }
    Ball(const Ball&) = default;

    bool canHit() const { return canHit_; }

    static void Describe(engine::TypeBuilder<Ball>& t) {
        t.Field("ShootBool", &Ball::ShootBool).Field("Pos", &Ball::Pos).Field("LookAtBool", &Ball::LookAtBool);
    }

protected:
    void Update() override;

private:
    bool canHit_ = true;
    bool removalScheduled_ = false;
};

}  // namespace game
