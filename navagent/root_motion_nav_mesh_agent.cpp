/*
 * Drives a character by animation root motion while a NavMeshAgent plans the path. Update turns
 * the character towards the steering point, checks for arrival or the next waypoint, and damps a
 * locomotion value into the animator; OnAnimatorMove then carries the resulting root motion
 * through the agent onto the transform. A move lives in destination_, pathQueue and onMovingStop,
 * a turn on the spot in targetForward_ and onRotateStop. Stop callbacks may start new moves or
 * turns, so state is cleared before they are called and serial numbers reveal whether one did.
 * RootMotionNav is a simpler variant with one target and a speed taken from distance.
 */
#include "navagent/root_motion_nav_mesh_agent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace navagent {

using engine::LogError;
using engine::LogWarning;

namespace {

constexpr float kDegToRad = 0.017453292f;
constexpr float kEpsilon = 1e-6f;

std::string Text(const Vec3& v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The agents walked ahead for prefetching (null = gone). Never destroyed, so
// agents that outlive the statics can still leave it.
struct Walk {
    // Each live agent's walkIndex_ is its position here, so entries may not be moved without
    // updating it.
    std::vector<RootMotionNavMeshAgent*> agents;
    // Null entries since the last compaction.
    size_t gone = 0;
};
Walk& TheWalk() {
    static Walk* walk = new Walk;
    return *walk;
}

}  // namespace

RootMotionNavMeshAgent::~RootMotionNavMeshAgent() { LeaveWalk(); }

void RootMotionNavMeshAgent::JoinWalk() {
    // Awake can run a second time from Start, and the agent must not be listed twice.
    if (walkIndex_ != kNotWalked) return;
    Walk& w = TheWalk();
    walkIndex_ = w.agents.size();
    w.agents.push_back(this);
}

void RootMotionNavMeshAgent::LeaveWalk() {
    if (walkIndex_ == kNotWalked) return;
    Walk& w = TheWalk();
    // Nulling the slot keeps the other agents' indexes valid.
    w.agents[walkIndex_] = nullptr;
    walkIndex_ = kNotWalked;
    // Compaction waits for at least 64 gaps that make up at least half the list, so its cost is
    // spread over many removals. With 200 entries, the 64th gap is not enough (128 < 200), but the
    // 100th is.
    if (++w.gone < 64 || w.gone * 2 < w.agents.size()) return;
    std::erase(w.agents, nullptr);
    w.gone = 0;
    for (size_t i = 0; i < w.agents.size(); ++i) w.agents[i]->walkIndex_ = i;
}

// A level deeper each step closer: depth 0 four agents ahead reads the agent's
// own fields, and each later depth reads what the one before asked for.
void RootMotionNavMeshAgent::PrefetchFollowing() const {
    const std::vector<RootMotionNavMeshAgent*>& list = TheWalk().agents;
    const size_t k = walkIndex_;
    if (k == kNotWalked) return;
    if (k + 4 < list.size()) engine::PrefetchBytes(list[k + 4], sizeof(RootMotionNavMeshAgent));
    for (int depth = 0; depth < 3; ++depth) {
        // For the agent at index 10, depth 0 goes to 13, depth 1 to 12 and depth 2 to 11, while
        // the line above asked for the fields of 14. An agent is thus taken one level further each
        // time its predecessor updates, provided updates run in list order; otherwise the hints
        // are merely less useful.
        const size_t j = k + 3 - static_cast<size_t>(depth);
        if (j < list.size() && list[j]) list[j]->PrefetchAhead(depth);
    }
}

void RootMotionNavMeshAgent::PrefetchAhead(int depth) const {
    switch (depth) {
        case 0:
            // Asks for the components without reading them; depth 1 is the first to follow these
            // references.
            agent.Prefetch(sizeof(engine::NavMeshAgent));
            animator.Prefetch(sizeof(engine::Animator));
            engine::PrefetchBytes(owner_, sizeof(engine::GameObject));
            break;
        case 1:
            if (const engine::NavMeshAgent* a = agent.get()) a->Prefetch(0);
            if (const engine::Animator* anim = animator.get()) anim->Prefetch(0);
            if (owner_) engine::PrefetchBytes(&owner_->transform(), sizeof(engine::Transform));
            break;
        default:
            if (const engine::NavMeshAgent* a = agent.get()) a->Prefetch(1);
            break;
    }
}

// Settings, the parameter hash and isLife are carried over. The component references, the move or
// turn in progress and its callbacks are not, so a copy finds its own components in Awake and
// never fires the original's callbacks.
RootMotionNavMeshAgent::RootMotionNavMeshAgent(const RootMotionNavMeshAgent& o)
    : Behaviour(o),
      AnimatorMoveReceiver(o),
      _animationLocomotionParam(o._animationLocomotionParam),
      _animationStandingValue(o._animationStandingValue),
      _animationMovingValue(o._animationMovingValue),
      _animationMovingMinValue(o._animationMovingMinValue),
      _animationLocomotionValueDampTime(o._animationLocomotionValueDampTime),
      _maxNavMeshSampleDistance(o._maxNavMeshSampleDistance),
      _navMeshAreaMask(o._navMeshAreaMask),
      _approachDistance(o._approachDistance),
      locomotionParamHash(o.locomotionParamHash),
      isLife(o.isLife) {
    hooks = kUpdate;
}

void RootMotionNavMeshAgent::Describe(engine::TypeBuilder<RootMotionNavMeshAgent>& t) {
    using R = RootMotionNavMeshAgent;
    t.Field("_animationLocomotionParam", &R::_animationLocomotionParam)
        .Field("_animationStandingValue", &R::_animationStandingValue)
        .Field("_animationMovingValue", &R::_animationMovingValue)
        .Field("_animationMovingMinValue", &R::_animationMovingMinValue)
        .Field("_animationLocomotionValueDampTime", &R::_animationLocomotionValueDampTime)
        .Field("_maxNavMeshSampleDistance", &R::_maxNavMeshSampleDistance)
        .Field("_navMeshAreaMask", &R::_navMeshAreaMask)
        .Field("_approachDistance", &R::_approachDistance);
    t.Method("StopMoving", &R::StopMoving).Method("StopRotating", &R::StopRotating);
    t.Method("CleanCallBack", &R::CleanCallBack).Method("SetIsLife", &R::SetIsLife);
}

void RegisterNavAgentTypes() {
    engine::RegisterNavTypes();
    engine::RegisterAnimTypes();
    auto& r = engine::TypeRegistry::Get();
    r.Register<RootMotionNavMeshAgent>("RootMotionNavMeshAgent");
    r.Register<RootMotionNav>("RootMotionNav");
}

// ---- properties ----

void RootMotionNavMeshAgent::SetAnimationLocomotionParam(const std::string& name) {
    _animationLocomotionParam = name;
    // Update writes the parameter by hash alone, so the hash must change with the name.
    locomotionParamHash = engine::Animator::StringToHash(name);
}

// Each Ref access locks a weak pointer: the hot paths read through one local pointer.
float RootMotionNavMeshAgent::StoppingDistance() const {
    const engine::NavMeshAgent* a = agent.get();
    return a ? a->stoppingDistance : 0.0f;
}

void RootMotionNavMeshAgent::SetStoppingDistance(float v) {
    // Leaves _approachDistance as it is; SetStopDistance changes both.
    if (agent) agent->stoppingDistance = v;
}

float RootMotionNavMeshAgent::AngularSpeed() const {
    const engine::NavMeshAgent* a = agent.get();
    return a ? a->angularSpeed : 0.0f;
}

void RootMotionNavMeshAgent::SetAngularSpeed(float v) {
    if (agent) agent->angularSpeed = v;
}

void RootMotionNavMeshAgent::SetEnabled(bool on) {
    // Stops while still enabled, so the callback runs before the state changes. A further
    // StopMoving from OnDisable then finds no destination and does nothing, unless the callback
    // started another move.
    if (enabled() && !on) StopMoving();
    Behaviour::SetEnabled(on);
}

std::vector<Vec3> RootMotionNavMeshAgent::NavPathCorners() const {
    return agent ? agent->pathCorners() : std::vector<Vec3>{};
}

// The lower bound keeps arrival possible when the agent's stopping distance is 0, as the arrival
// test is a strict less-than.
float RootMotionNavMeshAgent::StopDistance() const { return std::max(StoppingDistance(), kMinStopDistance); }

float RootMotionNavMeshAgent::DeltaTime() const {
    engine::World* w = HasOwner() ? gameObject().world() : nullptr;
    // A step of 0 makes RotateCharacter hold its direction and SmoothDamp hold its value.
    return w ? w->clock().deltaTime() : 0.0f;
}

Vec3 RootMotionNavMeshAgent::HorizontalForward() const {
    Vec3 f = transform().forward();
    f.y = 0;
    const float len = glm::length(f);
    // A zero vector means there is no usable heading, and RotateCharacter tests for it.
    return len > kEpsilon && std::isfinite(len) ? f / len : Vec3{0};
}

// ---- life cycle ----

void RootMotionNavMeshAgent::CorrectApproachDistance() {
    // Keeps the approach zone just outside the stopping distance: with a stopping distance of 0.5,
    // an approach distance of 0.3 becomes 0.50001.
    if (agent && _approachDistance < agent->stoppingDistance) _approachDistance = agent->stoppingDistance + 1e-5f;
}

void RootMotionNavMeshAgent::Awake() {
    JoinWalk();
    animator = GetComponent<engine::Animator>();
    agent = GetComponent<engine::NavMeshAgent>();
    locomotionParamHash = engine::Animator::StringToHash(_animationLocomotionParam);
    if (agent) {
        // This class writes the transform itself, the position in OnAnimatorMove and the rotation
        // in RotateCharacter; the agent would otherwise compete for both.
        agent->updatePosition = false;
        agent->updateRotation = false;
    }
    CorrectApproachDistance();
}

void RootMotionNavMeshAgent::Start() {
    // Components added after this one (one by one, in code) are there by now.
    if (!animator || !agent) Awake();
}

void RootMotionNavMeshAgent::Reset() {
    agent = GetComponent<engine::NavMeshAgent>();
    CorrectApproachDistance();
}

void RootMotionNavMeshAgent::OnValidate() {
    if (HasOwner() && gameObject().world())
        locomotionParamHash = engine::Animator::StringToHash(_animationLocomotionParam);
    // The moving minimum is the floor used near a destination, so it may not lie below the
    // standing value.
    if (_animationMovingMinValue < _animationStandingValue) _animationMovingMinValue = _animationStandingValue;
    agent = GetComponent<engine::NavMeshAgent>();
    CorrectApproachDistance();
}

void RootMotionNavMeshAgent::OnDisable() { StopMoving(); }

// ---- moves ----

bool RootMotionNavMeshAgent::SetDestination(const Vec3& destination, StopCallback cb) {
    // The serial goes up with each move that starts. StopMoving may run the old callback, and a
    // changed serial afterwards means that callback began a move of its own.
    const uint64_t serial = moveSerial_;
    StopMoving();
    if (moveSerial_ != serial) {
        // The old move's callback started another move: that one stands.
        LogWarning("RootMotionNavMeshAgent: a new move started while stopping the old one; ", Text(destination),
                   " dropped");
        if (cb) cb(false);
        return false;
    }
    if (!agent || !Finite(destination) || !agent->SetDestination(destination)) {
        if (cb) cb(false);
        return false;
    }
    // Read back from the agent, whose accepted destination may differ from the point asked for.
    destination_ = agent->destination();
    onMovingStop = std::move(cb);
    ++moveSerial_;
    return true;
}

bool RootMotionNavMeshAgent::TakeNextWayPoint() {
    while (!pathQueue.empty()) {
        const Vec3 wp = pathQueue.front();
        pathQueue.pop_front();
        // Set even if the waypoint turns out to be unreachable. When the queue runs dry, Update's
        // StopMoving then still sees a move, so it reports the end through the callback; SetPath
        // clears it by hand instead.
        destination_ = wp;
        if (agent && Finite(wp) && agent->SetDestination(wp)) {
            destination_ = agent->destination();
            return true;
        }
        LogError("RootMotionNavMeshAgent: waypoint ", Text(wp), " cannot be reached; skipped");
    }
    return false;
}

void RootMotionNavMeshAgent::SetPath(const std::vector<Vec3>& wayPoints, StopCallback cb) {
    const uint64_t serial = moveSerial_;
    StopMoving();
    if (moveSerial_ != serial) {
        LogWarning("RootMotionNavMeshAgent: a new move started while stopping the old one; path dropped");
        if (cb) cb(false);
        return;
    }
    pathQueue.assign(wayPoints.begin(), wayPoints.end());
    if (pathQueue.empty()) {
        // An empty path counts as completed at once.
        if (cb) cb(true);
        return;
    }
    if (TakeNextWayPoint()) {
        // The whole path is one move with one callback and one serial; passing a waypoint in
        // between calls nothing.
        onMovingStop = std::move(cb);
        ++moveSerial_;
        return;
    }
    LogError("RootMotionNavMeshAgent: no waypoint of the path can be reached");
    // No move began, yet TakeNextWayPoint left its last attempt here.
    destination_.reset();
    if (cb) cb(false);
}

void RootMotionNavMeshAgent::StopMoving() {
    if (!destination_) return;
    if (agent) agent->ResetPath();
    if (!onMovingStop) {
        destination_.reset();
        pathQueue.clear();
        return;
    }
    // Taken out of the member first, so a nested StopMoving cannot call it twice.
    StopCallback cb = std::move(onMovingStop);
    onMovingStop = nullptr;
    // Measured before the state is cleared, as it would be 0 without a destination. It goes to the
    // end of the whole path, so stopping near a middle waypoint does not by itself count as
    // arrival.
    const float r2 = GetRemainingLinearSqrDistance(RemainingDistanceType::PathEnd);
    destination_.reset();
    pathQueue.clear();
    const float s = StopDistance();
    // Called last, when the old move is fully gone, so the callback may start a new one. With a
    // stop distance of 0.5, a remaining 0.4 gives 0.16 <= 0.25 and reports true.
    cb(r2 <= s * s);
}

bool RootMotionNavMeshAgent::MoveCharacter(const Vec3& targetPosition, bool stopMoving) {
    std::shared_ptr<engine::NavMesh> mesh = agent ? agent->navMesh() : nullptr;
    if (!mesh && HasOwner() && gameObject().world()) mesh = engine::NavMesh::Active(*gameObject().world());
    engine::NavMeshHit hit;
    // No mesh, or no point on it within the sample distance, leaves the character and its move
    // untouched.
    if (!mesh || !mesh->SamplePosition(targetPosition, &hit, _maxNavMeshSampleDistance, _navMeshAreaMask)) return false;
    transform().SetPosition(hit.position);
    // The agent always follows a teleport, or it would steer from where the
    // character used to be.
    if (agent) agent->Warp(hit.position);
    if (stopMoving)
        StopMoving();
    else if (destination_ && agent)
        agent->SetDestination(*destination_);
    return true;
}

void RootMotionNavMeshAgent::SetIsLife(bool islife) {
    isLife = islife;
    if (!agent) return;
    if (!islife) {
        // destination_ and the queue are kept, so the move can resume on revival.
        agent->SetEnabled(false);
        return;
    }
    agent->updatePosition = false;
    agent->updateRotation = false;
    agent->SetEnabled(true);
    // While not alive, OnAnimatorMove wrote the root position straight to the transform, so the
    // agent has to be brought to where the character is now.
    agent->Warp(transform().position());
    if (destination_) agent->SetDestination(*destination_);  // resume the move in progress
}

void RootMotionNavMeshAgent::SetCanUpDatePosition(bool canUpDate) {
    if (agent) agent->updatePosition = canUpDate;
}

void RootMotionNavMeshAgent::SetStopDistance(float distance) {
    SetStoppingDistance(distance);
    // With both equal there is practically no slowing zone: the character keeps its moving value
    // up to the stop distance. Queued waypoints are also passed at this distance.
    _approachDistance = distance;
}

float RootMotionNavMeshAgent::GetRemainingLinearSqrDistance(RemainingDistanceType type) const {
    if (!destination_) return 0;
    Vec3 p;
    switch (type) {
        case RemainingDistanceType::PathEnd:
            // The straight line to the last queued waypoint, not the length of the route. While
            // heading for A with B and C queued, this measures to C.
            p = pathQueue.empty() ? *destination_ : pathQueue.back();
            break;
        case RemainingDistanceType::WayPoint:
            p = *destination_;
            break;
        case RemainingDistanceType::SteeringPoint: {
            const engine::NavMeshAgent* a = agent.get();
            p = a ? a->steeringTarget() : *destination_;
            break;
        }
        default:
            engine::LogError("nav agent: remaining distance of an unknown type ", static_cast<int>(type),
                             "; 0 returned");
            return 0;
    }
    const Vec3 d = p - transform().position();
    return glm::dot(d, d);
}

float RootMotionNavMeshAgent::GetRemainingLinearDistance(RemainingDistanceType type) const {
    return std::sqrt(GetRemainingLinearSqrDistance(type));
}

// ---- turning ----

bool RootMotionNavMeshAgent::SetForward(const Vec3& forward, bool stopMoving, StopCallback cb) {
    const uint64_t serial = rotateSerial_;
    StopRotating();
    if (rotateSerial_ != serial) {
        LogWarning("RootMotionNavMeshAgent: a new turn started while stopping the old one; ", Text(forward),
                   " dropped");
        if (cb) cb(false);
        return false;
    }
    Vec3 h{forward.x, 0, forward.z};
    const float len = glm::length(h);
    if (!(len > kEpsilon) || !std::isfinite(len)) {
        LogError("RootMotionNavMeshAgent: SetForward needs a horizontal direction, got ", Text(forward));
        if (cb) cb(true);
        return false;
    }
    if (destination_ && !stopMoving) {
        LogError("RootMotionNavMeshAgent: SetForward while moving without stopMoving");
        if (cb) cb(false);
        return false;
    }
    // RotateCharacter prefers a destination over a target direction, so the move has to end before
    // the turn can take effect.
    if (destination_) StopMoving();
    // Flattened and made unit length, as RotateTowards expects: (3, 5, 4) becomes (0.6, 0, 0.8).
    targetForward_ = h / len;
    onRotateStop = std::move(cb);
    ++rotateSerial_;
    return true;
}

void RootMotionNavMeshAgent::StopRotating() {
    if (!targetForward_) return;
    if (!onRotateStop) {
        targetForward_.reset();
        return;
    }
    // As in StopMoving, the result is measured before clearing and the callback runs last, so it
    // may start another turn.
    const float angle = AngleBetween(HorizontalForward(), *targetForward_);
    StopCallback cb = std::move(onRotateStop);
    onRotateStop = nullptr;
    targetForward_.reset();
    cb(angle < RotateStopAngle);
}

float RootMotionNavMeshAgent::AngleBetween(const Vec3& a, const Vec3& b) {
    const float la = glm::length(a), lb = glm::length(b);
    if (!(la > kEpsilon) || !(lb > kEpsilon)) return 0;
    // Rounding can push the quotient slightly past 1, where acos returns NaN.
    const float c = std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f);
    return glm::degrees(std::acos(c));
}

