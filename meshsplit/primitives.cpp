/*
 * Builds closed triangle meshes from numeric parameters: flat-faced solids, two kinds of sphere, a
 * lumpy sphere and a torus. The flat-faced ones send every polygon through AddFace, which gives it
 * its own vertices and settles its winding from an outward direction. The curved ones lay out
 * shared vertices and an index table, then test one triangle and flip the whole table if it faces
 * inwards, so a table has to be wound consistently throughout. Each builder sets the mesh's center
 * and size last. Parameters are not checked, so the ranges noted at each builder are the caller's
 * to keep.
 */
#include "meshsplit/primitives.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <random>

namespace SplitMesh::Primitives {

// Fans the polygon from its first corner, so it must be convex, with at least three corners, and
// `outward` must not be zero. The corners may run either way round: the winding is measured and
// the triangles are flipped to match `outward`. Uvs are the positions projected on the tangent
// axes, in mesh units, so a 2 x 3 face covers 2 x 3 uv units.
void AddFace(MeshInfo& mesh, const std::vector<Vec3>& corners, const Vec3& outward) {
    const auto base = static_cast<int32_t>(mesh.vertices.size());
    const Vec3 n = glm::normalize(outward);
    const Vec4 tangent = MeshInfo::CalculateTangent(n);
    const Vec3 u = glm::vec3(tangent);
    const Vec3 v = glm::cross(n, u);
    for (const Vec3& c : corners) mesh.Add(c, {glm::dot(c, u), glm::dot(c, v)}, n, tangent);
    // Only the first three corners decide the winding; if they were collinear the cross product
    // would be zero and give no direction.
    const Vec3 winding = glm::cross(corners[1] - corners[0], corners[2] - corners[0]);
    const bool flip = glm::dot(winding, n) < 0;
    for (size_t k = 2; k < corners.size(); ++k) {
        const int32_t b = base + static_cast<int32_t>(k - 1), c = base + static_cast<int32_t>(k);
        if (flip)
            mesh.triangles.insert(mesh.triangles.end(), {base, c, b});
        else
            mesh.triangles.insert(mesh.triangles.end(), {base, b, c});
    }
}

MeshInfo Box(const Vec3& center, const Vec3& size) {
    MeshInfo m;
    const Vec3 h = size * 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        for (int sign = -1; sign <= 1; sign += 2) {
            Vec3 n(0);
            n[axis] = float(sign);
            const int a1 = (axis + 1) % 3, a2 = (axis + 2) % 3;
            std::vector<Vec3> corners;
            // Walks the face's perimeter, not its rows, so that the fan in AddFace covers the
            // square. The order is the same for both signs; on one of the two opposite faces
            // AddFace reverses it.
            for (auto [s1, s2] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}) {
                Vec3 c = center;
                c[axis] += sign * h[axis];
                c[a1] += s1 * h[a1];
                c[a2] += s2 * h[a2];
                corners.push_back(c);
            }
            AddFace(m, corners, n);
        }
    }
    m.center = center;
    m.size = size;
    return m;
}

namespace {

// Expects a sphere around the origin whose normals and tangents already have one entry per vertex,
// since it overwrites them by index. The box is that of the ideal sphere: an unsubdivided
// icosahedron reaches only about 0.85 of the radius along each axis.
void FinishSphere(MeshInfo& m, float radius) {
    for (size_t i = 0; i < m.vertices.size(); ++i) {
        const Vec3 n = glm::normalize(m.vertices[i]);
        m.normals[i] = n;
        m.tangents[i] = MeshInfo::CalculateTangent(n);
        const Vec3 t = glm::normalize(glm::vec3(m.tangents[i]));
        m.tangents[i] = {t, 1};
    }
    m.center = Vec3(0);
    m.size = Vec3(2 * radius);
}

}  // namespace

