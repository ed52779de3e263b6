// Colliders: the shapes that ray casts hit (physics.h).
//
// A collider follows its transform's world pose, scale included:
//   - box and mesh shapes take the full local-to-world matrix (non-uniform
//     scale, and the shear a rotated child of a scaled parent gets);
//   - sphere and capsule shapes stay round, as in common engines: a sphere's
//     radius is scaled by the largest axis scale, a capsule's radius by the
//     larger of its two cross-axis scales and its height by its axis scale.
// World data is cached and refreshed when Transform::Version() or the shape
// changes, so casts always see the current pose.
//
// A collider is a behaviour without frame hooks: it joins its World's
// collider index when enabled on an active object and leaves it when
// disabled, deactivated or destroyed. The object's layer is read at cast
// time. A ray that starts inside a box, sphere or capsule does not hit it; a
// mesh is hit on its front faces only unless Physics::queriesHitBackfaces.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/physics/geometry.h"

namespace engine {

class Collider;
class Mesh;
class PhysicsScene;

struct RaycastHit {
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};  // unit, world space, facing the ray's side of the surface
    float distance = 0;    // from the ray origin, world units
    Collider* collider = nullptr;
    int triangleIndex = -1;               // mesh colliders: the triangle hit (index of its triple)
    Vec3 barycentricCoordinate{0, 0, 0};  // mesh colliders: weights of the triangle's three corners

    Transform* transform() const;
    GameObject* gameObject() const;
};

// World-space pose of a collider, derived from its transform.
struct ColliderPose {
    Mat4 localToWorld{1.0f};
    Mat4 worldToLocal{1.0f};  // kept only for shapes that work in local space (box, mesh)
    Vec3 axisScale{1, 1, 1};  // lengths of the matrix columns
    bool mirrored = false;    // negative determinant (winding turns over)
    bool degenerate = false;  // a zero scale: box and mesh shapes have no volume
};

class Collider : public Behaviour {
public:
    Collider() { hooks = 0; }
    Collider(const Collider& o);
    ~Collider() override;

    // Triggers are hit by ray casts unless the query says otherwise
    // (QueryTriggerInteraction, Physics::queriesHitTriggers).
    bool isTrigger = false;

    // Axis-aligned world bounds of the shape.
    Bounds bounds() const;

    // Casts against this collider alone (layer, trigger flag and enabled
    // state are not looked at). `ray.direction` is normalised here.
    bool Raycast(const Ray& ray, RaycastHit* hit, float maxDistance) const;

    // Registered in its World's index (enabled, active, not destroyed yet).
    bool registered() const { return sceneIndex_ >= 0; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // Shape fields call this when they change.
    void ShapeChanged();

    // In world space along a unit direction; t is a world distance.
    virtual bool CastWorld(const ColliderPose& pose, const Vec3& origin, const Vec3& dir, float tMax,
                           RaycastHit* hit) const = 0;
    virtual Bounds WorldBounds(const ColliderPose& pose) const = 0;
    // For shapes whose data lives outside the collider (meshes, which set
    // externalShape_): brings that data up to date; true when it changed.
    virtual bool RefreshExternalShape() const { return false; }
    bool externalShape_ = false;
    bool needsInverse_ = true;  // round shapes work in world space and skip it

    // Shared by box and mesh: a local normal into world space (unit).
    static Vec3 LocalNormalToWorld(const ColliderPose& pose, const Vec3& n);
    static Bounds TransformBounds(const Mat4& m, const Bounds& local);

    // Refreshes the cached pose and bounds; true when they changed.
    bool Sync() const;
    const ColliderPose& pose() const { return pose_; }  // as of the last Sync; worldToLocal see CastPose
    // The pose as of the last Sync with its worldToLocal worked out: what CastWorld is given.
    const ColliderPose& CastPose() const;

private:
    friend class PhysicsScene;
    bool SyncWith(const Transform& t, uint64_t transformVersion) const;
    void Unregister();

    uint64_t shapeVersion_ = 1;
    mutable bool synced_ = false;
    mutable uint64_t syncedTransform_ = 0;
    mutable uint64_t syncedShape_ = 0;
    mutable ColliderPose pose_;
    mutable bool inverseStale_ = false;  // pose_.worldToLocal not worked out for the current pose yet
    mutable Bounds bounds_;
    // Index membership; never copied.
    std::weak_ptr<PhysicsScene> scene_;
    int sceneIndex_ = -1;
};

class BoxCollider : public Collider {
public:
    const Vec3& center() const { return center_; }
    const Vec3& size() const { return size_; }
    void SetCenter(const Vec3& c);
    void SetSize(const Vec3& s);

