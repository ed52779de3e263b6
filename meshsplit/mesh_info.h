// MeshInfo: the editable, list-based copy of a triangle mesh that the splitter
// works on. Positions, normals and tangents are in the owning object's local
// space.
//
// Contract: entry k of vertices, uvs, normals and tangents belongs to vertex k
// (the four lists are equally long; FillMissingAttributes restores that for
// data read from elsewhere). Every whole triple of `triangles` is one
// triangle; one or two trailing entries are ignored by every operation that
// walks triangles.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"

namespace engine {
class Mesh;
}

namespace SplitMesh {

using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

// An axis-aligned rectangle given by its minimum corner and its extent.
struct Rect {
    float x = 0, y = 0, width = 1, height = 1;
    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
};

class MeshInfo {
public:
    std::vector<Vec3> vertices;
    std::vector<int32_t> triangles;
    std::vector<Vec2> uvs;
    std::vector<Vec3> normals;
    std::vector<Vec4> tangents;
    Vec3 size{0, 0, 0};    // extent of the box that box mapping divides by
    Vec3 center{0, 0, 0};  // centre of that box

    MeshInfo() = default;
    // From a platform mesh: positions, the whole triangle list, the first uv
    // set, normals and tangents; the box is the mesh's bounding box. Missing
    // attributes get defaults (see FillMissingAttributes).
    explicit MeshInfo(const engine::Mesh& mesh);
    // A new, independent platform mesh of this data.
    std::shared_ptr<engine::Mesh> GetMesh() const;

    size_t VertexCount() const { return vertices.size(); }
    size_t TriangleCount() const { return triangles.size() / 3; }

    // Appends one vertex to the four per-vertex lists; triangles untouched.
    void Add(const Vec3& vert, const Vec2& uv, const Vec3& normal, const Vec4& tangent);
    // Appends a platform mesh, its indices offset by the vertices held before.
    void Add(const engine::Mesh& mesh);
    // Appends another MeshInfo the same way.
    void Add(const MeshInfo& other);

    // Turns every face over: winding reversed, normals negated, tangent w := -1.
    void Reverse();

    // Welds duplicate vertices: vertex j merges into the lowest surviving
    // vertex i < j whose position and uv are each closer than `range` and whose
    // normal has a dot product above 0.999 with it; survivors keep their
    // attributes and order. Runs in linear expected time (a hash grid) and
    // gives the same lists, bit for bit, as the pairwise definition.
    void CombineVertices(float range);
    // The same, returning for each old vertex its new index (triangle entries
    // that are not valid indices are shifted as the pairwise form shifts them).
    std::vector<int32_t> CombineVerticesMap(float range);

    // Box-projects uvs into `range`: each triangle takes the two box axes
    // across its dominant direction. A flat side of the box (size 0) maps to
    // the middle instead of dividing by zero.
    void MapperCube(const Rect& range);

    // Pads uvs with (0, 0), normals with area-weighted face normals (up where
    // none), tangents from CalculateTangent; longer lists are cut to the
    // vertex count.
    void FillMissingAttributes();

    // A tangent for a face with the given normal: (normal x up) x normal, or
    // with forward when the normal lies along up; w = 1; not normalised.
    static Vec4 CalculateTangent(const Vec3& normal);
};

// The duplicate test of CombineVertices; shared with the pairwise reference
// in the tests so that both evaluate the same float expressions.
inline bool IsWeldDuplicate(const MeshInfo& m, size_t i, size_t j, float r2) {
    const Vec3 dp = m.vertices[i] - m.vertices[j];
    if (!(dp.x * dp.x + dp.y * dp.y + dp.z * dp.z < r2)) return false;
    const Vec2 du = m.uvs[i] - m.uvs[j];
    if (!(du.x * du.x + du.y * du.y < r2)) return false;
    const Vec3& a = m.normals[i];
    const Vec3& b = m.normals[j];
    return a.x * b.x + a.y * b.y + a.z * b.z > 0.999f;
}

}  // namespace SplitMesh
