// SplitObject: a scene object that a plane can cut in two.
//
// Needs a MeshFilter (its mesh is read once, before the first frame) and a
// MeshCollider on the same object. Split(plane) cuts the object's MeshInfo in
// its local space, puts each half (capped when `fill`) into a full copy of the
// object under the same parent with the same local pose, and destroys the
// object. A plane that misses or only touches the mesh, a degenerate
// transform (a zero scale) or non-finite data split nothing.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "meshsplit/mesh_info.h"
#include "meshsplit/plane_cut.h"

namespace SplitMesh {

// A plane n . x + d = 0 with a unit normal.
struct Plane {
    Vec3 normal{0, 1, 0};
    float distance = 0;
    Plane() = default;
    Plane(const Vec3& n, float d) : normal(n), distance(d) {}
    // Through `point`; `n` is normalised.
    Plane(const Vec3& n, const Vec3& point);
};

// Rect fields read from [x, y, width, height] or {"x", "y", "width", "height"}.
void from_json(const nlohmann::json& j, Rect& r);

class SplitObject : public engine::Behaviour {
public:
    bool fill = true;  // close each half with a cap
    Rect uvRange;      // where the cap's uvs go (box mapping)
    // World units between the two copies a split makes: each moves half of
    // it away from the cut along the plane's normal, so that the cut shows.
    // 0 (the default) leaves both where the object was. [Limit: >= 0]
    float separation = 0;

    SplitObject() { hooks = 0; }
    // A copy shares nothing: its MeshInfo is set by UpdateMesh (or read from
    // its own mesh before its first frame).
    SplitObject(const SplitObject& o)
        : engine::Behaviour(o), fill(o.fill), uvRange(o.uvRange), separation(o.separation) {}

    // The object's current mesh data (null before its first frame).
    const std::shared_ptr<SplitMesh::MeshInfo>& GetMeshInfo() const { return meshInfo_; }
    void SetMeshInfo(std::shared_ptr<SplitMesh::MeshInfo> info) { meshInfo_ = std::move(info); }

    // Cuts by a world-space plane. Returns the two copies made (first the one
    // holding the negative half when capped, else the positive half), or
    // none when nothing was split.
    std::vector<SplitObject*> Split(const Plane& plane);

    // Gives this object the mesh made of `info`'s parts, in order, as its
    // rendered mesh and its collider shape; its MeshInfo becomes that mesh,
    // keeping the box (center, size) of info[0].
    void UpdateMesh(const std::vector<const SplitMesh::MeshInfo*>& info);

    // The cap of cut segments `edges` (pairs of points, as CutResult::edges
    // holds them) in this object's local space: ends within kChainDistance
    // (absolute, local units) join; box-mapped into uvRange with
    // the MeshInfo's box. `pos` is not used. Throws std::invalid_argument
    // for fewer than 3 points. Split builds its caps the same way.
    SplitMesh::MeshInfo FastFillCutEdges(const std::vector<Vec3>& edges, const Vec3& pos, const Vec3& normal) const;

    static void Describe(engine::TypeBuilder<SplitObject>& t);

protected:
    void Start() override;

private:
    void EnsureMeshInfo();

    std::shared_ptr<SplitMesh::MeshInfo> meshInfo_;
};

// Registers SplitObject and SplitInput.
void RegisterMeshSplitTypes();

}  // namespace SplitMesh
