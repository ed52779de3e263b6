// RootMotionNavMeshAgent: walks an animated character along a navigation
// path while its animation does the moving.
//
// Contract:
// - The NavMeshAgent on the same object plans the path and gives the steering
//   point; its own position and rotation updates are switched off at creation.
// - Each frame the component turns the character toward the steering point
//   (or, with no destination, toward a requested direction) at the agent's
//   angular speed, and drives one float parameter of the Animator on the same
//   object: the locomotion value, smoothed toward the standing value when idle
//   and toward the moving value while walking, eased down near a waypoint and
//   on sharp turns.
// - Each animator step (OnAnimatorMove) the animation's root movement, moved
//   along the navigation mesh surface by the agent, becomes the character's
//   position: it slides along obstacles and never leaves the mesh. The root
//   rotation is not applied (turning is this component's).
// - A move ends by arrival (within the stopping distance, at least
//   kMinStopDistance, of the last waypoint), by StopMoving (also from a new
//   SetDestination / SetPath, SetForward or MoveCharacter with stopMoving, or
//   disabling the component), or when no queued waypoint is accepted. Each end
//   calls the move's callback once: true when the character is within the
//   stopping distance of the path end. A turn in place ends the same way with
//   its own callback. A callback that starts a new move (or turn) keeps it: the
//   call that interrupted the old one then gives up (its callback gets false).
// - SetIsLife(false) hands the character to its animation (root position and
//   rotation applied as they come) and switches the agent off; SetIsLife(true)
//   switches it back on at the character's position and resumes a move in
//   progress.
// Main thread only; callbacks run inside the frame, animator step or call that
// ends the move or turn.
//
// Failure: nothing throws. A request the mesh or the agent refuses returns
// false and changes nothing (SetDestination, SetForward, MoveCharacter); a
// refused waypoint or an inconsistent setting is logged and skipped or
// corrected; a caller's bad argument is logged and gets a neutral answer.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/nav/agent.h"

namespace navagent {

using engine::Vec3;

enum class RemainingDistanceType : int32_t {
    PathEnd = 0,        // the last queued waypoint, or the current destination when none is queued
    WayPoint = 1,       // the current destination
    SteeringPoint = 2,  // the agent's next steering point
};

class RootMotionNavMeshAgent : public engine::Behaviour, public engine::AnimatorMoveReceiver {
public:
    using StopCallback = std::function<void(bool)>;

    static constexpr float RotateStopAngle = 1.0f;    // degrees
    static constexpr float kMinStopDistance = 0.05f;  // world units; arrival with a stopping distance of 0
    static constexpr const char* kDefaultLocomotionParam = "Locomotion";

    RootMotionNavMeshAgent() { hooks = kUpdate; }
    RootMotionNavMeshAgent(const RootMotionNavMeshAgent& o);
    ~RootMotionNavMeshAgent() override;

    static void Describe(engine::TypeBuilder<RootMotionNavMeshAgent>& t);

    // ---- properties ----
    const std::string& AnimationLocomotionParam() const { return _animationLocomotionParam; }
    void SetAnimationLocomotionParam(const std::string& name);  // also re-hashes
    float AnimationStandingValue() const { return _animationStandingValue; }
    void SetAnimationStandingValue(float v) { _animationStandingValue = v; }
    float AnimationMovingValue() const { return _animationMovingValue; }
    void SetAnimationMovingValue(float v) { _animationMovingValue = v; }
    float AnimationMovingMinValue() const { return _animationMovingMinValue; }
    void SetAnimationMovingMinValue(float v) { _animationMovingMinValue = v; }
    float AnimationLocomotionValueDampTime() const { return _animationLocomotionValueDampTime; }
    void SetAnimationLocomotionValueDampTime(float v) { _animationLocomotionValueDampTime = v; }
    float MaxNavMeshSampleDistance() const { return _maxNavMeshSampleDistance; }
    void SetMaxNavMeshSampleDistance(float v) { _maxNavMeshSampleDistance = v; }
    int32_t NavMeshAreaMask() const { return _navMeshAreaMask; }
    void SetNavMeshAreaMask(int32_t v) { _navMeshAreaMask = v; }
    float ApproachDistance() const { return _approachDistance; }
    void SetApproachDistance(float v) { _approachDistance = v; }
    float StoppingDistance() const;  // the agent's
    void SetStoppingDistance(float v);
    float AngularSpeed() const;  // the agent's, degrees per second
    void SetAngularSpeed(float v);
    bool Enabled() const { return enabled(); }
    void SetEnabled(bool on);  // on -> off calls StopMoving first
    const std::optional<Vec3>& Destination() const { return destination_; }
    const std::optional<Vec3>& TargetForward() const { return targetForward_; }
    std::vector<Vec3> NavPathCorners() const;
    std::vector<Vec3> MovingPath() const { return {pathQueue.begin(), pathQueue.end()}; }

