// NavMeshAgent: a character that plans and follows paths on a NavMesh.
//
// Contract:
// - Synchronous and deterministic: a path request is answered inside the call
//   (pathPending() is always false), from a Detour path corridor
//   (dtPathCorridor) on the mesh's shared dtNavMeshQuery.
// - The agent keeps its own simulated position, nextPosition(), always on the
//   mesh surface. Each frame (Stage::Delayed, after the frame hooks and before
//   the animators) it steers toward the next corner of its path at `speed`,
//   with `acceleration`, braking near the end when autoBraking is on, and
//   stops within stoppingDistance of the destination.
// - updatePosition: the agent moves itself and the transform follows
//   nextPosition each frame (a transform moved by other code moves the agent
//   along the surface). Off, the agent still steers (velocity,
//   desiredVelocity, steeringTarget) but stays where its owner puts it with
//   SetNextPosition() (root motion, scripted movers).
// - updateRotation: the transform turns toward the velocity at angularSpeed.
// - Setting nextPosition moves the agent along the surface toward the point:
//   it slides along walls and never leaves the mesh or crosses an obstacle.
// - A destination that cannot be reached gives a partial path whose held
//   destination is the reachable end nearest to it; a destination with no
//   mesh near it (within the mesh's QueryExtents()) is refused.
// - Disabled, or off the mesh (nothing within QueryExtents() of the
//   transform when enabled), the agent has no path and refuses requests.
// The mesh is the World's active one (NavMesh::SetActive) unless SetNavMesh
// gives another.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/nav/navmesh.h"

class dtPathCorridor;
class dtQueryFilter;

namespace engine {

struct NavWorldState;

class NavMeshAgent : public Behaviour {
public:
    NavMeshAgent();
    NavMeshAgent(const NavMeshAgent& o);
    ~NavMeshAgent() override;

    // ---- settings (metres, seconds, degrees) ----
    float speed = 3.5f;             // top speed along the path, m/s
    float angularSpeed = 120.0f;    // degrees per second (updateRotation and owners that turn themselves)
    float acceleration = 8.0f;      // m/s^2
    float stoppingDistance = 0.0f;  // the agent stops this close to the destination
    bool autoBraking = true;
    bool updatePosition = true;
    bool updateRotation = true;
    bool isStopped = false;  // keeps the path but does not move
    int areaMask = -1;       // areas the agent may walk (bit i = area i)

    static void Describe(TypeBuilder<NavMeshAgent>& t);

    // Uses `mesh` in place of the World's active mesh (re-placed on the mesh).
    void SetNavMesh(std::shared_ptr<NavMesh> mesh);
    const std::shared_ptr<NavMesh>& navMesh() const { return mesh_; }
    // Takes the World's active mesh again (unless it has one of its own) and,
    // when enabled, places itself on it. NavMesh::SetActive calls it.
    void RefreshActiveMesh();

    // ---- paths ----
    // Plans a path from the agent's position. False when the agent is not on
    // a mesh or `target` has no mesh near it; the old path is then kept.
    bool SetDestination(const Vec3& target);
    // The held destination: the requested point on the mesh, or the reachable
    // end of a partial path. The agent's position when it has no path.
    Vec3 destination() const;
    void ResetPath();  // drops the path; the agent stays where it is
    bool hasPath() const { return hasPath_; }
    bool pathPending() const { return false; }
    NavMeshPathStatus pathStatus() const { return status_; }
    bool isOnNavMesh() const;
    // The agent's position then the corners of its path (empty without one).
    std::vector<Vec3> pathCorners() const;
    // The next corner to head for (the destination on the last leg); the
    // agent's position without a path.
    Vec3 steeringTarget() const;
    // Distance along the path to the destination; 0 without a path.
    float remainingDistance() const;

    // ---- position ----
    // Moves the agent to the mesh point nearest `position` at once (the
    // transform too), dropping the path. False when nothing is near.
    bool Warp(const Vec3& position);
    Vec3 nextPosition() const;
    void SetNextPosition(const Vec3& position);
    Vec3 velocity() const { return velocity_; }
    void SetVelocity(const Vec3& v);
    Vec3 desiredVelocity() const { return desiredVelocity_; }

    // One simulation step (the World's navigation system calls it).
    void Simulate(float dt);

    // Asks the memory system early for what a step of this agent reads
    // (see engine/core/prefetch.h): depth 0 what the agent points at (its
    // corridor, filter and object), depth 1 one level further (the path and
    // the transform). Call depth 1 a step after depth 0. Changes nothing.
    void Prefetch(int depth) const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool Place(const Vec3& position);
    void Unregister();
    void RefreshCorners() const;
    dtQueryFilter& Filter() const;

    std::shared_ptr<NavMesh> mesh_;
    bool ownMesh_ = false;
    std::unique_ptr<dtPathCorridor> corridor_;
    std::unique_ptr<dtQueryFilter> filter_;
    int filterMask_ = 0;
    bool onMesh_ = false;
    bool hasPath_ = false;
    NavMeshPathStatus status_ = NavMeshPathStatus::PathInvalid;
    Vec3 velocity_{0, 0, 0};
    Vec3 desiredVelocity_{0, 0, 0};
    Vec3 lastWritten_{0, 0, 0};  // transform position the agent last set (updatePosition)

    static constexpr int kMaxCorners = 4;  // look-ahead of steering and remainingDistance
    mutable bool cornersValid_ = false;
    mutable int cornerCount_ = 0;
    mutable float corners_[3 * kMaxCorners] = {};
    mutable unsigned char cornerFlags_[kMaxCorners] = {};

    std::shared_ptr<NavWorldState> state_;
};

// Registers NavMeshAgent with the TypeRegistry (idempotent).
void RegisterNavTypes();

}  // namespace engine
