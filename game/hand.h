// Hand: the weapon model held in front of the camera (one per skin and
// element). Every frame it reads the primary pointer: a short tap throws a
// projectile at the point under the pointer (through the throw clip's
// InstantiateBall and ShootBall events), a press held past TouchTime runs
// the element's hold attack (a 30-unit beam along the muzzle, or for
// Sherbet a projectile from the muzzle every 0.3 s) and turns the hand with
// the "Mouse X"/"Mouse Y" axes within the angle limits.
//
// The weapon never changes hit points: it marks enemies (Enemy::HitBool,
// and Enemy::BallBool for projectiles) and the enemy decides the rest.
// Every ray ignores layer 6 (dead enemies). A missing projectile or effect
// template is skipped with a log line. Nothing runs while play is stopped
// or the pointer is over the UI (the release included).
//
// A tap that points at a collider throws at the spot the pointer shows on
// it (the ball flies from the muzzle, so aiming along the pointer's ray
// short of the target would pass over it); a tap at nothing aims under the
// pointer at the camera's |z| depth. The current wave's limits
// (GameManager::ThrowAllowed, HoldAllowed: the tutorial's throw-only and
// hold-only waves) hold over the hand's own flags, which a slide, a new
// hand model or the end of a throw set back.
#pragma once

#include <memory>

#include "engine/anim/animator.h"
#include "engine/audio/clip.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "game/game_types.h"

namespace game {

class Ball;
class Player;

class Hand : public engine::Behaviour {
public:
    static constexpr const char* kAttackFlag = "Attack";   // hold attack running (bool)
    static constexpr const char* kThrowTrigger = "Throw";  // starts the throw clip
    static constexpr int kRayMask = ~(1 << kDeadEnemyLayer);  // every layer but the dead enemies'
    static constexpr float kBeamLength = 30;                  // world units, from the muzzle [Limit: > 0]
    static constexpr float kSherbetPeriod = 0.3f;             // seconds between sherbet shots of a hold
    static constexpr float kAimInset = 0.05f;                 // world units inside the tapped surface a throw aims at

    engine::Ref<engine::Transform> AtEff;        // current attack effect (child of AtEffPos)
    engine::Ref<engine::Transform> AtEffPos;     // mount point of the attack effect
    engine::Ref<engine::Transform> RayStartPos;  // muzzle: beam origin, ball holder, magnet point
    float TouchTime = 3;                         // hold threshold still to run, seconds
    engine::Ref<Ball> ball;                      // the projectile of the current throw, until thrown
    bool BallBool = true;                        // throwing allowed
    bool IsBall = true;                          // no projectile rides in the hand
    bool RayBool = true;                         // hold attacks allowed
    std::shared_ptr<engine::AudioClip> audio;    // the element's attack sound
    engine::Ref<engine::Transform> BallPos;      // not read
    int32_t yMinLimit = -20, yMaxLimit = 80;     // pitch limits, degrees
    int32_t xMinLimit = -20, xMaxLimit = 80;     // yaw limits, degrees
    // Aim speeds: degrees turned per unit of axis input, times 0.02 each frame (yaw, pitch) [Limit: >= 0].
    float xSpeed = 250, ySpeed = 120;
    float x = 0, y = 0;  // current yaw and pitch, degrees

    Hand() { hooks = kUpdate; }
    Hand(const Hand&) = default;

    // Mounts the attack effect of the player's element and takes its sound.
    void InstantiaAtEff();
    // Creates the projectile of the player's element into `ball`.
    void SwitchBall();
    static float ClampAngle(float angle, float min, float max);

    // Animation events.
    void InstantiateBall();
    void ShootBall();
    void PlayAudio();
    void StopAudio();
    void ShootBallAudio() {}

    // Read by tests and the carousel.
    bool isPressing() const { return isPressing_; }
    float sherbetTimer() const { return sherbetTimer_; }
    const engine::Vec3& throwTarget() const { return throwTarget_; }
    engine::Animator* handAnimator() const { return handAnimator_.get(); }

    // The player's hand while it is live (not destroyed or being destroyed);
    // null between the destruction of one hand and the start of the next.
    static Hand* LiveHandOf(const Player* player);

    static void Describe(engine::TypeBuilder<Hand>& t);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void SwtchEff(bool on);
    void HoldAttack(AllAttackEvent element, float dt);
    void Release(AllAttackEvent element, bool throwAllowed);

    engine::Ref<engine::Animator> handAnimator_;
    engine::Vec3 throwTarget_{0, 0, 0};
    bool isPressing_ = false;
    float sherbetTimer_ = kSherbetPeriod;
};

}  // namespace game
