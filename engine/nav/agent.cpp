/*
 * Moves agents over a navigation mesh: a Detour corridor holds an agent's surface position and
 * path, and Simulate steers along it once per frame. NavWorldState::For gives a World its shared
 * agent list and adds the system that steps it; Awake joins that list and the destructor leaves
 * it. Place puts the agent on the mesh and drops its path, SetDestination fills the corridor, and
 * SetNextPosition slides along it. Corners are cached, so code that changes the corridor must
 * clear cornersValid_.
 */
#include "engine/nav/agent.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/world.h"
#include "engine/nav/world_state.h"

namespace engine {

namespace {

// Serves both as the corridor's capacity and as the buffer size in SetDestination, so a found path
// fits the corridor.
constexpr int kMaxPathPolys = 256;
constexpr float kArriveEpsilon = 1e-3f;   // metres; a stopping distance of 0 still ends the walk
constexpr float kMaxSurfaceStep = 0.25f;  // metres per surface move (see SetNextPosition)
constexpr int kMaxSurfaceSteps = 64;

float HorizontalLength(const Vec3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }

// Returns target itself once it is within maxDelta, so the value settles without overshoot. The
// tiny-length test keeps zero out of the division. From 0 towards 3 with maxDelta 1 gives 1.
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
    const Vec3 d = target - current;
    const float len = glm::length(d);
    if (len <= maxDelta || len < 1e-9f) return target;
    return current + d * (maxDelta / len);
}

}  // namespace

std::shared_ptr<NavWorldState> NavWorldState::For(World& world) {
    // Weak entries do not keep a state alive; the system's lambda below holds a strong reference.
    // An expired entry for the same address is replaced by a new state.
    static std::map<World*, std::weak_ptr<NavWorldState>> states;
    if (auto it = states.find(&world); it != states.end())
        if (auto s = it->second.lock()) return s;
    auto s = std::make_shared<NavWorldState>();
    world.AddSystem(
        Stage::Delayed,
        [s](float dt) {
            auto& list = s->agents;
            // The count is taken once and slots are read by index, so an agent that joins during
            // the loop may grow the list and is first stepped on the next frame.
            const size_t n = list.size();
            for (size_t i = 0; i < n; ++i) {
                // A level deeper each step closer (see engine/core/prefetch.h).
                if (i + 3 < n) PrefetchBytes(list[i + 3], sizeof(NavMeshAgent));
                // The order of distances matters: Prefetch(0) reads the agent's own fields, asked
                // for one turn earlier, and Prefetch(1) follows pointers that Prefetch(0) asked
                // for.
                if (i + 2 < n && list[i + 2]) list[i + 2]->Prefetch(0);
                if (i + 1 < n && list[i + 1]) list[i + 1]->Prefetch(1);
                if (list[i]) list[i]->Simulate(dt);
            }
            // Agents that left have set their slots to null; the slots are removed here, after the
            // loop, so indices stay valid while agents run.
            list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
        },
        "navigation");
    states[&world] = s;
    return s;
}

void NavMeshAgent::Prefetch(int depth) const {
    if (depth == 0) {
        PrefetchBytes(corridor_.get(), sizeof(dtPathCorridor));
        PrefetchBytes(filter_.get(), sizeof(dtQueryFilter));
        PrefetchBytes(owner_, sizeof(GameObject));
    } else {
        PrefetchBytes(corridor_->getPath(), 2 * kCacheLine);
        if (owner_) PrefetchBytes(&owner_->transform(), sizeof(Transform));
    }
}

NavMeshAgent::NavMeshAgent()
    : corridor_(std::make_unique<dtPathCorridor>()), filter_(std::make_unique<dtQueryFilter>()) {
    corridor_->init(kMaxPathPolys);
    hooks = 0;  // stepped by the World's navigation system
}

// Copies settings and an own mesh, but no path, position or registration. A copy that used the
// World's mesh starts without one and gets it in OnEnable, after Awake has set state_.
NavMeshAgent::NavMeshAgent(const NavMeshAgent& o)
    : Behaviour(o),
      speed(o.speed),
      angularSpeed(o.angularSpeed),
      acceleration(o.acceleration),
      stoppingDistance(o.stoppingDistance),
      autoBraking(o.autoBraking),
      updatePosition(o.updatePosition),
      updateRotation(o.updateRotation),
      isStopped(o.isStopped),
      areaMask(o.areaMask),
      mesh_(o.ownMesh_ ? o.mesh_ : nullptr),
      ownMesh_(o.ownMesh_),
      corridor_(std::make_unique<dtPathCorridor>()),
      filter_(std::make_unique<dtQueryFilter>()) {
    corridor_->init(kMaxPathPolys);
    hooks = 0;
}

