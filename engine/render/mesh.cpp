/*
 * Holds mesh data and its derived attributes, builds the primitive shapes, and manages how
 * components share meshes and materials. The Mesh setters replace whole lists and finish with
 * Touch(), which takes a new number from one process-wide counter. Triangle setters check indices
 * against the current vertices, so vertices must go in first. The shape functions fill a Builder,
 * whose Finish() feeds the setters in that order and then derives tangents. MeshFilter and
 * Renderer hold shared objects and swap in private copies when mesh(), material() or materials()
 * is called.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <mutex>
#include <numbers>

#include "engine/core/log.h"
#include "engine/render/camera.h"

namespace engine {

// ---- Mesh ----

namespace {
// One counter for all meshes, not one per mesh, so two meshes changed separately do not arrive at
// the same version. fetch_add hands each caller a different number even when several threads touch
// meshes at once.
std::atomic<uint64_t> nextMeshVersion{1};
}

Mesh::Mesh() : version_(nextMeshVersion.fetch_add(1)) {}

void Mesh::Touch() { version_ = nextMeshVersion.fetch_add(1); }

// Bounds depend only on the vertices, so they are refreshed here. Normals, tangents, UVs and
// triangles stay as they were; a caller that changes the vertex count has to replace them too.
void Mesh::SetVertices(std::vector<Vec3> v) {
    vertices_ = std::move(v);
    RecalculateBounds();
    Touch();
}

void Mesh::SetNormals(std::vector<Vec3> n) {
    normals_ = std::move(n);
    Touch();
}

void Mesh::SetTangents(std::vector<Vec4> t) {
    tangents_ = std::move(t);
    Touch();
}

void Mesh::SetUVs(std::vector<Vec2> uv) {
    uv_ = std::move(uv);
    Touch();
}

namespace {
// Valid indices run from 0 to vertexCount - 1: with 4 vertices, 3 passes and 4 fails. The first
// offender is logged and ends the check. The length is not tested for being a multiple of three;
// RecalculateNormals and RecalculateTangents ignore an incomplete last triple.
bool IndicesFit(const std::vector<int>& indices, int vertexCount, const std::string& meshName) {
    for (size_t i = 0; i < indices.size(); ++i)
        if (indices[i] < 0 || indices[i] >= vertexCount) {
            LogError("Mesh '", meshName, "': triangle index ", i, " is ", indices[i], " but the mesh has ", vertexCount,
                     " vertices; triangles not set");
            return false;
        }
    return true;
}
}  // namespace

// The check comes before any member changes, so a false return leaves the mesh and its version as
// they were. Clearing submeshes_ turns the whole list into sub-mesh 0.
bool Mesh::SetTriangles(std::vector<int> indices) {
    if (!IndicesFit(indices, vertexCount(), name)) return false;
    triangles_ = std::move(indices);
    submeshes_.clear();
    RecalculateBounds();
    Touch();
    return true;
}

// Every list is checked before the old triangles are dropped, so one bad list cannot leave the
// mesh half replaced. Indices in each list count from the start of the mesh's whole vertex list,
// not from a per-sub-mesh base.
bool Mesh::SetSubMeshTriangles(const std::vector<std::vector<int>>& perSubMesh) {
    for (const auto& list : perSubMesh)
        if (!IndicesFit(list, vertexCount(), name)) return false;
    triangles_.clear();
    submeshes_.clear();
    for (const auto& list : perSubMesh) {
        // The range is recorded before the insert, while triangles_.size() is still where this
        // list will start. Lists of 6 and 3 indices become {0, 6} and {6, 3}.
        submeshes_.push_back(SubMesh{static_cast<int>(triangles_.size()), static_cast<int>(list.size())});
        triangles_.insert(triangles_.end(), list.begin(), list.end());
    }
    RecalculateBounds();
    Touch();
    return true;
}

Mesh::SubMesh Mesh::GetSubMesh(int index) const {
    // An empty submeshes_ stands for a single range over everything, so index 0 is valid even when
    // no sub-mesh was ever set.
    if (submeshes_.empty()) return index == 0 ? SubMesh{0, static_cast<int>(triangles_.size())} : SubMesh{};
    if (index < 0 || index >= static_cast<int>(submeshes_.size())) return SubMesh{};
    return submeshes_[index];
}

std::vector<int> Mesh::GetTriangles(int submesh) const {
    const SubMesh s = GetSubMesh(submesh);
    return std::vector<int>(triangles_.begin() + s.indexStart, triangles_.begin() + s.indexStart + s.indexCount);
}

// Leaves the version alone; the setters that call this call Touch() afterwards.
void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds{};
        return;
    }
    // Starts from the first vertex rather than from zero, otherwise a mesh far from the origin
    // would get a box stretching back to it.
    Vec3 mn = vertices_[0], mx = vertices_[0];
    for (const Vec3& v : vertices_) {
        mn = glm::min(mn, v);
        mx = glm::max(mx, v);
    }
    bounds_.SetMinMax(mn, mx);
}

// Sums the face normals around each vertex and normalises the sums. Vertices are joined by index,
// not by position, so duplicated vertices along a hard edge keep separate normals.
void Mesh::RecalculateNormals() {
    std::vector<Vec3> n(vertices_.size(), Vec3{0});
    const int count = static_cast<int>(vertices_.size());
    for (size_t i = 0; i + 2 < triangles_.size(); i += 3) {
        const int a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
        // SetVertices does not recheck existing triangles, so indices can point past a shortened
        // vertex list; such triangles are skipped.
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
        // Unnormalised: longer for larger faces, so big faces weigh more.
        const Vec3 f = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        // The cross product is twice the triangle's area long: legs of 2 and 3 at a right angle
        // add a vector of length 6, legs of 1 and 1 add length 1.
        n[a] += f;
        n[b] += f;
        n[c] += f;
    }
    // A vertex that no usable triangle touches has a zero sum and keeps a zero normal instead of
    // dividing by zero.
    for (Vec3& v : n) {
        const float len = glm::length(v);
        v = len > 1e-20f ? v / len : Vec3{0};
    }
    normals_ = std::move(n);
    Touch();
}

// Derives per-vertex tangents from how the UVs run across each triangle: tan1 gathers the
// direction in which u grows, tan2 the one in which v grows. It needs a normal and a UV for every
// vertex and otherwise returns with the old tangents in place.
void Mesh::RecalculateTangents() {
    const size_t count = vertices_.size();
    if (normals_.size() < count || uv_.size() < count) return;
    std::vector<Vec3> tan1(count, Vec3{0}), tan2(count, Vec3{0});
    for (size_t i = 0; i + 2 < triangles_.size(); i += 3) {
        const int ia = triangles_[i], ib = triangles_[i + 1], ic = triangles_[i + 2];
        const auto n = static_cast<int>(count);
        if (ia < 0 || ib < 0 || ic < 0 || ia >= n || ib >= n || ic >= n) continue;
        const Vec3 e1 = vertices_[ib] - vertices_[ia], e2 = vertices_[ic] - vertices_[ia];
        const Vec2 d1 = uv_[ib] - uv_[ia], d2 = uv_[ic] - uv_[ia];
        // Twice the signed area of the triangle in UV space. Near zero the UVs are collapsed to a
        // line or point and define no direction, so the triangle is skipped before the division.
        const float det = d1.x * d2.y - d2.x * d1.y;
        if (std::abs(det) < 1e-20f) continue;
        const float r = 1.0f / det;
        // Solves the two edge equations for the u and v directions. With e1 = (1,0,0), e2 =
        // (0,1,0), d1 = (1,0) and d2 = (0,1), det is 1, sdir is (1,0,0) and tdir is (0,1,0).
        const Vec3 sdir = (e1 * d2.y - e2 * d1.y) * r;
        const Vec3 tdir = (e2 * d1.x - e1 * d2.x) * r;
        for (int k : {ia, ib, ic}) {
            tan1[k] += sdir;
            tan2[k] += tdir;
        }
    }
    std::vector<Vec4> out(count);
    for (size_t k = 0; k < count; ++k) {
        const Vec3& nrm = normals_[k];
        // Removes the part of the tangent that lies along the normal, so the two end up
        // perpendicular. This holds for unit normals.
        Vec3 t = tan1[k] - nrm * glm::dot(nrm, tan1[k]);
        float len = glm::length(t);
        if (len < 1e-12f) {  // no usable uv gradient: any direction across the normal
            // Crossing with kUp gives almost nothing when the normal itself is nearly vertical,
            // hence the switch to kForward from 0.99 on.
            t = glm::cross(nrm, std::abs(nrm.y) < 0.99f ? kUp : kForward);
            len = glm::length(t);
        }
        // A zero normal makes even the fallback zero; kRight then keeps the tangent at unit
        // length.
        t = len > 0 ? t / len : kRight;
        // w records whether cross(normal, tangent) runs with or against growing v. On
        // primitives::Quad the normal (0,0,-1) and tangent (1,0,0) cross to (0,-1,0) while v grows
        // along +Y, so w is -1.
        const float w = glm::dot(glm::cross(nrm, t), tan2[k]) < 0 ? -1.0f : 1.0f;
        out[k] = Vec4{t, w};
    }
    tangents_ = std::move(out);
    Touch();
}

// Empties the geometry but keeps the name.
void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    tangents_.clear();
    uv_.clear();
    triangles_.clear();
    submeshes_.clear();
    bounds_ = Bounds{};
    Touch();
}

// Reports the first problem found and changes nothing; `error` may be null. Attribute lists
// shorter than the vertex list pass, since only extra entries are refused.
bool Mesh::Validate(std::string* error) const {
    auto fail = [&](const std::string& m) {
        if (error) *error = m;
        return false;
    };
    const size_t n = vertices_.size();
    if (normals_.size() > n || tangents_.size() > n || uv_.size() > n)
        return fail("a per-vertex list is longer than the vertex list");
    for (size_t i = 0; i < triangles_.size(); ++i)
        if (triangles_[i] < 0 || static_cast<size_t>(triangles_[i]) >= n)
            return fail("index " + std::to_string(i) + " (" + std::to_string(triangles_[i]) + ") is out of range");
    for (const SubMesh& s : submeshes_)
        if (s.indexStart < 0 || s.indexCount < 0 ||
            static_cast<size_t>(s.indexStart) + static_cast<size_t>(s.indexCount) > triangles_.size())
            return fail("a sub-mesh range lies outside the index list");
    return true;
}

// Appends the parts' vertices into one mesh, skipping entries without a mesh. Unless merged, each
// remaining part becomes one sub-mesh, in order; a part's own sub-mesh division is not carried
// over.
std::shared_ptr<Mesh> Mesh::Combine(const std::vector<CombineInstance>& parts, bool mergeSubMeshes, bool useMatrices) {
    auto out = std::make_shared<Mesh>();
    // Decided over all parts before copying: an attribute is written for every vertex if one part
    // has it, and left empty if none does.
    bool anyNormals = false, anyTangents = false, anyUv = false;
    for (const auto& p : parts) {
        if (!p.mesh) continue;
        anyNormals |= !p.mesh->normals_.empty();
        anyTangents |= !p.mesh->tangents_.empty();
        anyUv |= !p.mesh->uv_.empty();
    }
    std::vector<std::vector<int>> lists;
    for (const auto& p : parts) {
        if (!p.mesh) continue;
        const Mesh& m = *p.mesh;
        // Vertices already in the output, which shifts this part's indices. After a first part
        // with 4 vertices, index 0 of the second becomes 4.
        const int base = static_cast<int>(out->vertices_.size());
        // Normals need the inverse transpose to stay perpendicular under uneven scale. Scaling x
        // by 2 turns the direction (1,1,0) into (0.5,1,0) before normalising, where the plain
        // matrix would give (2,1,0).
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(p.transform)));
        for (size_t i = 0; i < m.vertices_.size(); ++i) {
            out->vertices_.push_back(useMatrices ? Vec3(p.transform * Vec4(m.vertices_[i], 1)) : m.vertices_[i]);
            // Missing attributes are padded with zeros so the lists stay aligned.
            if (anyNormals) {
                Vec3 n = i < m.normals_.size() ? m.normals_[i] : Vec3{0};
                // Padded zero normals are left out, because normalising a zero vector divides by
                // zero.
                if (useMatrices && glm::length(n) > 0) n = glm::normalize(normalMatrix * n);
                out->normals_.push_back(n);
            }
            if (anyTangents) {
                Vec4 t = i < m.tangents_.size() ? m.tangents_[i] : Vec4{0};
                // Tangents lie along the surface, so they go through the plain matrix, unlike
                // normals; w is copied unchanged.
                if (useMatrices && glm::length(Vec3(t)) > 0)
                    t = Vec4(glm::normalize(glm::mat3(p.transform) * Vec3(t)), t.w);
                out->tangents_.push_back(t);
            }
            if (anyUv) out->uv_.push_back(i < m.uv_.size() ? m.uv_[i] : Vec2{0});
        }
        std::vector<int> indices(m.triangles_.size());
        for (size_t i = 0; i < m.triangles_.size(); ++i) indices[i] = m.triangles_[i] + base;
        lists.push_back(std::move(indices));
    }
    // The merged list is assigned directly and submeshes_ stays empty, so the result is a single
    // sub-mesh.
    if (mergeSubMeshes) {
        std::vector<int> all;
        for (auto& l : lists) all.insert(all.end(), l.begin(), l.end());
        out->triangles_ = std::move(all);
    } else {
        out->SetSubMeshTriangles(lists);
    }
    // The vertices were pushed straight into the member lists, past SetVertices, so bounds and
    // version are brought up to date here.
    out->RecalculateBounds();
    out->Touch();
    return out;
}

// ---- primitives ----

bool ParsePrimitiveType(const std::string& name, PrimitiveType* out) {
    static const std::map<std::string, PrimitiveType> names{{"cube", PrimitiveType::Cube},
                                                            {"sphere", PrimitiveType::Sphere},
                                                            {"icosphere", PrimitiveType::Icosphere},
                                                            {"capsule", PrimitiveType::Capsule},
                                                            {"cylinder", PrimitiveType::Cylinder},
                                                            {"plane", PrimitiveType::Plane},
                                                            {"quad", PrimitiveType::Quad}};
    // The match is exact, so "Cube" is not found; `*out` is untouched when the name is unknown.
    auto it = names.find(name);
    if (it == names.end()) return false;
    *out = it->second;
    return true;
}

const char* PrimitiveTypeName(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Cube:
            return "cube";
        case PrimitiveType::Sphere:
            return "sphere";
        case PrimitiveType::Icosphere:
            return "icosphere";
        case PrimitiveType::Capsule:
            return "capsule";
        case PrimitiveType::Cylinder:
            return "cylinder";
        case PrimitiveType::Plane:
            return "plane";
        case PrimitiveType::Quad:
            return "quad";
    }
    return "?";
}

namespace primitives {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Collects a shape; triangles are wound so that their face normal agrees with
// their vertex normals (clockwise seen from outside).
struct Builder {
    // Parallel lists: Add() appends to all three, so an index it returns is valid in each.
    std::vector<Vec3> v, n;
    std::vector<Vec2> uv;
    std::vector<int> tri;

    int Add(const Vec3& p, const Vec3& normal, const Vec2& t) {
        v.push_back(p);
        n.push_back(normal);
        uv.push_back(t);
        return static_cast<int>(v.size()) - 1;
    }
    // Callers may pass corners in either order. For primitives::Quad at size 1, corners 0, 1, 2
    // give f = (0,0,1) while the normals sum to (0,0,-3); the dot product is -3, so 0, 2, 1 is
    // stored.
    void Tri(int a, int b, int c) {
        const Vec3 f = glm::cross(v[b] - v[a], v[c] - v[a]);
        // f is twice the triangle's area long and this compares its square, so areas below 5e-8
        // are dropped.
        if (glm::dot(f, f) < 1e-14f) return;  // degenerate (a pole)
        if (glm::dot(f, n[a] + n[b] + n[c]) < 0) std::swap(b, c);
        tri.insert(tri.end(), {a, b, c});
    }
    // The corners must follow the outline, since the quad is split along the diagonal a-c; a
    // crossed order would make overlapping triangles.
    void Quad(int a, int b, int c, int d) {  // a-b-c-d around the quad
        Tri(a, b, c);
        Tri(a, c, d);
    }
    // Rows of equal length (a closed ring has its first column repeated at the
    // end, for the uv seam); consecutive rows are joined by quads.
    void Grid(int first, int rows, int cols) {
        // Expects rows * cols vertices stored row by row from `first`. With first = 0 and cols =
        // 5, row 1, column 2 gives a = 7 and the quad 7, 8, 13, 12.
        for (int r = 0; r + 1 < rows; ++r)
            for (int c = 0; c + 1 < cols; ++c) {
                const int a = first + r * cols + c;
                Quad(a, a + 1, a + cols + 1, a + cols);
            }
    }
    // Vertices go in before triangles because SetTriangles checks against the vertex count, and
    // tangents come last because they read all the other lists. The lists are moved out, so a
    // Builder is finished once.
    std::shared_ptr<Mesh> Finish(const char* name) {
        auto m = std::make_shared<Mesh>();
        m->name = name;
        m->SetVertices(std::move(v));
        m->SetNormals(std::move(n));
        m->SetUVs(std::move(uv));
        m->SetTriangles(std::move(tri));
        m->RecalculateTangents();
        return m;
    }
};

}  // namespace

std::shared_ptr<Mesh> Cube(float size) {
    Builder b;
    const float h = size * 0.5f;
    const Vec3 axes[3] = {kRight, kUp, kForward};
    // Each face gets its own 4 vertices, 24 in all, because corners shared between faces could not
    // hold three different normals.
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {1.0f, -1.0f}) {
            const Vec3 nrm = axes[axis] * sign;
            const Vec3 u = axes[(axis + 1) % 3], w = axes[(axis + 2) % 3];
            const int first = static_cast<int>(b.v.size());
            for (int k = 0; k < 4; ++k) {
                // k = 0..3 visits (0,0), (1,0), (1,1), (0,1), the order around the outline that
                // Builder::Quad needs.
                const float s = (k == 1 || k == 2) ? 1.0f : 0.0f, t = k >= 2 ? 1.0f : 0.0f;
                b.Add(nrm * h + u * ((2 * s - 1) * h) + w * ((2 * t - 1) * h), nrm, Vec2{s, t});
            }
            b.Quad(first, first + 1, first + 2, first + 3);
        }
    return b.Finish("Cube");
}

// Builds a grid of rings + 1 rows from the top pole down, each with segments + 1 columns. With 8
// segments and 4 rings that is 45 vertices.
std::shared_ptr<Mesh> Sphere(float radius, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    Builder b;
    // The first and last rows collapse onto the poles. There one triangle of each quad has no area
    // and Tri() drops it, leaving 48 triangles for 8 segments and 4 rings.
    for (int i = 0; i <= rings; ++i) {
        const float phi = kPi * static_cast<float>(i) / static_cast<float>(rings);
        // The last column repeats the position of the first but has u = 1 instead of 0, so the
        // texture does not run backwards across the closing strip.
        for (int j = 0; j <= segments; ++j) {
            const float theta = 2 * kPi * static_cast<float>(j) / static_cast<float>(segments);
            const Vec3 nrm{std::sin(phi) * std::sin(theta), std::cos(phi), std::sin(phi) * std::cos(theta)};
            b.Add(nrm * radius, nrm,
                  Vec2{static_cast<float>(j) / segments, 1 - static_cast<float>(i) / static_cast<float>(rings)});
        }
    }
    b.Grid(0, rings + 1, segments + 1);
    return b.Finish("Sphere");
}

// Starts from the 12 corners and 20 faces of an icosahedron and splits every face into four per
// step: 20, 80, 320 and so on.
std::shared_ptr<Mesh> Icosphere(float radius, int subdivisions) {
    // The count grows fourfold per step; the cap of 6 already means 81920 triangles.
    subdivisions = std::clamp(subdivisions, 0, 6);
    const float g = (1 + std::sqrt(5.0f)) / 2;
    std::vector<Vec3> pts{{-1, g, 0},  {1, g, 0},  {-1, -g, 0}, {1, -g, 0}, {0, -1, g},  {0, 1, g},
                          {0, -1, -g}, {0, 1, -g}, {g, 0, -1},  {g, 0, 1},  {-g, 0, -1}, {-g, 0, 1}};
    for (Vec3& p : pts) p = glm::normalize(p);
    std::vector<int> faces{0, 11, 5,  0, 5,  1, 0, 1, 7, 0, 7,  10, 0, 10, 11, 1, 5, 9, 5, 11,
                           4, 11, 10, 2, 10, 7, 6, 7, 1, 8, 3,  9,  4, 3,  4,  2, 3, 2, 6, 3,
                           6, 8,  3,  8, 9,  4, 9, 5, 2, 4, 11, 6,  2, 10, 8,  6, 7, 9, 8, 1};
    for (int s = 0; s < subdivisions; ++s) {
        // Remembers the midpoint of each split edge. Neighbouring faces walk their common edge in
        // opposite directions, so the key is ordered by minmax; without it each would add its own
        // vertex.
        std::map<std::pair<int, int>, int> mid;
        auto midpoint = [&](int a, int c) {
            const auto key = std::minmax(a, c);
            auto it = mid.find(key);
            if (it != mid.end()) return it->second;
            // Normalising pushes the midpoint out onto the unit sphere; the radius is applied only
            // when the points go into the Builder.
            pts.push_back(glm::normalize(pts[a] + pts[c]));
            return mid[key] = static_cast<int>(pts.size()) - 1;
        };
        std::vector<int> next;
        for (size_t f = 0; f < faces.size(); f += 3) {
            const int a = faces[f], bb = faces[f + 1], c = faces[f + 2];
            const int ab = midpoint(a, bb), bc = midpoint(bb, c), ca = midpoint(c, a);
            // Three corner triangles and the middle one.
            next.insert(next.end(), {a, ab, ca, bb, bc, ab, c, ca, bc, ab, bc, ca});
        }
        faces = std::move(next);
    }
    Builder b;
    // u comes from the angle around Y (+Z gives 0.5, +X gives 0.75) and v from the height. The
    // clamp guards asin against a y that rounding left slightly above 1, which would give NaN.
    for (const Vec3& p : pts)
        b.Add(p * radius, p,
              Vec2{std::atan2(p.x, p.z) / (2 * kPi) + 0.5f, std::asin(std::clamp(p.y, -1.0f, 1.0f)) / kPi + 0.5f});
    for (size_t f = 0; f < faces.size(); f += 3) b.Tri(faces[f], faces[f + 1], faces[f + 2]);
    return b.Finish("Icosphere");
}

// `height` is the full height including both caps, and is raised to at least 2 * radius so the
// caps cannot overlap. Radius 0.5 and height 2 leave halfCyl = 0.5, a straight part of length 1.
std::shared_ptr<Mesh> Capsule(float radius, float height, int segments, int capRings) {
    segments = std::max(segments, 3);
    capRings = std::max(capRings, 1);
    height = std::max(height, 2 * radius);
    const float halfCyl = height * 0.5f - radius;
    Builder b;
    int rows = 0;
    // Both halves include the equator, one at +halfCyl and one at -halfCyl. The quads Grid() puts
    // between those two rows form the straight side, so it needs no code of its own; at height = 2
    // * radius they have no area and are dropped.
    for (int half = 0; half < 2; ++half)  // top cap (pole to equator), then bottom (equator to pole)
        for (int i = 0; i <= capRings; ++i, ++rows) {
            // Runs from 0 to pi/2 in the first half and on from pi/2 to pi in the second.
            const float phi = kPi * 0.5f * (static_cast<float>(i) / capRings + half);
            const float centerY = half == 0 ? halfCyl : -halfCyl;
            for (int j = 0; j <= segments; ++j) {
                const float theta = 2 * kPi * static_cast<float>(j) / static_cast<float>(segments);
                const Vec3 nrm{std::sin(phi) * std::sin(theta), std::cos(phi), std::sin(phi) * std::cos(theta)};
                const Vec3 p = nrm * radius + Vec3{0, centerY, 0};
                // v follows the actual height, so the texture is not squeezed into equal steps per
                // row.
                b.Add(p, nrm, Vec2{static_cast<float>(j) / segments, (p.y + height * 0.5f) / height});
            }
        }
    b.Grid(0, rows, segments + 1);
    return b.Finish("Capsule");
}

// The side and the two discs use separate vertices, since at the rim the side normal points
// outwards and the disc normal along Y.
std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    const float h = height * 0.5f;
    Builder b;
    for (float y : {h, -h})
        for (int j = 0; j <= segments; ++j) {
            const float theta = 2 * kPi * static_cast<float>(j) / static_cast<float>(segments);
            const Vec3 nrm{std::sin(theta), 0, std::cos(theta)};
            b.Add(Vec3{nrm.x * radius, y, nrm.z * radius}, nrm,
                  Vec2{static_cast<float>(j) / segments, y > 0 ? 1.0f : 0.0f});
        }
    b.Grid(0, 2, segments + 1);
    for (float y : {h, -h}) {
        const Vec3 nrm{0, y > 0 ? 1.0f : -1.0f, 0};
        // Each disc is a fan around this centre vertex. Both are emitted in the same order; Tri()
        // flips the ones whose winding disagrees with nrm.
        const int center = b.Add(Vec3{0, y, 0}, nrm, Vec2{0.5f, 0.5f});
        const int first = static_cast<int>(b.v.size());
        for (int j = 0; j <= segments; ++j) {
            const float theta = 2 * kPi * static_cast<float>(j) / static_cast<float>(segments);
            const float s = std::sin(theta), c = std::cos(theta);
            b.Add(Vec3{s * radius, y, c * radius}, nrm, Vec2{0.5f + 0.5f * s, 0.5f + 0.5f * c});
        }
        for (int j = 0; j < segments; ++j) b.Tri(center, first + j, first + j + 1);
    }
    return b.Finish("Cylinder");
}

// `size` is the length of the whole side, whatever the divisions: 10 divisions give 121 vertices
// and 200 triangles over the same area.
std::shared_ptr<Mesh> Plane(float size, int divisions) {
    divisions = std::max(divisions, 1);
    Builder b;
    for (int i = 0; i <= divisions; ++i)
        for (int j = 0; j <= divisions; ++j) {
            const float s = static_cast<float>(j) / divisions, t = static_cast<float>(i) / divisions;
            b.Add(Vec3{(s - 0.5f) * size, 0, (t - 0.5f) * size}, kUp, Vec2{s, t});
        }
    b.Grid(0, divisions + 1, divisions + 1);
    return b.Finish("Plane");
}

// Upright and facing -Z, towards a viewer looking along +Z, with u along +X and v along +Y.
std::shared_ptr<Mesh> Quad(float size) {
    Builder b;
    const float h = size * 0.5f;
    const Vec3 nrm{0, 0, -1};
    b.Add({-h, -h, 0}, nrm, {0, 0});
    b.Add({h, -h, 0}, nrm, {1, 0});
    b.Add({h, h, 0}, nrm, {1, 1});
    b.Add({-h, h, 0}, nrm, {0, 1});
    b.Quad(0, 1, 2, 3);
    return b.Finish("Quad");
}

std::shared_ptr<Mesh> Create(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Cube:
            return Cube();
        case PrimitiveType::Sphere:
            return Sphere();
        case PrimitiveType::Icosphere:
            return Icosphere();
        case PrimitiveType::Capsule:
            return Capsule();
        case PrimitiveType::Cylinder:
            return Cylinder();
        case PrimitiveType::Plane:
            return Plane();
        case PrimitiveType::Quad:
            return Quad();
    }
    // A value that no case names yields an empty mesh rather than null, so callers can dereference
    // the result.
    return std::make_shared<Mesh>();
}

// Builds each shape on first request and keeps it in the cache from then on. The result is const
// because all callers get the same object; to edit one, copy it as ReadPrimitive does.
std::shared_ptr<const Mesh> Shared(PrimitiveType type) {
    static std::mutex mutex;
    static std::map<PrimitiveType, std::shared_ptr<const Mesh>> cache;
    // Held during Create() too, so two threads asking for the same shape cannot both build it.
    std::lock_guard<std::mutex> lock(mutex);
    auto& slot = cache[type];
    if (!slot) slot = Create(type);
    return slot;
}

}  // namespace primitives

// ---- components ----

MeshFilter::MeshFilter(const MeshFilter& o) : Component(o), sharedMesh(o.sharedMesh) {}

// Gives a mesh this filter may edit, copying a shared one on first use. ownCopy_ remembers which
// mesh was made here and is only compared, never dereferenced. Assigning another sharedMesh breaks
// the match, so the next call copies again. The copy constructor passes on sharedMesh but not
// ownCopy_.
Mesh* MeshFilter::mesh() {
    if (!sharedMesh) {
        sharedMesh = std::make_shared<Mesh>();
        ownCopy_ = sharedMesh.get();
    } else if (sharedMesh.get() != ownCopy_) {
        sharedMesh = std::make_shared<Mesh>(*sharedMesh);
        ownCopy_ = sharedMesh.get();
    }
    return sharedMesh.get();
}

namespace {
// Content: "primitive": "cube" etc. gives the object its own copy of the
// built-in shape (a shared one would let one object's edit reach all).
template <class T>
void ReadPrimitive(T& c, const Json& v, FieldContext& ctx) {
    PrimitiveType type;
    // The type test runs first, so get<std::string>() is reached only for a string. On an error
    // the component keeps the mesh it had.
    if (!v.is_string() || !ParsePrimitiveType(v.get<std::string>(), &type)) {
        ctx.Error("\"primitive\" must be one of cube, sphere, icosphere, capsule, cylinder, plane, quad");
        return;
    }
    c.sharedMesh = std::make_shared<Mesh>(*primitives::Shared(type));
}
}  // namespace

void MeshFilter::Describe(TypeBuilder<MeshFilter>& t) { t.Custom("primitive", &ReadPrimitive<MeshFilter>); }

// The copy refers to the same material objects as the original. ownsMaterials_ is not taken over,
// because those objects are not the copy's own.
Renderer::Renderer(const Renderer& o) : Behaviour(o), sharedMaterials(o.sharedMaterials), castShadows(o.castShadows) {
    hooks = 0;
}

// Replaces only the first slot. Resetting ownsMaterials_ makes the next materials() call clone the
// list again, so the material given here is not edited through this renderer.
void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (sharedMaterials.empty())
        sharedMaterials.push_back(std::move(m));
    else
        sharedMaterials[0] = std::move(m);
    ownsMaterials_ = false;
}

// Swaps every entry for a private clone on the first call, and a null entry for a default
// material. Material pointers taken from the list earlier still refer to the old objects.
const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
    if (!ownsMaterials_) {
        for (auto& m : sharedMaterials) m = m ? std::make_shared<Material>(*m) : std::make_shared<Material>();
        ownsMaterials_ = true;
    }
    return sharedMaterials;
}

// Makes sure slot 0 exists, then lets materials() do the cloning. The raw pointer is owned by
// sharedMaterials and lasts only while the material stays in that list or is held elsewhere.
Material* Renderer::material() {
    if (sharedMaterials.empty()) {
        sharedMaterials.push_back(std::make_shared<Material>());
        ownsMaterials_ = false;
    }
    return materials()[0].get();
}

void Renderer::Describe(TypeBuilder<Renderer>& t) {
    t.Field("materials", &Renderer::sharedMaterials).Field("castShadows", &Renderer::castShadows);
    // Goes through SetEnabled() instead of being bound as a plain field like the two above.
    t.Custom("enabled", [](Renderer& r, const Json& v, FieldContext& ctx) {
        if (!v.is_boolean()) return ctx.Error("\"enabled\" must be true or false");
        r.SetEnabled(v.get<bool>());
    });
    // Shorthand for a one-material renderer: "color": [r, g, b]. It tints this
    // renderer's own copy of its first material (never a shared asset).
    t.Custom("color", [](Renderer& r, const Json& v, FieldContext& ctx) {
        // A throwaway material runs the value through FromJson, so this key accepts the same
        // colour forms as a material's "color". A bad value returns before the renderer is
        // touched.
        Material probe;
        std::string error;
        if (!probe.FromJson(Json{{"color", v}}, &error)) {
            ctx.Error(error);
            return;
        }
        // An empty list or a null first entry starts from a default material; otherwise the copy
        // keeps the first material's shader, textures and other properties and only its colour
        // changes.
        auto own = r.sharedMaterials.empty() || !r.sharedMaterials[0]
                       ? std::make_shared<Material>()
                       : std::make_shared<Material>(*r.sharedMaterials[0]);
        own->SetColor(probe.color());
        r.SetSharedMaterial(std::move(own));
    });
}

void SkinnedMeshRenderer::Describe(TypeBuilder<SkinnedMeshRenderer>& t) {
    t.Custom("primitive", &ReadPrimitive<SkinnedMeshRenderer>);
}

void RegisterRenderTypes() {
    // Both concrete renderers name Renderer as a second type argument. The keys "materials",
    // "castShadows", "enabled" and "color" are declared once, in Renderer::Describe;
    // SkinnedMeshRenderer adds only "primitive".
    auto& r = TypeRegistry::Get();
    r.Register<Camera>("Camera");
    r.Register<MeshFilter>("MeshFilter");
    r.Register<Renderer>("Renderer");
    r.Register<MeshRenderer, Renderer>("MeshRenderer");
    r.Register<SkinnedMeshRenderer, Renderer>("SkinnedMeshRenderer");
}

}  // namespace engine