Vec3 RootMotionNavMeshAgent::RotateTowards(const Vec3& from, const Vec3& to, float maxRadians) {
    const float angle = std::acos(std::clamp(glm::dot(from, to), -1.0f, 1.0f));
    // Both directions must be unit vectors. A target within reach is returned exactly, so the turn
    // neither overshoots nor creeps towards it.
    if (angle <= maxRadians || angle < kEpsilon) return to;
    if (!(maxRadians > 0)) return from;
    Vec3 axis = glm::cross(from, to);
    const float len = glm::length(axis);
    axis = len > kEpsilon ? axis / len : engine::kUp;  // opposite: turn about world up
    return glm::normalize(glm::angleAxis(maxRadians, axis) * from);
}

// Turns by at most one frame's share and returns the angle still left, in degrees. At 120 degrees
// per second and dt 0.02 the step is 2.4, so a target 90 degrees away leaves 87.6. Where there is
// nothing to turn to it returns 0, which Update reads as no deflection.
float RootMotionNavMeshAgent::RotateCharacter(float dt) {
    const float maxRadians = std::max(0.0f, dt * AngularSpeed() * kDegToRad);
    const Vec3 fwd = HorizontalForward();
    if (fwd == Vec3{0}) return 0;  // looking straight up or down: nothing to turn
    Vec3 target;
    if (destination_) {
        const engine::NavMeshAgent* a = agent.get();
        if (!a) return 0;
        Vec3 dir = a->steeringTarget() - transform().position();
        dir.y = 0;
        const float len = glm::length(dir);
        if (!(len > kEpsilon)) return 0;
        target = dir / len;
    } else if (targetForward_) {
        target = *targetForward_;
    } else {
        return 0;
    }
    const Vec3 next = RotateTowards(fwd, target, maxRadians);
    // Built from a horizontal direction, so pitch and roll are dropped as well.
    transform().SetRotation(engine::LookRotation(next));
    const float deflection = AngleBetween(next, target);
    if (!destination_ && targetForward_ && deflection < RotateStopAngle) {
        // The turn ends within RotateStopAngle without snapping the rest. Clearing comes before
        // the callback, so a turn started there is kept.
        targetForward_.reset();
        if (onRotateStop) {
            StopCallback cb = std::move(onRotateStop);
            onRotateStop = nullptr;
            cb(true);
        }
    }
    return deflection;
}