// The agent list holds raw pointers, so the slot must be cleared before the object goes away.
NavMeshAgent::~NavMeshAgent() { Unregister(); }

void NavMeshAgent::Describe(TypeBuilder<NavMeshAgent>& t) {
    t.Field("speed", &NavMeshAgent::speed)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed)
        .Field("acceleration", &NavMeshAgent::acceleration)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .Field("autoBraking", &NavMeshAgent::autoBraking)
        .Field("updatePosition", &NavMeshAgent::updatePosition)
        .Field("updateRotation", &NavMeshAgent::updateRotation)
        .Field("isStopped", &NavMeshAgent::isStopped)
        .Field("areaMask", &NavMeshAgent::areaMask);
}

void RegisterNavTypes() { TypeRegistry::Get().Register<NavMeshAgent>("NavMeshAgent"); }

void NavMeshAgent::Unregister() {
    if (!state_) return;
    // Clears the slot in place of erasing it, since an agent may be destroyed while the navigation
    // system walks this list.
    for (auto& a : state_->agents)
        if (a == this) a = nullptr;
    state_.reset();
}

void NavMeshAgent::Awake() {
    // Without an owner in a World the agent stays unregistered: nothing here steps it, and it has
    // a mesh only if SetNavMesh gives one.
    if (!HasOwner() || !gameObject().world()) return;
    state_ = NavWorldState::For(*gameObject().world());
    state_->agents.push_back(this);
}

void NavMeshAgent::OnEnable() {
    // The active mesh is read again here because an agent gets no mesh in Awake.
    if (!ownMesh_ && state_) mesh_ = state_->active;
    Place(transform().position());
}

// The corridor keeps its old contents, but onMesh_ = false stops its use until OnEnable places the
// agent again from its transform.
void NavMeshAgent::OnDisable() {
    onMesh_ = false;
    hasPath_ = false;
    status_ = NavMeshPathStatus::PathInvalid;
    velocity_ = desiredVelocity_ = Vec3{0};
    cornersValid_ = false;
}

void NavMeshAgent::SetNavMesh(std::shared_ptr<NavMesh> mesh) {
    mesh_ = std::move(mesh);
    // A null mesh means going back to the World's active one. Placing again is needed because the
    // corridor's polygon refs belong to the previous mesh.
    ownMesh_ = mesh_ != nullptr;
    if (!ownMesh_ && state_) mesh_ = state_->active;
    if (isActiveAndEnabled()) Place(transform().position());
}

void NavMeshAgent::RefreshActiveMesh() {
    if (ownMesh_ || !state_) return;
    mesh_ = state_->active;
    if (isActiveAndEnabled()) Place(transform().position());
}

dtQueryFilter& NavMeshAgent::Filter() const {
    if (filterMask_ != areaMask || filter_->getIncludeFlags() == 0) {
        NavMesh::MakeFilter(areaMask, filter_.get());
        const_cast<NavMeshAgent*>(this)->filterMask_ = areaMask;
    }
    return *filter_;
}

bool NavMeshAgent::Place(const Vec3& position) {
    // State is cleared before the search, so a failed placement leaves the agent off the mesh with
    // no path and no velocity.
    onMesh_ = false;
    hasPath_ = false;
    status_ = NavMeshPathStatus::PathInvalid;
    velocity_ = desiredVelocity_ = Vec3{0};
    cornersValid_ = false;
    if (!mesh_) return false;
    Vec3 p;
    NavPolyRef ref = mesh_->NearestPolygon(position, mesh_->QueryExtents(), Filter(), &p);
    if (!ref) return false;
    float h = p.y;
    // Takes the height of the detail surface at the point; if that lookup fails, the height from
    // the search stands.
    if (dtStatusSucceed(mesh_->Query()->getPolyHeight(ref, NavPtr(p), &h))) p.y = h;
    corridor_->reset(ref, NavPtr(p));
    onMesh_ = true;
    return true;
}

bool NavMeshAgent::isOnNavMesh() const { return onMesh_ && isActiveAndEnabled(); }

