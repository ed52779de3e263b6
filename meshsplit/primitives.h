// Closed test and demo meshes, wound so that cross(b - a, c - a) points out
// of the solid, with normals, tangents and uvs. Hard edges (box, prism walls)
// have one vertex per face, as a renderer wants them.
#pragma once

#include <vector>

#include "meshsplit/mesh_info.h"

namespace SplitMesh::Primitives {

// An axis-aligned box: 24 vertices, 12 triangles.
MeshInfo Box(const Vec3& center, const Vec3& size);
// A sphere from a subdivided icosahedron: 20 * 4^subdivisions triangles,
// shared vertices, radial normals.
MeshInfo IcoSphere(int subdivisions, float radius = 1);
// A latitude-longitude sphere: 2 * slices * (rings - 1) triangles, one
// vertex per pole, a uv seam.
MeshInfo LatLongSphere(int slices, int rings, float radius = 1);
// A polygon in (x, z), counter-clockwise with x to the right and z up, extruded from y = 0 to
// `height`; `faces` splits it into convex pieces (index lists into the
// polygon) for the top and bottom.
MeshInfo Prism(const std::vector<Vec2>& polygon, const std::vector<std::vector<int>>& faces, float height);
// A U-shaped prism: 3 x 3 across, arms 1 wide, a notch 1 wide and 2 deep, 1 high.
MeshInfo UPrism();
// A tube along y: an annulus between two radii, `segments` around.
MeshInfo Tube(float outerRadius, float innerRadius, float height, int segments);
// A torus around the y axis: `segments` around the ring, `sides` around the
// tube, smooth normals, uvs over [0, 1]^2 with a seam column and row.
MeshInfo Torus(float majorRadius, float minorRadius, int segments, int sides);
// A lumpy sphere: an icosphere of `subdivisions` whose radius varies with a
// few seeded waves (between about 0.75 and 1.25 of `radius`), normals from
// its faces.
MeshInfo Blob(int subdivisions, float radius, uint32_t seed);
// An open grid of (cells + 1)^2 vertices over [0, extent]^2 in x and z with
// height y = f(x, z), 2 * cells^2 triangles, facing up.
template <class F>
MeshInfo HeightField(int cells, float extent, F&& height);

// Adds a convex planar polygon wound to face `outward`; one vertex per corner.
void AddFace(MeshInfo& mesh, const std::vector<Vec3>& corners, const Vec3& outward);

template <class F>
MeshInfo HeightField(int cells, float extent, F&& height) {
    MeshInfo m;
    const float step = extent / static_cast<float>(cells);
    for (int z = 0; z <= cells; ++z) {
        for (int x = 0; x <= cells; ++x) {
            const float px = x * step, pz = z * step;
            m.Add({px, height(px, pz), pz}, {px / extent, pz / extent}, {0, 1, 0}, {1, 0, 0, 1});
        }
    }
    const int row = cells + 1;
    m.triangles.reserve(size_t(cells) * cells * 6);
    for (int z = 0; z < cells; ++z) {
        for (int x = 0; x < cells; ++x) {
            const int a = z * row + x, b = a + 1, c = a + row, d = c + 1;
            // Facing +y: cross(b - a, c - a) with these corners points up.
            m.triangles.insert(m.triangles.end(), {a, c, b, b, c, d});
        }
    }
    m.normals.clear();
    m.tangents.clear();
    m.FillMissingAttributes();  // normals from the faces
    Vec3 lo = m.vertices[0], hi = lo;
    for (const Vec3& p : m.vertices) lo = glm::min(lo, p), hi = glm::max(hi, p);
    m.center = (lo + hi) * 0.5f;
    m.size = hi - lo;
    return m;
}

}  // namespace SplitMesh::Primitives