// ---- locomotion ----

float RootMotionNavMeshAgent::ApproachCurve(float x) {
    // Maps 0 to 0 and 1 to 1, and both branches give 0.5 at x = 0.5. It does not rise throughout:
    // 0.25 gives 0.46875, 0.4 gives 0.5952, 0.6 gives 0.4048 and 0.75 gives 0.53125.
    if (x < 0.5f) return 2 * x - 8 * x * x * x * x;
    const float u = 2 - 2 * x;
    return 2 * x - (1 - 0.5f * u * u * u * u);
}

float RootMotionNavMeshAgent::DampMovingSpeedByRemainingDistance() const {
    const float stoppingDistance = StoppingDistance();
    const float stop = std::max(stoppingDistance, kMinStopDistance);
    if (_approachDistance > 0 && _approachDistance < stoppingDistance)
        LogError("RootMotionNavMeshAgent: approach distance ", _approachDistance, " is below the stopping distance ",
                 stoppingDistance);
    const float r2 = GetRemainingLinearSqrDistance(RemainingDistanceType::WayPoint);
    if (r2 < stop * stop) return 0;
    // An approach distance of 0 or less turns the slowing off.
    if (!(_approachDistance > 0) || r2 > _approachDistance * _approachDistance) return _animationMovingValue;
    const float a = ApproachCurve(std::sqrt(r2) / _approachDistance);
    // With approach distance 2, 0.5 left and moving value 1, x is 0.25 and the result 0.46875. The
    // minimum keeps the character walking until the stop distance is reached, where the curve
    // alone would fade to nothing.
    return std::max(a * _animationMovingValue, _animationMovingMinValue);
}