// Plans from the corridor's position, not the transform. The returns before setCorridor leave the
// old path untouched, and velocity_ is kept, so a moving agent can change destination without
// stopping.
bool NavMeshAgent::SetDestination(const Vec3& target) {
    if (!isOnNavMesh()) return false;
    dtQueryFilter& filter = Filter();
    Vec3 end;
    NavPolyRef endRef = mesh_->NearestPolygon(target, mesh_->QueryExtents(), filter, &end);
    if (!endRef) return false;
    dtNavMeshQuery* q = mesh_->Query();
    dtPolyRef polys[kMaxPathPolys];
    int n = 0;
    dtStatus st = q->findPath(corridor_->getFirstPoly(), endRef, corridor_->getPos(), NavPtr(end), &filter, polys, &n,
                              kMaxPathPolys);
    if (dtStatusFailed(st) || n == 0) return false;
    // The second test also catches a path cut off at kMaxPathPolys, which ends on a polygon other
    // than endRef.
    const bool partial = dtStatusDetail(st, DT_PARTIAL_RESULT) || polys[n - 1] != endRef;
    if (partial) {
        float c[3];
        q->closestPointOnPoly(polys[n - 1], NavPtr(end), c, nullptr);
        end = NavVec(c);
    }
    corridor_->setCorridor(NavPtr(end), polys, n);
    hasPath_ = true;
    status_ = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    cornersValid_ = false;
    return true;
}

Vec3 NavMeshAgent::destination() const { return hasPath_ ? NavVec(corridor_->getTarget()) : nextPosition(); }

void NavMeshAgent::ResetPath() {
    if (!hasPath_) return;
    // Shrinks the corridor to the polygon underfoot. Velocity stays and is brought down by
    // Simulate at the agent's acceleration.
    corridor_->reset(corridor_->getFirstPoly(), corridor_->getPos());
    hasPath_ = false;
    status_ = NavMeshPathStatus::PathInvalid;
    cornersValid_ = false;
}

void NavMeshAgent::RefreshCorners() const {
    if (cornersValid_) return;
    cornerCount_ = 0;
    if (hasPath_ && onMesh_) {
        dtPolyRef polys[kMaxCorners];
        // findCorners drops corners very close to the agent, so the count can be 0 even with a
        // path; callers then use the corridor's target.
        cornerCount_ = corridor_->findCorners(corners_, cornerFlags_, polys, kMaxCorners, mesh_->Query(), &Filter());
    }
    cornersValid_ = true;
}

Vec3 NavMeshAgent::steeringTarget() const {
    if (!hasPath_ || !onMesh_) return nextPosition();
    RefreshCorners();
    return cornerCount_ > 0 ? NavVec(corners_) : NavVec(corridor_->getTarget());
}

float NavMeshAgent::remainingDistance() const {
    if (!hasPath_ || !onMesh_) return 0;
    RefreshCorners();
    Vec3 prev = NavVec(corridor_->getPos());
    float d = 0;
    // With corners at 3 m and 4 m further on, and a target 5 m past the last one, the result is
    // 12, provided that last corner is not flagged as the end.
    for (int i = 0; i < cornerCount_; ++i) {
        const Vec3 c = NavVec(corners_ + 3 * i);
        d += glm::length(c - prev);
        prev = c;
    }
    // The look-ahead ends before the destination: the rest counts as a straight line.
    if (cornerCount_ == 0 || !(cornerFlags_[cornerCount_ - 1] & DT_STRAIGHTPATH_END))
        d += glm::length(NavVec(corridor_->getTarget()) - prev);
    return d;
}

std::vector<Vec3> NavMeshAgent::pathCorners() const {
    std::vector<Vec3> out;
    if (!hasPath_ || !onMesh_) return out;
    const int n = corridor_->getPathCount();
    // n polygons have n - 1 crossings, so the start, the end and one corner per crossing fit in n
    // + 2 points.
    std::vector<float> pts(3 * (n + 2));
    int ns = 0;
    mesh_->Query()->findStraightPath(corridor_->getPos(), corridor_->getTarget(), corridor_->getPath(), n, pts.data(),
                                     nullptr, nullptr, &ns, n + 2);
    for (int i = 0; i < ns; ++i) out.push_back(NavVec(pts.data() + 3 * i));
    return out;
}

bool NavMeshAgent::Warp(const Vec3& position) {
    if (!isActiveAndEnabled()) return false;
    if (!Place(position)) return false;
    if (updatePosition) {
        // Recorded so that the next Simulate does not take this write for a move by other code.
        lastWritten_ = NavVec(corridor_->getPos());
        transform().SetPosition(lastWritten_);
    }
    return true;
}

Vec3 NavMeshAgent::nextPosition() const {
    if (onMesh_) return NavVec(corridor_->getPos());
    return HasOwner() ? transform().position() : Vec3{0};
}

