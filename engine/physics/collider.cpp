/*
 * Implements colliders that answer ray casts and give world bounds for box, sphere, capsule and
 * triangle mesh shapes. Enabling one adds it to the physics scene of its World; disabling or
 * destroying it takes it out. Shape setters raise a version, which SyncWith compares, along with
 * the transform's version, to the last synced values before it rebuilds the cached pose and
 * bounds. CastWorld reads that pose, so a sync has to come first, as in Collider::Raycast. Box and
 * mesh cast in local space through the inverse matrix that CastPose computes on demand; sphere and
 * capsule cast in world space.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/json_read.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh.h"

namespace engine {

Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }
GameObject* RaycastHit::gameObject() const { return collider ? &collider->gameObject() : nullptr; }

// ---- Collider ----

Collider::Collider(const Collider& o)
    : Behaviour(o), isTrigger(o.isTrigger), externalShape_(o.externalShape_), needsInverse_(o.needsInverse_) {
    // The scene registration and the cached pose are not taken over from the source either; the
    // copy registers through its own OnEnable.
    hooks = 0;
}

Collider::~Collider() { Unregister(); }

void Collider::OnEnable() {
    if (!HasOwner() || !gameObject().world()) return;
    auto scene = PhysicsScene::OfShared(*gameObject().world());
    scene->Add(this, scene);
}

void Collider::OnDisable() { Unregister(); }

void Collider::OnDestroy() { Unregister(); }

// Reached from disable, destroy and the destructor, so it must stand repeated calls: after the
// first, scene_ is empty and nothing is removed twice. If the scene has ended already, only the
// collider's own fields are reset.
void Collider::Unregister() {
    if (auto s = scene_.lock()) s->Remove(this);
    scene_.reset();
    sceneIndex_ = -1;
}

void Collider::ShapeChanged() {
    // The version is raised even without a scene, so a collider changed while disabled still
    // rebuilds its bounds at the next sync.
    ++shapeVersion_;
    if (auto s = scene_.lock()) s->MarkShapeDirty(this);
}

bool Collider::Sync() const {
    if (!HasOwner()) return false;
    const Transform& t = transform();
    return SyncWith(t, t.Version());
}

bool Collider::SyncWith(const Transform& t, uint64_t version) const {
    // Runs before the early return because a mesh can change without a new transform or shape
    // version, and because WorldBounds below needs the refreshed shape.
    const bool external = externalShape_ && RefreshExternalShape();
    if (synced_ && version == syncedTransform_ && shapeVersion_ == syncedShape_ && !external) return false;
    ColliderPose& p = pose_;
    p.localToWorld = t.localToWorldMatrix();
    const glm::mat3 m(p.localToWorld);
    const float det = glm::determinant(m);
    p.mirrored = det < 0;
    // Written as a negated comparison so that NaN counts as degenerate along with zero. A scale of
    // (1, 0, 1) gives determinant 0: there is no inverse, and box and mesh casts miss.
    p.degenerate = !(std::abs(det) > 0) || !std::isfinite(det);
    // The inverse waits for the first cast that reaches this shape: most moved shapes meet no ray.
    inverseStale_ = needsInverse_ && !p.degenerate;
    if (!inverseStale_) p.worldToLocal = Mat4{1.0f};
    p.axisScale = Vec3{glm::length(m[0]), glm::length(m[1]), glm::length(m[2])};
    bounds_ = WorldBounds(p);
    synced_ = true;
    syncedTransform_ = version;
    syncedShape_ = shapeVersion_;
    return true;
}

const ColliderPose& Collider::CastPose() const {
    if (inverseStale_) {
        // Affine: invert the 3x3 part and carry the translation.
        ColliderPose& p = pose_;
        const glm::mat3 inv = glm::inverse(glm::mat3(p.localToWorld));
        p.worldToLocal = Mat4(inv);
        // Since world = M * local + t, local = inv * world - inv * t. With scale 2 and translation
        // (10, 0, 0) the new translation is -5, so world x 12 becomes 0.5 * 12 - 5 = 1.
        p.worldToLocal[3] = Vec4(-(inv * Vec3(p.localToWorld[3])), 1);
        inverseStale_ = false;
    }
    return pose_;
}

Bounds Collider::bounds() const {
    Sync();
    return bounds_;
}

bool Collider::Raycast(const Ray& ray, RaycastHit* hit, float maxDistance) const {
    const float len = glm::length(ray.direction);
    // The negated tests also reject a NaN length or distance. An infinite maxDistance passes.
    if (!(len > 0) || !std::isfinite(len) || !(maxDistance >= 0) || !HasOwner()) return false;
    Sync();
    RaycastHit h;
    // The direction is normalised here, so hit distances are world units whatever the length of
    // ray.direction.
    if (!CastWorld(CastPose(), ray.origin, ray.direction / len, maxDistance, &h)) return false;
    h.collider = const_cast<Collider*>(this);
    if (hit) *hit = h;
    return true;
}

Vec3 Collider::LocalNormalToWorld(const ColliderPose& pose, const Vec3& n) {
    // Normals need the inverse transpose to stay perpendicular to the surface under uneven scale.
    // A zero result, which cannot be normalised, falls back to straight up.
    const Vec3 w = glm::transpose(glm::mat3(pose.worldToLocal)) * n;
    const float len = glm::length(w);
    return len > 0 ? w / len : Vec3{0, 1, 0};
}

Bounds Collider::TransformBounds(const Mat4& m, const Bounds& local) {
    const glm::mat3 r(m);
    Bounds b;
    b.center = Vec3(m * Vec4(local.center, 1));
    // Adds up how far each local half extent reaches along world axis i, which encloses the turned
    // box without visiting its corners. A unit cube turned 45 degrees about Y gets x extent 0.707
    // * 0.5 + 0.707 * 0.5 = 0.707.
    for (int i = 0; i < 3; ++i)
        b.extents[i] = std::abs(r[0][i]) * local.extents.x + std::abs(r[1][i]) * local.extents.y +
                       std::abs(r[2][i]) * local.extents.z;
    return b;
}

namespace {
void FillHit(RaycastHit* hit, const Vec3& origin, const Vec3& dir, float t, const Vec3& normal) {
    hit->distance = t;
    hit->point = origin + dir * t;
    hit->normal = normal;
}

// Shape fields in content go through the setters, so live colliders notice.
template <class C>
void ReadVec3(C& c, void (C::*set)(const Vec3&), const Json& v, FieldContext& ctx, const char* name) {
    // A malformed value is reported and the setter is not called, so the field keeps what it had.
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number()) {
        ctx.Error(std::string("\"") + name + "\" must be [x, y, z]");
        return;
    }
    (c.*set)(Vec3{JsonNumber<float>(v[0]), JsonNumber<float>(v[1]), JsonNumber<float>(v[2])});
}
template <class C>
void ReadFloat(C& c, void (C::*set)(float), const Json& v, FieldContext& ctx, const char* name) {
    if (!v.is_number()) {
        ctx.Error(std::string("\"") + name + "\" must be a number");
        return;
    }
    (c.*set)(JsonNumber<float>(v));
}
// Fields every collider type has.
template <class C>
void DescribeCollider(TypeBuilder<C>& t) {
    t.Custom("isTrigger", [](C& c, const Json& v, FieldContext& ctx) {
        if (!v.is_boolean()) return ctx.Error("\"isTrigger\" must be true or false");
        c.isTrigger = v.get<bool>();
    });
    t.Custom("enabled", [](C& c, const Json& v, FieldContext& ctx) {
        if (!v.is_boolean()) return ctx.Error("\"enabled\" must be true or false");
        c.SetEnabled(v.get<bool>());
    });
}
}  // namespace

// ---- BoxCollider ----

void BoxCollider::SetCenter(const Vec3& c) {
    center_ = c;
    ShapeChanged();
}

void BoxCollider::SetSize(const Vec3& s) {
    // Negative sizes are folded to positive, so the half extents given to RayBox are not negative.
    size_ = glm::abs(s);
    ShapeChanged();
}

bool BoxCollider::CastWorld(const ColliderPose& pose, const Vec3& origin, const Vec3& dir, float tMax,
                            RaycastHit* hit) const {
    if (pose.degenerate) return false;
    // The local direction is deliberately not normalised. For a box of size 1 at scale 2, a ray
    // from world x -5 along +X starts at local -2.5 with direction 0.5; it meets the face at -0.5
    // after t = 4, just as in the world, where that face is at -1.
    const Vec3 lo = Vec3(pose.worldToLocal * Vec4(origin, 1));
    const Vec3 ld = glm::mat3(pose.worldToLocal) * dir;  // t stays a world distance
    ShapeHit s;
    if (!RayBox(lo, ld, center_, size_ * 0.5f, tMax, &s)) return false;
    FillHit(hit, origin, dir, s.t, LocalNormalToWorld(pose, s.normal));
    return true;
}

Bounds BoxCollider::WorldBounds(const ColliderPose& pose) const {
    return TransformBounds(pose.localToWorld, Bounds(center_, size_));
}

void BoxCollider::Describe(TypeBuilder<BoxCollider>& t) {
    DescribeCollider(t);
    t.Custom("center", [](BoxCollider& c, const Json& v, FieldContext& ctx) {
        ReadVec3(c, &BoxCollider::SetCenter, v, ctx, "center");
    });
    t.Custom("size", [](BoxCollider& c, const Json& v, FieldContext& ctx) {
        ReadVec3(c, &BoxCollider::SetSize, v, ctx, "size");
    });
}

// ---- SphereCollider ----

void SphereCollider::SetCenter(const Vec3& c) {
    center_ = c;
    ShapeChanged();
}

void SphereCollider::SetRadius(float r) {
    radius_ = std::abs(r);
    ShapeChanged();
}

Vec3 SphereCollider::WorldCenter(const ColliderPose& pose) const { return Vec3(pose.localToWorld * Vec4(center_, 1)); }

float SphereCollider::WorldRadius(const ColliderPose& pose) const {
    const Vec3& s = pose.axisScale;
    // A sphere stays a sphere under uneven scale, sized by the largest axis: radius 0.5 at scale
    // (1, 2, 1) becomes 1.
    return radius_ * std::max(s.x, std::max(s.y, s.z));
}

bool SphereCollider::CastWorld(const ColliderPose& pose, const Vec3& origin, const Vec3& dir, float tMax,
                               RaycastHit* hit) const {
    ShapeHit s;
    if (!RaySphere(origin, dir, WorldCenter(pose), WorldRadius(pose), tMax, &s)) return false;
    FillHit(hit, origin, dir, s.t, s.normal);
    return true;
}

Bounds SphereCollider::WorldBounds(const ColliderPose& pose) const {
    const float r = WorldRadius(pose);
    // Bounds takes the full size, hence the diameter.
    return Bounds(WorldCenter(pose), Vec3{2 * r});
}

void SphereCollider::Describe(TypeBuilder<SphereCollider>& t) {
    DescribeCollider(t);
    t.Custom("center", [](SphereCollider& c, const Json& v, FieldContext& ctx) {
        ReadVec3(c, &SphereCollider::SetCenter, v, ctx, "center");
    });
    t.Custom("radius", [](SphereCollider& c, const Json& v, FieldContext& ctx) {
        ReadFloat(c, &SphereCollider::SetRadius, v, ctx, "radius");
    });
}

// ---- CapsuleCollider ----

void CapsuleCollider::SetCenter(const Vec3& c) {
    center_ = c;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float r) {
    radius_ = std::abs(r);
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
    height_ = std::abs(h);
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    direction_ = std::clamp(axis, 0, 2);
    ShapeChanged();
}

// The height includes both round caps, so the segment between the cap centres is shorter by one
// radius at each end. Height 2 and radius 0.5 at scale 1 give half = 1 - 0.5 = 0.5. The radius
// follows the larger of the two scales across the axis.
void CapsuleCollider::Segment(const ColliderPose& pose, Vec3* p0, Vec3* p1, float* radius) const {
    const glm::mat3 m(pose.localToWorld);
    const int a = direction_, b = (a + 1) % 3, c = (a + 2) % 3;
    const float axisLen = pose.axisScale[a];
    const float r = radius_ * std::max(pose.axisScale[b], pose.axisScale[c]);
    // When the caps alone are as tall as the height or taller, the segment shrinks to a point and
    // the capsule acts as a sphere.
    const float half = std::max(0.0f, height_ * axisLen * 0.5f - r);
    const Vec3 center = Vec3(pose.localToWorld * Vec4(center_, 1));
    // A zero scale along the axis would divide by zero; half is 0 then as well, so both ends lie
    // at the centre.
    const Vec3 axis = axisLen > 0 ? m[a] / axisLen : Vec3{0};
    *p0 = center - axis * half;
    *p1 = center + axis * half;
    *radius = r;
}

void CapsuleCollider::WorldSegment(Vec3* p0, Vec3* p1, float* radius) const {
    Sync();
    // Uses pose() and not CastPose(), as the segment needs no inverse.
    Segment(pose(), p0, p1, radius);
}

bool CapsuleCollider::CastWorld(const ColliderPose& pose, const Vec3& origin, const Vec3& dir, float tMax,
                                RaycastHit* hit) const {
    Vec3 p0, p1;
    float r;
    Segment(pose, &p0, &p1, &r);
    ShapeHit s;
    if (!RayCapsule(origin, dir, p0, p1, r, tMax, &s)) return false;
    FillHit(hit, origin, dir, s.t, s.normal);
    return true;
}

Bounds CapsuleCollider::WorldBounds(const ColliderPose& pose) const {
    Vec3 p0, p1;
    float r;
    Segment(pose, &p0, &p1, &r);
    Bounds b;
    // The box around both end points, grown by the radius, holds the caps too: ends at y -0.5 and
    // 0.5 with radius 0.5 span y -1 to 1.
    b.SetMinMax(glm::min(p0, p1) - Vec3{r}, glm::max(p0, p1) + Vec3{r});
    return b;
}

void CapsuleCollider::Describe(TypeBuilder<CapsuleCollider>& t) {
    DescribeCollider(t);
    t.Custom("center", [](CapsuleCollider& c, const Json& v, FieldContext& ctx) {
        ReadVec3(c, &CapsuleCollider::SetCenter, v, ctx, "center");
    });
    t.Custom("radius", [](CapsuleCollider& c, const Json& v, FieldContext& ctx) {
        ReadFloat(c, &CapsuleCollider::SetRadius, v, ctx, "radius");
    });
    t.Custom("height", [](CapsuleCollider& c, const Json& v, FieldContext& ctx) {
        ReadFloat(c, &CapsuleCollider::SetHeight, v, ctx, "height");
    });
    t.Custom("direction", [](CapsuleCollider& c, const Json& v, FieldContext& ctx) {
        // Content with a bad axis is an error, whereas SetDirection called from code clamps, so 5
        // becomes 2. A value written as 1.0 is not an integer and is refused.
        if (!v.is_number_integer() || JsonNumber<int>(v) < 0 || JsonNumber<int>(v) > 2) {
            ctx.Error("\"direction\" must be 0 (X), 1 (Y) or 2 (Z)");
            return;
        }
        c.SetDirection(JsonNumber<int>(v));
    });
}

// ---- MeshCollider ----

void MeshCollider::Awake() { TakeFilterMesh(); }

void MeshCollider::TakeFilterMesh() {
    // An assigned mesh takes precedence; the MeshFilter's is only the fallback.
    if (sharedMesh || !HasOwner()) return;
    if (auto* f = gameObject().GetComponent<MeshFilter>()) sharedMesh = f->sharedMesh;
}

bool MeshCollider::RefreshExternalShape() const {
    // Tries again at each refresh, so a MeshFilter that gets its mesh after Awake is still picked
    // up.
    if (!sharedMesh) const_cast<MeshCollider*>(this)->TakeFilterMesh();
    const Mesh* m = sharedMesh.get();
    const uint64_t version = m ? m->version() : 0;
    // Mesh pointer and version together identify the BVH in use; while both match, nothing is
    // rebuilt.
    if (m == bvhMesh_ && version == bvhVersion_) return false;
    bvh_.reset();
    // Colliders that share a mesh share one BVH, kept on the mesh itself. It is reused only if
    // built for the current version; otherwise the branch below builds a new one and stores it for
    // the others.
    if (m && m->colliderData.version == version && m->colliderData.data) {
        bvh_ = std::static_pointer_cast<const TriangleBVH>(m->colliderData.data);
    } else if (m) {
        bvh_ = std::make_shared<const TriangleBVH>(m->vertices(), m->triangles());
        m->colliderData = Mesh::DerivedData{version, bvh_};
        if (bvh_->skippedTriangles() > 0)
            LogWarning("MeshCollider on '", HasOwner() ? gameObject().name() : std::string("?"),
                       "': ", bvh_->skippedTriangles(), " triangles with bad indices or positions are left out");
    }
    // Recorded without a mesh too (null, version 0), so the missing mesh is not reported as a
    // change each time.
    bvhMesh_ = m;
    bvhVersion_ = version;
    return true;
}

const TriangleBVH* MeshCollider::bvh() const {
    RefreshExternalShape();
    return bvh_.get();
}

bool MeshCollider::CastWorld(const ColliderPose& pose, const Vec3& origin, const Vec3& dir, float tMax,
                             RaycastHit* hit) const {
    if (pose.degenerate || !bvh_) return false;
    const Vec3 lo = Vec3(pose.worldToLocal * Vec4(origin, 1));
    const Vec3 ld = glm::mat3(pose.worldToLocal) * dir;
    // The local outward side maps to the world outward side through the
    // inverse transpose even when mirrored, so culling in local space holds.
    TriangleBVH::Hit h;
    if (!bvh_->Raycast(lo, ld, tMax, !Physics::queriesHitBackfaces, &h)) return false;
    Vec3 n = LocalNormalToWorld(pose, h.normal);
    // The flip keeps the normal facing against the ray, the same as for a front hit.
    if (glm::dot(n, dir) > 0) n = -n;  // a back face hit: report the side the ray came from
    FillHit(hit, origin, dir, h.t, n);
    hit->triangleIndex = h.triangle;
    // Weights of the triangle's three corners, which sum to 1: u = 0.25 and v = 0.5 give (0.25,
    // 0.25, 0.5).
    hit->barycentricCoordinate = Vec3{1 - h.u - h.v, h.u, h.v};
    return true;
}

Bounds MeshCollider::WorldBounds(const ColliderPose& pose) const {
    // Without triangles the bounds shrink to a point at the transform's position.
    if (!bvh_ || bvh_->empty()) return Bounds(Vec3(pose.localToWorld[3]), Vec3{0});
    return TransformBounds(pose.localToWorld, bvh_->bounds());
}

// Content can set only the common fields here; the mesh comes from sharedMesh set in code or from
// the MeshFilter.
void MeshCollider::Describe(TypeBuilder<MeshCollider>& t) { DescribeCollider(t); }

}  // namespace engine