float RootMotionNavMeshAgent::DampMovingSpeedByDeflection(float originalSpeed, float deflectionAngle) {
    // Facing the target keeps the full speed, 90 degrees off halves it and 180 gives 0.
    return originalSpeed * (1 - std::abs(deflectionAngle) / 180.0f);
}

float RootMotionNavMeshAgent::SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // A non-finite value would otherwise feed itself into each later frame, since the result is
    // the next call's input.
    if (!std::isfinite(current)) current = target;
    if (!std::isfinite(velocity)) velocity = 0;
    if (!(dt > 0) || !std::isfinite(target)) {
        velocity = 0;
        return current;
    }
    const float t = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / t;
    const float k = omega * dt;
    // Approximates exp(-k) for a critically damped spring, which stays stable for large steps.
    // From 0 to 1 at rest, with smoothTime 0.1 and dt 0.02, k is 0.4 and e about 0.670; the value
    // moves to about 0.062 and the velocity to about 5.36.
    const float e = 1.0f / (1.0f + k + 0.48f * k * k + 0.235f * k * k * k);
    const float c = current - target;
    const float m = (velocity + omega * c) * dt;
    velocity = (velocity - omega * m) * e;
    float out = target + (c + m) * e;
    // True when the result has passed the target from either side, or when it started there; it
    // then rests on the target.
    if ((target - current > 0.0f) == (out > target)) {
        out = target;
        velocity = 0;
    }
    return out;
}