// Each round splits every triangle into four and pushes the new points out to the sphere, going
// from 12 to 42 to 162 vertices. `radius` must be positive, as the uvs divide by it.
MeshInfo IcoSphere(int subdivisions, float radius) {
    const float g = (1.0f + std::sqrt(5.0f)) * 0.5f;
    std::vector<Vec3> pos = {{-1, g, 0},  {1, g, 0},  {-1, -g, 0}, {1, -g, 0}, {0, -1, g},  {0, 1, g},
                             {0, -1, -g}, {0, 1, -g}, {g, 0, -1},  {g, 0, 1},  {-g, 0, -1}, {-g, 0, 1}};
    std::vector<int32_t> tris = {0, 11, 5,  0, 5,  1, 0, 1, 7, 0, 7,  10, 0, 10, 11, 1, 5, 9, 5, 11,
                                 4, 11, 10, 2, 10, 7, 6, 7, 1, 8, 3,  9,  4, 3,  4,  2, 3, 2, 6, 3,
                                 6, 8,  3,  8, 9,  4, 9, 5, 2, 4, 11, 6,  2, 10, 8,  6, 7, 9, 8, 1};
    for (Vec3& p : pos) p = glm::normalize(p) * radius;
    for (int s = 0; s < subdivisions; ++s) {
        // Maps an edge to its midpoint's index, for one round only: the next round has new,
        // shorter edges.
        std::map<std::pair<int32_t, int32_t>, int32_t> mid;
        auto midpoint = [&](int32_t a, int32_t b) {
            // Two neighbours run along their common edge in opposite directions; ordering the ends
            // gives both the same key, hence one shared vertex and no crack.
            const auto key = std::minmax(a, b);
            auto it = mid.find(key);
            if (it != mid.end()) return it->second;
            pos.push_back(glm::normalize(pos[a] + pos[b]) * radius);
            const auto idx = static_cast<int32_t>(pos.size() - 1);
            mid.emplace(key, idx);
            return idx;
        };
        std::vector<int32_t> next;
        next.reserve(tris.size() * 4);
        for (size_t t = 0; t < tris.size(); t += 3) {
            const int32_t a = tris[t], b = tris[t + 1], c = tris[t + 2];
            const int32_t ab = midpoint(a, b), bc = midpoint(b, c), ca = midpoint(c, a);
            // Three corner triangles and the middle one, each wound like its parent, so one test
            // after the loop still speaks for all of them.
            next.insert(next.end(), {a, ab, ca, b, bc, ab, c, ca, bc, ab, bc, ca});
        }
        tris.swap(next);
    }
    MeshInfo m;
    // The uvs project the sphere flat along z, so points mirrored in z share a uv. The normal and
    // tangent are placeholders for FinishSphere to replace.
    for (const Vec3& p : pos) m.Add(p, {p.x / (2 * radius) + 0.5f, p.y / (2 * radius) + 0.5f}, {0, 1, 0}, {1, 0, 0, 1});
    // The table above winds counter-clockwise seen from outside; flip to
    // the outward cross(b - a, c - a) convention if needed.
    const Vec3 a = pos[tris[0]], b = pos[tris[1]], c = pos[tris[2]];
    if (glm::dot(glm::cross(b - a, c - a), a + b + c) < 0)
        for (size_t t = 0; t < tris.size(); t += 3) std::swap(tris[t + 1], tris[t + 2]);
    m.triangles = std::move(tris);
    FinishSphere(m, radius);
    return m;
}

// Vertex 0 is the north pole, then come rings - 1 rows of slices + 1 vertices, then the south
// pole. With 8 slices and 4 rings that is 1 + 3 * 9 + 1 = 29 vertices and 48 triangles. Needs at
// least 3 slices and 2 rings; with fewer rings there is no row for the poles to join.
MeshInfo LatLongSphere(int slices, int rings, float radius) {
    MeshInfo m;
    const double pi = std::numbers::pi;
    m.Add({0, radius, 0}, {0.5f, 1}, {0, 1, 0}, {1, 0, 0, 1});
    for (int r = 1; r < rings; ++r) {
        const double theta = pi * r / rings;
        for (int s = 0; s <= slices; ++s) {  // the last column repeats the first with u = 1
            // The modulo makes the seam column's positions exactly equal to the first column's;
            // the sine and cosine of a full turn would differ slightly from those of 0.
            const double phi = 2 * pi * (s % slices) / slices;
            const Vec3 p(float(radius * std::sin(theta) * std::cos(phi)), float(radius * std::cos(theta)),
                         float(radius * std::sin(theta) * std::sin(phi)));
            m.Add(p, {float(s) / slices, 1 - float(r) / rings}, {0, 1, 0}, {1, 0, 0, 1});
        }
    }
    const auto south = static_cast<int32_t>(m.vertices.size());
    m.Add({0, -radius, 0}, {0.5f, 0}, {0, -1, 0}, {1, 0, 0, 1});
    const int row = slices + 1;
    // `r` counts from 1, as the poles are not rows; `s` may equal `slices`, which picks the seam
    // column.
    auto at = [&](int r, int s) { return 1 + (r - 1) * row + s; };
    std::vector<int32_t>& t = m.triangles;
    for (int s = 0; s < slices; ++s) t.insert(t.end(), {0, at(1, s + 1), at(1, s)});
    for (int r = 1; r + 1 < rings; ++r)
        for (int s = 0; s < slices; ++s)
            t.insert(t.end(), {at(r, s), at(r, s + 1), at(r + 1, s), at(r, s + 1), at(r + 1, s + 1), at(r + 1, s)});
    for (int s = 0; s < slices; ++s) t.insert(t.end(), {south, at(rings - 1, s), at(rings - 1, s + 1)});
    const Vec3 a = m.vertices[t[0]], b = m.vertices[t[1]], c = m.vertices[t[2]];
    if (glm::dot(glm::cross(b - a, c - a), a + b + c) < 0)
        for (size_t k = 0; k < t.size(); k += 3) std::swap(t[k + 1], t[k + 2]);
    FinishSphere(m, radius);
    return m;
}

