// Enemy: one enemy of a wave. It waits until its wave is reached (IsWalk),
// then turns to the player and, unless on the first level or held by IsAni,
// walks 0.05 units a frame (a fixed frame step at 60 frames a second) until
// it is within 5 units, where it attacks in a loop (the attack clip raises
// attack, 25 off the player's hit points, then attckJS, which allows the
// next attack).
//
// The weapon only marks it (HitBool, BallBool); the pick-up here stops the
// enemy and starts the reaction of the player's current element:
//   electric, flame, hurricane: a hit clip whose end (EnemyAni::RemoHitEvent)
//     takes BloodLevel + 99 hit points and kills at 0 or below;
//   sherbet, rock: the extra meshes hide and death follows 0.4 s later;
//   magnet: a beam catches it (pulled to the muzzle while the pointer is
//     held, thrown off and killed on release); a magnet projectile kills.
// Death() runs once per enemy: it greys the meshes, gives the object the
// dead-enemy tag and layer 6 (out of every weapon ray), counts one kill for
// the player's wave and the scene, drops the enemy from its wave and removes
// the object 10 s later. A dead enemy ignores every later hit, hit end and
// death call.
#pragma once

#include <memory>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "game/game_types.h"

namespace game {

class Enemy : public engine::Behaviour {
public:
    static constexpr const char* kTag = "Enemy";
    static constexpr const char* kDeadTag = "DeadEnemy";
    static constexpr int kDeadLayer = kDeadEnemyLayer;
    static constexpr float kWalkStep = 0.05f;       // units a frame
    static constexpr float kAttackDistance = 5.0f;  // attacks at this distance or closer
    static constexpr int kAttackDamage = 25;
    static constexpr float kFade = 0.1f;  // every state change, seconds
    static constexpr float kFreezeDeath = 0.4f;
    static constexpr float kRemoveAfter = 10;

    // Animator parameter and states of the enemy templates.
    static constexpr const char* kWalkFlag = "Walk";
    static constexpr const char* kAttackState = "Attack";
    static constexpr const char* kElectricHitState = "HitElectric";
    static constexpr const char* kFlameHitState = "HitFlame";
    static constexpr const char* kMagnetHoldState = "MagnetHold";
    static constexpr const char* kFreezeHitState = "HitSherbet";
    static constexpr const char* kDeathState1 = "Death1";
    static constexpr const char* kDeathState2 = "Death2";

    float HP = 100;
    engine::Ref<engine::Animator> animator;  // taken before the first frame
    engine::Ref<engine::Collider> collider;  // taken before the first frame
    bool IsWalk = false;
    bool HitBool = false;
    engine::Ref<engine::Transform> Eff;     // current hit effect
    engine::Ref<engine::Transform> EffPos;  // mount point of hit effects
    engine::Ref<engine::Transform> Mesh;    // greyed at death
    std::vector<std::shared_ptr<engine::Material>> Allmaterials;
    std::vector<engine::Ref<engine::Transform>> AllMesh;  // greyed at death, hidden by sherbet and rock
    std::shared_ptr<engine::Material> material;
    bool MagnetBool = false;
    bool IsAni = true;      // may walk
    bool IsAniBool = true;  // death state 1 (true) or 2
    bool BallBool = false;  // a projectile hit it

    Enemy() { hooks = kUpdate; }
    Enemy(const Enemy&) = default;

    // The weapon's mark: HitBool, and BallBool too for a projectile. An enemy
    // of a wave not yet reached (after the current one, or the one the camera
    // is travelling to) is not marked (false), or it would die the moment its
    // wave starts; a live straggler of a cleared wave is. Without a level
    // every enemy is.
    bool Mark(bool byProjectile);
    void HitEvent(bool isWalk, bool AniWalkBool);
    void SwitchHitAni();
    void SwitchHitEff(bool on);
    void Death();
    // The end of a hit clip (EnemyAni relays it here).
    void RemoHitEvent();

    // Animation events of the attack clip.
    void attack();
    void attckJS();

    bool IsDead() const { return dead_; }
    bool canAttack() const { return canAttack_; }
    bool canBePulled() const { return canBePulled_; }

    static void Describe(engine::TypeBuilder<Enemy>& t);

protected:
    void Start() override;
    void Update() override;

private:
    void Fade(const char* state);
    void MagnetPull();

    bool canAttack_ = true;
    bool canBePulled_ = true;
    bool dead_ = false;
};

}  // namespace game