void RootMotionNavMeshAgent::Update() {
    PrefetchFollowing();
    if (!isLife) return;
    const float dt = DeltaTime();
    // Turning comes first because the remaining deflection limits the speed below. A turn callback
    // may start a move here, which the following check then sees.
    const float deflection = RotateCharacter(dt);
    float target = _animationStandingValue;
    if (destination_) {
        const float r2 = GetRemainingLinearSqrDistance(RemainingDistanceType::WayPoint);
        if (pathQueue.empty()) {
            const float s = StopDistance();
            // Only the last waypoint is held to the stop distance. The animator is not written in
            // this frame; once no move is left, later frames damp the value towards standing.
            if (r2 < s * s) {
                StopMoving();
                return;
            }
        } else if (r2 < _approachDistance * _approachDistance) {
            // Queued waypoints are left at the approach distance, so the character does not slow
            // down at each one. Unreachable ones are skipped, and if none remains the move ends.
            if (!TakeNextWayPoint()) {
                LogError("RootMotionNavMeshAgent: no further waypoint can be reached");
                StopMoving();
                return;
            }
        }
        // The stricter limit wins: with moving value 1, a deflection of 90 degrees allows 0.5 and
        // an approach at 0.46875 decides.
        target = std::min(DampMovingSpeedByDeflection(_animationMovingValue, deflection),
                          DampMovingSpeedByRemainingDistance());
    }
    locomotionValue = SmoothDamp(locomotionValue, target, locomotionVelocity, _animationLocomotionValueDampTime, dt);
    if (engine::Animator* anim = animator.get()) anim->SetFloat(locomotionParamHash, locomotionValue);
}