// The polygon must not repeat a point in succession, as a wall of zero length has no normal. A
// clockwise polygon would turn the walls inwards but not the top and bottom, whose directions are
// fixed.
MeshInfo Prism(const std::vector<Vec2>& polygon, const std::vector<std::vector<int>>& faces, float height) {
    MeshInfo m;
    auto at = [&](int i, float y) { return Vec3(polygon[i].x, y, polygon[i].y); };
    const int n = static_cast<int>(polygon.size());
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        const Vec3 a = at(i, 0), b = at(j, 0);
        // Counter-clockwise in (x, z) (x right, z up on paper): the outside
        // of each edge is up x dir.
        const Vec3 dir = b - a;
        // For the edge (0, 0) to (1, 0), up x dir is (0, 0, -1): away from the interior, which
        // lies towards +z.
        const Vec3 outward = glm::normalize(glm::cross(Vec3(0, 1, 0), dir));
        AddFace(m, {a, b, at(j, height), at(i, height)}, outward);
    }
    for (const auto& face : faces) {
        std::vector<Vec3> top, bottom;
        for (int i : face) top.push_back(at(i, height)), bottom.push_back(at(i, 0));
        AddFace(m, top, {0, 1, 0});
        AddFace(m, bottom, {0, -1, 0});
    }
    Vec3 lo = m.vertices[0], hi = lo;
    for (const Vec3& p : m.vertices) lo = glm::min(lo, p), hi = glm::max(hi, p);
    m.center = (lo + hi) * 0.5f;
    m.size = hi - lo;
    return m;
}

// Points such as (1, 0), (2, 0) and (3, 1) lie in the middle of straight sides on purpose: the
// pieces in `faces` have corners there, and the walls must break at the same places for edges to
// match one to one.
MeshInfo UPrism() {
    const std::vector<Vec2> poly = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 3},
                                    {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}, {0, 1}};
    const std::vector<std::vector<int>> faces = {
        {0, 1, 8, 11}, {1, 2, 7, 8}, {2, 3, 4, 7}, {11, 8, 9, 10}, {7, 4, 5, 6}};
    return Prism(poly, faces, 1);
}

// Each segment adds four separate quads: outer wall, inner wall, top and bottom. Needs at least 3
// segments and 0 < innerRadius < outerRadius; at an inner radius of 0 the top and bottom quads
// would start with two equal corners and have no measurable winding.
MeshInfo Tube(float outerRadius, float innerRadius, float height, int segments) {
    MeshInfo m;
    const double pi = std::numbers::pi;
    auto ring = [&](int i, float r, float y) {
        const double a = 2 * pi * (i % segments) / segments;
        return Vec3(float(r * std::cos(a)), y, float(r * std::sin(a)));
    };
    for (int i = 0; i < segments; ++i) {
        // The sum of two unit directions points along their bisector, which is the normal of the
        // flat facet between them. With 4 segments the first gives (1, 0, 1), normalized to about
        // (0.71, 0, 0.71).
        const Vec3 mid = ring(i, 1, 0) + ring(i + 1, 1, 0);
        const Vec3 radial = glm::normalize(Vec3(mid.x, 0, mid.z));
        AddFace(m,
                {ring(i, outerRadius, 0), ring(i + 1, outerRadius, 0), ring(i + 1, outerRadius, height),
                 ring(i, outerRadius, height)},
                radial);
        AddFace(m,
                {ring(i, innerRadius, 0), ring(i + 1, innerRadius, 0), ring(i + 1, innerRadius, height),
                 ring(i, innerRadius, height)},
                -radial);
        AddFace(m,
                {ring(i, innerRadius, height), ring(i + 1, innerRadius, height), ring(i + 1, outerRadius, height),
                 ring(i, outerRadius, height)},
                {0, 1, 0});
        AddFace(m,
                {ring(i, innerRadius, 0), ring(i + 1, innerRadius, 0), ring(i + 1, outerRadius, 0),
                 ring(i, outerRadius, 0)},
                {0, -1, 0});
    }
    m.center = {0, height * 0.5f, 0};
    // The box of the round cylinder; with 6 segments, say, the corners reach only 0.87 of the
    // outer radius in z.
    m.size = {2 * outerRadius, height, 2 * outerRadius};
    return m;
}