void NavMeshAgent::SetNextPosition(const Vec3& position) {
    if (!onMesh_ || !std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z)) return;
    // Detour's surface move floods polygons within half the move's length of
    // its middle, so one long move can pass round an obstacle; short steps
    // keep it to the surface between the two points.
    const Vec3 from = NavVec(corridor_->getPos());
    const float dist = glm::length(position - from);
    // A 1 m move takes 4 steps. Past 16 m the cap applies and steps grow: 40 m gives 64 steps of
    // 0.625 m. A zero distance still makes one step.
    const int steps = std::clamp(static_cast<int>(std::ceil(dist / kMaxSurfaceStep)), 1, kMaxSurfaceSteps);
    for (int i = 1; i <= steps; ++i) {
        // The last step uses the exact point, free of rounding from the mix.
        const Vec3 p = i == steps ? position : glm::mix(from, position, static_cast<float>(i) / steps);
        corridor_->movePosition(NavPtr(p), mesh_->Query(), &Filter());
    }
    cornersValid_ = false;
}

void NavMeshAgent::SetVelocity(const Vec3& v) {
    if (std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) velocity_ = v;
}

void NavMeshAgent::Simulate(float dt) {
    // Written as !(dt > 0) so that a NaN step is refused along with zero and negative ones.
    if (!onMesh_ || !isActiveAndEnabled() || !(dt > 0)) return;
    Transform& tr = transform();
    if (updatePosition) {
        const Vec3 tp = tr.position();
        // Must run before pos is read below, or this step would start from the old place and
        // overwrite the other code's move.
        if (tp != lastWritten_) SetNextPosition(tp);  // moved by other code
    }
    Vec3 pos = NavVec(corridor_->getPos());
    desiredVelocity_ = Vec3{0};
    float maxStep = -1;  // no limit
    if (hasPath_ && !isStopped) {
        RefreshCorners();
        const float remaining = remainingDistance();
        // The epsilon lets a stopping distance of 0 count as reached despite rounding.
        if (remaining > std::max(stoppingDistance, kArriveEpsilon)) {
            const Vec3 steer = cornerCount_ > 0 ? NavVec(corners_) : NavVec(corridor_->getTarget());
            Vec3 d = steer - pos;
            d.y = 0;
            const float len = HorizontalLength(d);
            if (len > 1e-6f) {
                float s = speed;
                if (autoBraking && acceleration > 0) {
                    // Stopping from speed takes speed squared over twice the acceleration. At 4
                    // m/s and 8 m/s² that is 1 m; with 0.25 m left the factor is 0.5, so the agent
                    // aims for 2 m/s.
                    const float brake = speed * speed / (2 * acceleration);
                    if (remaining < brake) s *= std::sqrt(remaining / brake);
                }
                desiredVelocity_ = d * (s / len);
                // On the last leg the step may not pass the stopping distance. Before that, a long
                // step only passes a corner and is left alone.
                if (cornerCount_ <= 1) maxStep = std::max(0.0f, remaining - stoppingDistance);
            }
        }
    }
    // With no path, or when isStopped is set, the desired velocity is zero and the agent slows
    // gradually. At 8 m/s² and a dt of 0.02 the change is at most 0.16 m/s.
    velocity_ = MoveTowards(velocity_, desiredVelocity_, std::max(acceleration, 0.0f) * dt);
    Vec3 step = velocity_ * dt;
    const float stepLen = glm::length(step);
    if (maxStep >= 0 && stepLen > maxStep) step *= maxStep / stepLen;
    if (stepLen > 0 && updatePosition) {
        SetNextPosition(pos + step);
        // Read back because a wall may have turned or shortened the move; the transform must get
        // the point really reached.
        pos = NavVec(corridor_->getPos());
    }
    if (updatePosition) {
        tr.SetPosition(pos);
        lastWritten_ = pos;
    }
    if (updateRotation && HorizontalLength(velocity_) > 1e-4f) {
        const Quat want = LookRotation(Vec3{velocity_.x, 0, velocity_.z});
        const Quat have = tr.rotation();
        // A quaternion and its negative are the same turn, hence the absolute value; the cap at 1
        // keeps rounding from giving acos a NaN.
        const float cosHalf = std::min(1.0f, std::abs(glm::dot(have, want)));
        const float angle = glm::degrees(2.0f * std::acos(cosHalf));
        const float maxTurn = angularSpeed * dt;
        // With 90 degrees to go, 120 degrees per second and a dt of 0.05, the turn is 6 degrees, a
        // slerp factor of 6/90.
        tr.SetRotation(angle <= maxTurn || angle < 1e-4f ? want : glm::slerp(have, want, maxTurn / angle));
    }
}

}  // namespace engine
