// MeshInfo operations, and the linear-time weld against the pairwise form.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "meshsplit/mesh_info.h"
#include "meshsplit/primitives.h"

namespace SplitMesh {
namespace {

// The weld exactly as first defined: pairwise, rewriting the triangle list
// per merge. Quadratic; the reference for CombineVertices.
void CombineVerticesPairwise(MeshInfo& m, float range) {
    // Squared once here, because IsWeldDuplicate is handed the squared range.
    const float r2 = range * range;
    for (size_t i = 0; i < m.vertices.size(); ++i) {
        // Vertex i stays where it is and absorbs later ones, so closeness does not pass along a
        // chain. With matching attributes at 0, 0.8 and 1.6 ranges, the second joins the first,
        // but the third is then measured against the first and stays. After a merge j is not
        // advanced, because the erase has moved the next vertex into its place.
        for (size_t j = i + 1; j < m.vertices.size();) {
            if (!IsWeldDuplicate(m, i, j, r2)) {
                ++j;
                continue;
            }
            // Entries naming j now name i, and entries above j drop by one to follow the erase.
            // With i = 0 and j = 2, {0, 1, 3, 2} becomes {0, 1, 2, 0}. As i is below j, an entry
            // just redirected is not lowered as well.
            for (int32_t& e : m.triangles) {
                if (e == static_cast<int32_t>(j)) e = static_cast<int32_t>(i);
                if (e > static_cast<int32_t>(j)) --e;
            }
            // The four arrays are parallel, so the same position must leave each of them or later
            // vertices would take on their neighbours' attributes.
            m.vertices.erase(m.vertices.begin() + j);
            m.normals.erase(m.normals.begin() + j);
            m.tangents.erase(m.tangents.begin() + j);
            m.uvs.erase(m.uvs.begin() + j);
        }
    }
}

// Compares bytes rather than values: a NaN never equals itself, and 0 equals -0, so == would
// reject identical NaN positions and let a changed sign of zero through. Both meshes need
// attribute arrays as long as their vertices. A failed ASSERT leaves only this helper, and the
// calling test carries on.
void ExpectSameBits(const MeshInfo& a, const MeshInfo& b) {
    ASSERT_EQ(a.vertices.size(), b.vertices.size());
    ASSERT_EQ(a.triangles, b.triangles);
    for (size_t i = 0; i < a.vertices.size(); ++i) {
        ASSERT_EQ(0, std::memcmp(&a.vertices[i], &b.vertices[i], sizeof(Vec3))) << i;
        ASSERT_EQ(0, std::memcmp(&a.uvs[i], &b.uvs[i], sizeof(Vec2))) << i;
        ASSERT_EQ(0, std::memcmp(&a.normals[i], &b.normals[i], sizeof(Vec3))) << i;
        ASSERT_EQ(0, std::memcmp(&a.tangents[i], &b.tangents[i], sizeof(Vec4))) << i;
    }
}

MeshInfo Point(const Vec3& p, const Vec2& uv = {0, 0}, const Vec3& n = {0, 1, 0}) {
    MeshInfo m;
    m.Add(p, uv, n, {1, 0, 0, 1});
    return m;
}

TEST(MeshInfo, ReverseFlipsWindingNormalsAndTangentSign) {
    MeshInfo empty;
    empty.Reverse();
    EXPECT_TRUE(empty.vertices.empty());

    MeshInfo m;
    m.Add({0, 0, 0}, {0, 0}, {0, 0, 1}, {1, 0, 0, 1});
    m.Add({1, 0, 0}, {1, 0}, {0, 0, 1}, {1, 0, 0, -1});
    m.Add({0, 1, 0}, {0, 1}, {0, 0, 1}, {1, 0, 0, 1});
    m.triangles = {0, 1, 2, 7};  // a trailing entry stays as it is
    m.Reverse();
    EXPECT_EQ(m.triangles, (std::vector<int32_t>{0, 2, 1, 7}));
    EXPECT_EQ(m.normals[0], Vec3(0, 0, -1));
    // Both tangents must end with w at -1, though the first began at 1 and the second at -1.
    EXPECT_EQ(m.tangents[0], Vec4(1, 0, 0, -1));
    EXPECT_EQ(m.tangents[1], Vec4(1, 0, 0, -1));
}

TEST(MeshInfo, CombineVerticesMergesOnlyTrueDuplicates) {
    // Three coincident vertices collapse into the first; indices after them shift by two.
    MeshInfo m;
    for (int k = 0; k < 3; ++k) m.Add({1, 2, 3}, {0.5f, 0.5f}, {0, 1, 0}, {1, 0, 0, 1});
    m.Add({5, 0, 0}, {0, 0}, {0, 1, 0}, {1, 0, 0, 1});
    m.Add({1, 2, 3}, {0.9f, 0.5f}, {0, 1, 0}, {1, 0, 0, 1});  // a seam: uv differs
    m.Add({1, 2, 3}, {0.5f, 0.5f}, {1, 0, 0}, {1, 0, 0, 1});  // a hard edge: normal differs
    m.triangles = {0, 1, 3, 2, 4, 5};
    // Copied before the weld below, to show that a range of zero merges nothing, not even exact
    // duplicates.
    MeshInfo zero = m;
    zero.CombineVertices(0);
    ExpectSameBits(zero, m);

    m.CombineVertices(0.001f);
    ASSERT_EQ(m.vertices.size(), 4u);
    // Old vertices 0, 1 and 2 become 0, while 3, 4 and 5 become 1, 2 and 3. The first triangle now
    // names vertex 0 twice and is still kept: the weld does not drop collapsed triangles.
    EXPECT_EQ(m.triangles, (std::vector<int32_t>{0, 0, 1, 0, 2, 3}));
}

TEST(MeshInfo, LinearWeldMatchesPairwiseBitForBit) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(0, 1);
    for (int round = 0; round < 20; ++round) {
        MeshInfo m;
        // Rounds 0, 4, 8, 12 and 16 use the wider range.
        const float range = round % 4 == 0 ? 0.05f : 0.01f;
        const int n = 300 + round * 20;
        // Clusters of near points (some chains longer than the range, so the
        // greedy order matters), attributes that sometimes disagree, and
        // negative, non-finite and out-of-range entries.
        for (int i = 0; i < n; ++i) {
            // Every third vertex is a fresh point; the others sit beside an earlier one, off by at
            // most half the range on each axis. That is at most 0.87 of the range in all, so a
            // vertex is near its parent but may be out of reach of its grandparent. Copies of the
            // infinite or NaN vertex can follow later in the same way.
            Vec3 p = i % 3 == 0 || m.vertices.empty() ? Vec3(unit(rng), unit(rng), unit(rng)) * 0.3f
                                                      : m.vertices[rng() % m.vertices.size()] +
                                                            (Vec3(unit(rng), unit(rng), unit(rng)) - 0.5f) * range;
            if (i == 17) p = Vec3(INFINITY, 0, 0);
            if (i == 18) p = Vec3(NAN, 0, 0);
            const Vec2 uv = unit(rng) < 0.8f ? Vec2(0.25f, 0.5f) : Vec2(unit(rng), unit(rng));
            const Vec3 nrm = unit(rng) < 0.85f ? Vec3(0, 1, 0) : glm::normalize(Vec3(unit(rng), 1, 0));
            m.Add(p, uv, nrm, {unit(rng), 0, 0, 1});
        }
        for (int t = 0; t < n * 2; ++t) m.triangles.push_back(static_cast<int32_t>(rng() % n));
        // These three entries name no vertex. The pairwise form leaves -1 alone but lowers n and n
        // + 5 at every merge, so with n = 300 and ten merges they end as 290 and 295, and the
        // linear weld must do the same.
        m.triangles.insert(m.triangles.end(), {-1, n + 5, n});
        MeshInfo fast = m;
        MeshInfo slow = m;
        fast.CombineVertices(range);
        CombineVerticesPairwise(slow, range);
        ExpectSameBits(fast, slow);
        // Without this, a round in which nothing merged would pass while comparing two untouched
        // copies.
        EXPECT_LT(fast.vertices.size(), m.vertices.size());
    }
}

TEST(MeshInfo, LinearWeldMatchesPairwiseOnHalvesOfASphere) {
    MeshInfo sphere = Primitives::LatLongSphere(24, 12);
    // Seam columns weld when their uvs agree.
    for (Vec2& uv : sphere.uvs) uv = {0, 0};
    MeshInfo fast = sphere, slow = sphere;
    fast.CombineVertices(0.001f);
    CombineVerticesPairwise(slow, 0.001f);
    ExpectSameBits(fast, slow);
    // An exact count, so the two welds cannot agree merely by both merging too much or nothing.
    EXPECT_EQ(fast.vertices.size(), sphere.vertices.size() - 11);
}

TEST(MeshInfo, MapperCubeProjectsAlongTheDominantAxis) {
    MeshInfo m;
    m.center = {0, 0, 0};
    m.size = {2, 2, 2};
    m.Add({-1, -1, 0}, {}, {}, {});
    m.Add({1, -1, 0}, {}, {}, {});
    m.Add({-1, 1, 0}, {}, {}, {});
    MeshInfo few = m;
    few.triangles = {0, 1};
    few.MapperCube({0, 0, 1, 1});
    EXPECT_EQ(few.uvs[1], Vec2(0, 0));  // fewer than 3 entries: left alone

    // Positions are first scaled to 0..1 across the box, then the argument gives an offset (x, y)
    // and a scale (z, w). Vertex 1 is at (1, 0) in the box and maps to (2.5, 0.25); vertex 2 is at
    // (0, 1) and maps to (0.5, 4.25).
    m.triangles = {0, 1, 2};  // faces along z: (q.x, q.y)
    m.MapperCube({0.5f, 0.25f, 2, 4});
    EXPECT_EQ(m.uvs[1], Vec2(0.5f + 2 * 1, 0.25f + 0));
    EXPECT_EQ(m.uvs[2], Vec2(0.5f, 0.25f + 4));

    MeshInfo sideways;  // facing x: (q.z, q.y); facing y: (q.x, q.z)
    sideways.center = {0, 0, 0};
    sideways.size = {2, 2, 2};
    sideways.Add({0, -1, -1}, {}, {}, {});
    sideways.Add({0, -1, 1}, {}, {}, {});
    sideways.Add({0, 1, -1}, {}, {}, {});
    sideways.Add({-1, 0, -1}, {}, {}, {});
    sideways.Add({1, 0, -1}, {}, {}, {});
    sideways.Add({-1, 0, 1}, {}, {}, {});
    // The first triangle lies in the plane x = 0 and the second in y = 0. They share no vertices,
    // so neither projection overwrites the other's uvs.
    sideways.triangles = {0, 1, 2, 3, 4, 5};
    sideways.MapperCube({0, 0, 1, 1});
    EXPECT_EQ(sideways.uvs[1], Vec2(1, 0));
    EXPECT_EQ(sideways.uvs[2], Vec2(0, 1));
    EXPECT_EQ(sideways.uvs[4], Vec2(1, 0));
    EXPECT_EQ(sideways.uvs[5], Vec2(0, 1));
}

TEST(MeshInfo, MapperCubeOnAFlatBoxStaysFinite) {
    MeshInfo m = Point({0, 0, 0});
    m.Add({1, 0, 0}, {}, {0, 1, 0}, {});
    m.Add({0, 0, 1}, {}, {0, 1, 0}, {});
    m.triangles = {0, 2, 1};
    m.center = {0.5f, 0, 0.5f};
    // A plain division by this size would be 0 / 0 in y. The triangle faces y, so its uvs come
    // from x and z, but no NaN may reach them.
    m.size = {1, 0, 1};  // flat in y
    m.MapperCube({0, 0, 1, 1});
    EXPECT_EQ(m.uvs[1], Vec2(1, 0));
    EXPECT_EQ(m.uvs[2], Vec2(0, 1));
    for (const Vec2& uv : m.uvs) EXPECT_TRUE(std::isfinite(uv.x) && std::isfinite(uv.y));
}

TEST(MeshInfo, CalculateTangent) {
    // Each expected tangent is a unit vector at right angles to its normal, with w at 1.
    EXPECT_EQ(MeshInfo::CalculateTangent({0, 1, 0}), Vec4(0, 0, 1, 1));
    EXPECT_EQ(MeshInfo::CalculateTangent({0, 0, 1}), Vec4(0, 1, 0, 1));
    EXPECT_EQ(MeshInfo::CalculateTangent({1, 0, 0}), Vec4(0, 1, 0, 1));
}

TEST(MeshInfo, AddOffsetsIndicesAndMissingAttributesGetDefaults) {
    MeshInfo a = Primitives::Box({0, 0, 0}, {1, 1, 1});
    MeshInfo four;
    for (int k = 0; k < 4; ++k) four.Add({float(k), 0, 0}, {}, {0, 1, 0}, {});
    four.Add(a);
    // The four loose vertices bring no triangles, so entry 0 is the box's first index moved past
    // them. The box has 24 vertices, which makes 28.
    EXPECT_EQ(four.triangles[0], a.triangles[0] + 4);
    EXPECT_EQ(four.vertices.size(), 28u);

    MeshInfo bare;
    bare.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    bare.triangles = {0, 2, 1};
    bare.FillMissingAttributes();
    ASSERT_EQ(bare.uvs.size(), 3u);
    ASSERT_EQ(bare.normals.size(), 3u);
    ASSERT_EQ(bare.tangents.size(), 3u);
    EXPECT_EQ(bare.normals[0], Vec3(0, 1, 0));
    // The same tangent CalculateTangent gives for the normal (0, 1, 0).
    EXPECT_EQ(bare.tangents[0], Vec4(0, 0, 1, 1));
}

}  // namespace
}  // namespace SplitMesh