// Displaces a unit sphere along its radii and scales last, so `radius` does not change the shape.
// A seed repeats its shape within one build, but the order of the draws inside Vec3(...) and the
// distribution's method are up to the toolchain.
MeshInfo Blob(int subdivisions, float radius, uint32_t seed) {
    MeshInfo m = IcoSphere(subdivisions, 1);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> u(-1, 1);
    struct Wave {
        Vec3 dir;
        float frequency, phase, amplitude;
    };
    // Amplitudes fall as 0.12 / (k + 1) and sum to 0.274, so the factor `r` below stays between
    // 0.726 and 1.274. Being positive, it cannot fold the surface through itself; larger
    // amplitudes must keep the sum below 1.
    std::vector<Wave> waves;
    for (int k = 0; k < 5; ++k)
        waves.push_back({glm::normalize(Vec3(u(rng), u(rng), u(rng)) + Vec3(1e-3f)), 2.0f + 1.5f * float(k),
                         3.0f * u(rng), 0.12f / float(k + 1)});
    for (Vec3& v : m.vertices) {
        float r = 1;
        for (const Wave& w : waves) r += w.amplitude * std::sin(w.frequency * glm::dot(v, w.dir) + w.phase);
        v *= radius * r;
    }
    // The radial normals no longer fit the displaced surface, and only attributes that are missing
    // get filled, so both arrays are emptied first.
    m.normals.clear();
    m.tangents.clear();
    m.FillMissingAttributes();  // normals from the faces, tangents from them
    Vec3 lo = m.vertices[0], hi = lo;
    for (const Vec3& p : m.vertices) lo = glm::min(lo, p), hi = glm::max(hi, p);
    m.center = (lo + hi) * 0.5f;
    m.size = hi - lo;
    return m;
}

// A grid of (segments + 1) x (sides + 1) vertices, whose extra ring and column repeat positions
// exactly but carry uvs of 1. Keep 0 < minorRadius < majorRadius, or the tube runs through itself
// at the axis.
MeshInfo Torus(float majorRadius, float minorRadius, int segments, int sides) {
    MeshInfo m;
    const double pi = std::numbers::pi;
    for (int i = 0; i <= segments; ++i) {  // the last ring repeats the first with u = 1
        const double a = 2 * pi * (i % segments) / segments;
        const Vec3 dir(float(std::cos(a)), 0, float(std::sin(a)));
        for (int j = 0; j <= sides; ++j) {
            const double b = 2 * pi * (j % sides) / sides;
            const Vec3 n = dir * float(std::cos(b)) + Vec3(0, float(std::sin(b)), 0);
            const Vec3 p = dir * majorRadius + n * minorRadius;
            const Vec3 t(-dir.z, 0, dir.x);  // along the ring
            m.Add(p, {float(i) / segments, float(j) / sides}, n, {t, 1});
        }
    }
    const int row = sides + 1;
    for (int i = 0; i < segments; ++i) {
        for (int j = 0; j < sides; ++j) {
            // `b` is the next vertex around the tube, `c` the next along the ring. With 3 sides a
            // row is 4 long, so i = 1, j = 2 gives a = 6, b = 7, c = 10, d = 11.
            const int32_t a = i * row + j, b = a + 1, c = a + row, d = c + 1;
            m.triangles.insert(m.triangles.end(), {a, b, c, b, d, c});
        }
    }
    // Wind outwards: cross(b - a, c - a) along the normal.
    const auto& t = m.triangles;
    const Vec3 e = glm::cross(m.vertices[t[1]] - m.vertices[t[0]], m.vertices[t[2]] - m.vertices[t[0]]);
    if (glm::dot(e, m.normals[t[0]]) < 0)
        for (size_t k = 0; k < m.triangles.size(); k += 3) std::swap(m.triangles[k + 1], m.triangles[k + 2]);
    m.center = Vec3(0);
    m.size = {2 * (majorRadius + minorRadius), 2 * minorRadius, 2 * (majorRadius + minorRadius)};
    return m;
}

}  // namespace SplitMesh::Primitives
