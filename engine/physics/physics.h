// Ray casts against the colliders of a World.
//
// Layer masks are 32-bit sets: layer L is bit L (so -65, every bit but 6, is
// every layer but 6). Objects on a layer outside 0..31 are never hit.
// Physics::Raycast and friends use the current World (World::CurrentOrNull);
// with none they hit nothing.
//
// Each World has one PhysicsScene: the index of its enabled colliders (see
// collider.h for when they join and leave) with a bounding-volume tree over
// their world bounds. Every cast first brings the index up to date with the
// transforms, so there is no separate transform sync step to forget. That is
// free when no collider's transform moved, no shape changed and no collider
// came or went since the last cast (one counter compare, see
// Transform::WatchedChanges), and otherwise one version compare per collider.
#pragma once

#include <memory>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/geometry.h"

namespace engine {

class World;

enum class QueryTriggerInteraction {
    UseGlobal,  // Physics::queriesHitTriggers decides
    Ignore,
    Collide,
};

class PhysicsScene {
public:
    ~PhysicsScene();
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;

    // The scene of `world`, created on first use; it lives as long as the World.
    static PhysicsScene& Of(World& world);
    static PhysicsScene* Find(const World& world);

    // Nearest hit within maxDistance (>= 0; infinity allowed). `direction`
    // need not be unit length; a zero or non-finite direction hits nothing.
    bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
                 QueryTriggerInteraction triggers, RaycastHit* hit);
    // Every hit (one per collider), nearest first.
    std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
                                       QueryTriggerInteraction triggers);

    // Brings the cached world bounds and the tree up to date (casts do this).
    void SyncTransforms();

    int colliderCount() const { return static_cast<int>(entries_.size()); }
    // For tests and benchmarks: how often the tree was rebuilt or refitted.
    int rebuildCount() const { return rebuilds_; }
    int refitCount() const { return refitsTotal_; }

private:
    friend class Collider;
    explicit PhysicsScene(World& world) : world_(&world) {}
    static std::shared_ptr<PhysicsScene> OfShared(World& world);
    void Add(Collider* c, const std::shared_ptr<PhysicsScene>& self);
    void Remove(Collider* c);
    void Build();
    void BuildNode(int node, int first, int count, int depth);
    void Refit();
    bool Accepts(const Collider& c, unsigned mask, bool hitTriggers) const;
    template <class Visit>
    void Traverse(const Vec3& origin, const Vec3& dir, float& tMax, Visit&& visit) const;

    // The sync loop reads only this array and each transform's version.
    struct Entry {
        Collider* collider;
        const Transform* transform;
        uint64_t version;  // transform version the bounds were taken at (0: never)
        bool dirty;        // the shape changed since
        bool external;     // mesh data to check as well
        Vec3 bmin, bmax;
    };
    void MarkShapeDirty(const Collider* c);
    struct Node {
        Vec3 bmin;
        int first;  // leaf: first entry; inner: left child (right = left + 1)
        Vec3 bmax;
        int count;  // leaf: entry count (> 0); inner: 0
    };

    World* world_;
    std::vector<Entry> entries_;
    std::vector<Node> nodes_;
    uint64_t syncedChanges_ = 0;  // Transform::WatchedChanges() at the last sync
    int externalCount_ = 0;       // entries with mesh data: those are checked on every sync
    bool shapesDirty_ = false;    // some entry is dirty
    bool structureDirty_ = true;
    int refitsSinceBuild_ = 0;
    int rebuilds_ = 0;
    int refitsTotal_ = 0;
};

class Physics {
public:
    static constexpr int kIgnoreRaycastLayer = 2;
    static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
    static constexpr int kAllLayers = -1;

    // Whether casts hit trigger colliders by default (true).
    static bool queriesHitTriggers;
    // Whether mesh colliders are hit from behind their faces (false).
    static bool queriesHitBackfaces;

    static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                        int layerMask = kDefaultRaycastLayers, RaycastHit* hit = nullptr,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit* hit = nullptr,
                        float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit* hit = nullptr, float maxDistance = kInfinity,
                        int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    static std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                                              int layerMask = kDefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                              int layerMask = kDefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    static void SyncTransforms();
};

// Registers Collider, BoxCollider, SphereCollider, CapsuleCollider and MeshCollider.
void RegisterPhysicsTypes();

}  // namespace engine
