// Enemy: a walker of a wave. While IsWalk it walks toward the player,
// 0.05 units a frame on the ground plane (frame steps, at 60 frames a
// second). Death() runs once: the object gets the dead-enemy tag and layer
// 6 (out of every weapon ray), the kill is counted by the player and the
// scene controller, and the level drops it from the wave it belongs to.
// HP at or below 0 dies at the next frame.
#pragma once

#include "engine/core/object.h"
#include "engine/core/registry.h"

namespace game {

class Enemy : public engine::Behaviour {
public:
    static constexpr const char* kTag = "Enemy";
    static constexpr const char* kDeadTag = "DeadEnemy";
    static constexpr int kDeadLayer = 6;
    static constexpr float kWalkStep = 0.05f;     // units a frame
    static constexpr float kStopDistance = 1.0f;  // stops this close to the player (ground plane)

    float HP = 100;
    bool IsWalk = false;
    bool IsAni = true;  // the idle animation plays (cleared on the stand-still level)
    bool HitBool = false;
    bool BallBool = false;

    Enemy() { hooks = kUpdate; }
    Enemy(const Enemy&) = default;

    void Death();
    bool IsDead() const { return dead_; }

    static void Describe(engine::TypeBuilder<Enemy>& t) {
        t.Field("HP", &Enemy::HP).Field("IsWalk", &Enemy::IsWalk).Field("IsAni", &Enemy::IsAni);
        t.Method("Death", &Enemy::Death);
    }

protected:
    void Update() override;

private:
    bool dead_ = false;
};

}  // namespace game