    // ---- operations ----
    bool SetDestination(const Vec3& destination, StopCallback onMovingStop = nullptr);
    void SetPath(const std::vector<Vec3>& wayPoints, StopCallback onMovingStop = nullptr);
    bool SetForward(const Vec3& forward, bool stopMoving, StopCallback onRotateStop = nullptr);
    void StopMoving();
    void StopRotating();
    bool MoveCharacter(const Vec3& targetPosition, bool stopMoving);
    void SetIsLife(bool islife);
    void SetCanUpDatePosition(bool canUpDate);
    void SetStopDistance(float distance);
    void CleanCallBack() { onMovingStop = nullptr; }
    // World units squared (the root: world units); 0 when no destination is set. A value outside
    // RemainingDistanceType logs an error and returns 0.
    float GetRemainingLinearSqrDistance(RemainingDistanceType distanceType) const;
    float GetRemainingLinearDistance(RemainingDistanceType distanceType) const;

    // ---- the steps, public for tools and tests ----
    // Turns the character for this frame; the deflection in degrees.
    float RotateCharacter(float dt);
    // The locomotion target from the distance to the current waypoint.
    float DampMovingSpeedByRemainingDistance() const;
    static float DampMovingSpeedByDeflection(float originalSpeed, float deflectionAngle);
    // The approach curve a(x) for x = distance / approach distance in [0, 1].
    static float ApproachCurve(float x);
    // Critically damped smoothing (no speed limit; a step past the target
    // ends on it with velocity 0; dt <= 0 keeps the value with velocity 0).
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt);
    // Rotates unit horizontal `from` toward unit horizontal `to` by at most
    // maxRadians (about world up when they are opposite).
    static Vec3 RotateTowards(const Vec3& from, const Vec3& to, float maxRadians);
    static float AngleBetween(const Vec3& a, const Vec3& b);  // degrees, NaN-free

    // Editor hooks.
    void Reset();
    void OnValidate();

    void OnAnimatorMove() override;

    // ---- fields (in this order; the underscored ones are set in content) ----
    std::string _animationLocomotionParam = kDefaultLocomotionParam;
    float _animationStandingValue = 0;               // locomotion parameter value at rest
    float _animationMovingValue = 1;                 // locomotion value at full walk
    float _animationMovingMinValue = 0.3f;           // lowest value while approaching [Limit: >= standing value]
    float _animationLocomotionValueDampTime = 0.1f;  // seconds [Limit: >= 0]
    float _maxNavMeshSampleDistance = 0.5f;          // world units: search radius onto the mesh [Limit: >= 0]
    int32_t _navMeshAreaMask = ~0;                   // navigation-mesh areas allowed when placing: all
    float _approachDistance = 0.8f;  // world units: slowing down and the next waypoint [Limit: >= stop distance]
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::NavMeshAgent> agent;
    std::deque<Vec3> pathQueue;
    StopCallback onRotateStop;
    StopCallback onMovingStop;
    int32_t locomotionParamHash = engine::Animator::StringToHash(kDefaultLocomotionParam);
    float locomotionValue = 0;
    float locomotionVelocity = 0;
    bool isLife = true;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    float StopDistance() const;  // the agent's stopping distance, at least kMinStopDistance
    void CorrectApproachDistance();
    bool TakeNextWayPoint();  // pops until the agent accepts one; false when none is left
    Vec3 HorizontalForward() const;
    float DeltaTime() const;

    // Prefetching only: the agents in the order they woke, which is about the
    // order the frame pass meets them in; each Update asks early for what the
    // next few will read (see engine/core/prefetch.h).
    static constexpr size_t kNotWalked = ~size_t{0};
    void JoinWalk();
    void LeaveWalk();
    void PrefetchFollowing() const;
    void PrefetchAhead(int depth) const;

    std::optional<Vec3> targetForward_;
    std::optional<Vec3> destination_;
    uint64_t moveSerial_ = 0;    // bumped when a move starts
    uint64_t rotateSerial_ = 0;  // bumped when a turn starts
    size_t walkIndex_ = kNotWalked;
};

// RootMotionNav: a small example of the same idea. A right click sets the
// destination (a ray from the main camera through the pointer, 100 units, every
// layer); the speed parameter follows the distance to it.
class RootMotionNav : public engine::Behaviour, public engine::AnimatorMoveReceiver {
public:
    static constexpr const char* kSpeedParam = "Speed";

    RootMotionNav() { hooks = kUpdate; }
    RootMotionNav(const RootMotionNav& o) : Behaviour(o) { hooks = kUpdate; }

    // The speed parameter for a distance d to the target.
    static float SpeedForDistance(float d);
    // Sets the target as a click would.
    void SetTarget(const Vec3& point);

    void OnAnimatorMove() override;

    engine::Ref<engine::Animator> navAnimator;
    engine::Ref<engine::NavMeshAgent> navAgent;
    Vec3 navTarget{0, 0, 0};

protected:
    void Start() override;
    void Update() override;
};

// Registers both components with the TypeRegistry (and the engine types they use).
void RegisterNavAgentTypes();

}  // namespace navagent
