/*
 * Cuts an object's mesh by a world-space plane and replaces the object with two copies, one for
 * each half. Split moves the plane into local space, lets CutByPlane divide the cached MeshInfo,
 * instantiates this object twice, and gives each copy its parts through UpdateMesh before
 * destroying the original. The cached MeshInfo is the source for each cut, and it is filled either
 * from the MeshFilter on first need or by UpdateMesh.
 */
#include "meshsplit/split_object.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh.h"
#include "meshsplit/cap.h"
#include "meshsplit/split_input.h"

namespace SplitMesh {

// The distance reads the member `normal`, so `normal` must stay declared first. For n = (0, 2, 0)
// and point (5, 3, 0) the normal becomes (0, 1, 0) and the distance -3, the plane y = 3.
Plane::Plane(const Vec3& n, const Vec3& point) : normal(glm::normalize(n)), distance(-glm::dot(normal, point)) {}

void from_json(const nlohmann::json& j, Rect& r) {
    if (j.is_array()) {
        // An array with fewer than four entries makes at() throw, while an object may leave out
        // keys and gets 0, 0, 1, 1 for them.
        r = {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>(), j.at(3).get<float>()};
    } else {
        r.x = j.value("x", 0.0f);
        r.y = j.value("y", 0.0f);
        r.width = j.value("width", 1.0f);
        r.height = j.value("height", 1.0f);
    }
}

void SplitObject::Describe(engine::TypeBuilder<SplitObject>& t) {
    t.Field("fill", &SplitObject::fill).Field("uvRange", &SplitObject::uvRange).Field("separation", &SplitObject::separation);
}

void SplitObject::Start() { EnsureMeshInfo(); }

void SplitObject::EnsureMeshInfo() {
    // Once filled, the cache stands even if the filter's mesh changes later. Without a filter or
    // mesh it stays null and the next call tries again.
    if (meshInfo_) return;
    auto* filter = GetComponent<engine::MeshFilter>();
    if (filter && filter->sharedMesh) meshInfo_ = std::make_shared<SplitMesh::MeshInfo>(*filter->sharedMesh);
}

SplitMesh::MeshInfo SplitObject::FastFillCutEdges(const std::vector<Vec3>& edges, const Vec3& /*pos*/,
                                                  const Vec3& normal) const {
    CapOptions options;
    options.center = meshInfo_ ? meshInfo_->center : Vec3(0);
    options.size = meshInfo_ ? meshInfo_->size : Vec3(0);
    options.uvRange = uvRange;
    options.chainDistance = kChainDistance;
    return BuildCap(edges, normal, options);
}

std::vector<SplitObject*> SplitObject::Split(const Plane& plane) {
    EnsureMeshInfo();
    if (!meshInfo_ || !HasOwner() || !gameObject().world() || gameObject().IsDestroyed()) return {};
    Vec3 point, normal;
    if (!PlaneToLocal(transform().localToWorldMatrix(), plane.normal, plane.distance, &point, &normal)) {
        engine::LogWarning("SplitObject '", gameObject().name(), "': degenerate transform or plane, not split");
        return {};
    }
    CutOptions options;
    options.fill = fill;
    options.uvRange = uvRange;
    const CutResult cut = CutByPlane(*meshInfo_, point, normal, options);
    if (cut.status != CutStatus::Split) {
        if (cut.status == CutStatus::Invalid)
            engine::LogWarning("SplitObject '", gameObject().name(),
                               "': mesh data not finite or out of range, not split");
        return {};
    }

    engine::World& world = *gameObject().world();
    engine::Transform* parent = transform().parent();
    // The copy constructor leaves the MeshInfo out, so UpdateMesh has to supply it here; otherwise
    // the copy would read its mesh from its own filter.
    auto copy = [&](const std::vector<const SplitMesh::MeshInfo*>& parts) {
        // Same parent, same local pose (copied as it is, not through the world pose).
        SplitObject& c = world.Instantiate(*this, parent);
        c.UpdateMesh(parts);
        return &c;
    };
    std::vector<SplitObject*> copies;
    SplitObject *positive = nullptr, *negative = nullptr;
    // Edges are stored as points, and a cap needs at least three. With fewer, the halves stay open
    // even when `fill` is set.
    if (fill && cut.edges.size() >= 3) {
        copies.push_back(negative = copy({&cut.negative, &cut.negativeCap}));
        copies.push_back(positive = copy({&cut.positive, &cut.positiveCap}));
    } else {
        copies.push_back(positive = copy({&cut.positive}));
        copies.push_back(negative = copy({&cut.negative}));
    }
    if (separation > 0 && std::isfinite(separation)) {
        // With a unit normal and separation 0.2, each half moves 0.1 in world units, in opposite
        // directions.
        const Vec3 away = plane.normal * (separation * 0.5f);
        const Vec3 at = transform().position();
        positive->transform().SetPosition(at + away);
        negative->transform().SetPosition(at - away);
    }
    // Last, because the copies and their offsets are made from this object.
    world.Destroy(gameObject());
    return copies;
}

void SplitObject::UpdateMesh(const std::vector<const SplitMesh::MeshInfo*>& info) {
    auto combined = std::make_shared<SplitMesh::MeshInfo>();
    for (const SplitMesh::MeshInfo* part : info)
        if (part) combined->Add(*part);
    std::shared_ptr<engine::Mesh> mesh = combined->GetMesh();
    if (auto* filter = GetComponent<engine::MeshFilter>()) filter->sharedMesh = mesh;
    if (auto* collider = GetComponent<engine::MeshCollider>()) collider->sharedMesh = mesh;
    if (!info.empty() && info[0]) {
        // Set after the parts are added, so the box of the first part stands rather than one that
        // covers the cap as well. FastFillCutEdges maps uvs with this box.
        combined->center = info[0]->center;
        combined->size = info[0]->size;
    }
    meshInfo_ = std::move(combined);
}

void RegisterMeshSplitTypes() {
    auto& registry = engine::TypeRegistry::Get();
    registry.Register<SplitObject>("SplitObject");
    registry.Register<SplitInput>("SplitInput");
}

}  // namespace SplitMesh