    static void Describe(TypeBuilder<BoxCollider>& t);

protected:
    bool CastWorld(const ColliderPose& pose, const Vec3& origin, const Vec3& dir, float tMax,
                   RaycastHit* hit) const override;
    Bounds WorldBounds(const ColliderPose& pose) const override;

private:
    Vec3 center_{0, 0, 0};
    Vec3 size_{1, 1, 1};
};

class SphereCollider : public Collider {
public:
    SphereCollider() { needsInverse_ = false; }
    SphereCollider(const SphereCollider&) = default;
    const Vec3& center() const { return center_; }
    float radius() const { return radius_; }
    void SetCenter(const Vec3& c);
    void SetRadius(float r);

    static void Describe(TypeBuilder<SphereCollider>& t);

protected:
    bool CastWorld(const ColliderPose& pose, const Vec3& origin, const Vec3& dir, float tMax,
                   RaycastHit* hit) const override;
    Bounds WorldBounds(const ColliderPose& pose) const override;

private:
    Vec3 WorldCenter(const ColliderPose& pose) const;
    float WorldRadius(const ColliderPose& pose) const;
    Vec3 center_{0, 0, 0};
    float radius_ = 0.5f;
};

// A capsule along a local axis (direction 0 = X, 1 = Y, 2 = Z); height is the
// total length including both caps (a height below 2 * radius is a sphere).
class CapsuleCollider : public Collider {
public:
    CapsuleCollider() { needsInverse_ = false; }
    CapsuleCollider(const CapsuleCollider&) = default;
    const Vec3& center() const { return center_; }
    float radius() const { return radius_; }
    float height() const { return height_; }
    int direction() const { return direction_; }
    void SetCenter(const Vec3& c);
    void SetRadius(float r);
    void SetHeight(float h);
    void SetDirection(int axis);  // clamped to 0..2

    // The segment and radius in world space.
    void WorldSegment(Vec3* p0, Vec3* p1, float* radius) const;

    static void Describe(TypeBuilder<CapsuleCollider>& t);

protected:
    bool CastWorld(const ColliderPose& pose, const Vec3& origin, const Vec3& dir, float tMax,
                   RaycastHit* hit) const override;
    Bounds WorldBounds(const ColliderPose& pose) const override;

private:
    void Segment(const ColliderPose& pose, Vec3* p0, Vec3* p1, float* radius) const;
    Vec3 center_{0, 0, 0};
    float radius_ = 0.5f;
    float height_ = 2;
    int direction_ = 1;
};

// Triangles of a shared mesh. Without a mesh of its own it takes its object's
// MeshFilter mesh. The triangle hierarchy is rebuilt when the mesh is
// replaced or changed (Mesh::version()); it is kept with the mesh, so every
// collider sharing a mesh shares one hierarchy.
class MeshCollider : public Collider {
public:
    MeshCollider() { externalShape_ = true; }
    MeshCollider(const MeshCollider& o) = default;

    std::shared_ptr<Mesh> sharedMesh;

    // The hierarchy for the current mesh (built on demand); null without a mesh.
    const TriangleBVH* bvh() const;

    static void Describe(TypeBuilder<MeshCollider>& t);

protected:
    void Awake() override;
    bool CastWorld(const ColliderPose& pose, const Vec3& origin, const Vec3& dir, float tMax,
                   RaycastHit* hit) const override;
    Bounds WorldBounds(const ColliderPose& pose) const override;
    bool RefreshExternalShape() const override;

private:
    void TakeFilterMesh();
    mutable std::shared_ptr<const TriangleBVH> bvh_;
    mutable const Mesh* bvhMesh_ = nullptr;
    mutable uint64_t bvhVersion_ = 0;  // mesh versions are unique across meshes
};

}  // namespace engine