void RootMotionNavMeshAgent::OnAnimatorMove() {
    engine::Animator* anim = animator.get();
    if (!anim) return;
    engine::Transform& tr = transform();
    if (!isLife) {
        // Without life the animation has full control, rotation included. A living character takes
        // no rotation from it, since RotateCharacter sets that.
        tr.SetRotation(anim->rootRotation());
        tr.SetPosition(anim->rootPosition());
        return;
    }
    engine::NavMeshAgent* a = agent.get();
    if (!a || !a->isOnNavMesh()) return;  // nowhere to stand: hold still rather than leave the mesh
    // Moving the agent along the surface keeps the root on the mesh and gives
    // it the mesh's height.
    a->SetNextPosition(anim->rootPosition());
    a->SetVelocity(anim->velocity());
    // Must follow SetNextPosition, as this reads back where the agent placed the root.
    tr.SetPosition(a->nextPosition());
}

// ---- RootMotionNav ----

float RootMotionNav::SpeedForDistance(float d) {
    // Also catches NaN. From there the speed is a quarter of the distance, 0.075 at 0.3 and 0.25
    // at 1, and it meets the constant 0.5 at 2.
    if (!(d >= 0.3f)) return 0;
    if (d < 2) return d * 0.5f * 0.5f;
    return 0.5f;
}

void RootMotionNav::Start() {
    navAnimator = GetComponent<engine::Animator>();
    navAgent = GetComponent<engine::NavMeshAgent>();
    if (navAgent) {
        navAgent->ResetPath();
        navAgent->updatePosition = false;
    }
    // Its own position as target gives distance 0 and therefore speed 0 until SetTarget is called.
    navTarget = transform().position();
}

void RootMotionNav::SetTarget(const Vec3& point) {
    // The point is kept as given, whatever the agent makes of it, and Update measures its distance
    // to this point.
    navTarget = point;
    if (navAgent) navAgent->SetDestination(point);
}

void RootMotionNav::OnAnimatorMove() {
    engine::Animator* anim = navAnimator.get();
    engine::NavMeshAgent* a = navAgent.get();
    if (!anim) return;
    // Off the mesh the root motion is discarded, so the character stays in place.
    if (!a || !a->isOnNavMesh()) return;
    a->SetNextPosition(anim->rootPosition());
    transform().SetPosition(a->nextPosition());
}

}  // namespace navagent
