// Ray-shape tests and the triangle hierarchy, without a World.
#include <gtest/gtest.h>

#include <random>

#include "engine/physics/geometry.h"

namespace engine {
namespace {

// Checks the ray functions against tables of hand-worked cases, then the triangle hierarchy
// against a plain loop over the same triangles, and ends with bounds. For boxes, spheres and
// capsules, a table row goes through the ray function into a local ShapeHit, and ExpectHit
// compares that with the row. The random hierarchy test takes RayTriangle as its reference, so its
// result means something only while the triangle test before it holds. Tests share no data beyond
// the tolerance.
constexpr float kEps = 1e-4f;

// One table row. Rows with hit false leave t and normal at zero, because ExpectHit returns before
// reading them.
struct ShapeCase {
    const char* name;
    Vec3 origin, dir;
    float tMax;
    bool hit;
    float t;
    Vec3 normal;
};

// A failed ASSERT here leaves only this helper, so the caller's loop still runs the remaining
// rows; the trace names the row that failed. On an expected miss h is never read, so the ray
// function need not have written it.
void ExpectHit(const ShapeCase& c, bool got, const ShapeHit& h) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(got, c.hit);
    if (!c.hit) return;
    EXPECT_NEAR(h.t, c.t, kEps);
    // One length covers all three components and the sign: a flipped unit normal gives 2.
    EXPECT_NEAR(glm::length(h.normal - c.normal), 0, kEps);
}

TEST(RayShapes, BoxFromOutsideOnly) {
    // Box at (1, 0, 0), half size (0.5, 1, 2).
    const Vec3 center{1, 0, 0}, half{0.5f, 1, 2};
    // The box spans x 0.5 to 1.5, y -1 to 1 and z -2 to 2. The diagonal ray drops 2 units from y =
    // 3 while moving 1 along z, so t = sqrt(4 + 1). The grazing ray has dir.x = 0 and starts
    // exactly on the plane x = 1.5, where a slab test would compute 0 / 0; it must still count as
    // a hit.
    const ShapeCase cases[] = {
        {"front face", {1, 0, -10}, {0, 0, 1}, kInfinity, true, 8, {0, 0, -1}},
        {"side face", {-4, 0.5f, 1}, {1, 0, 0}, kInfinity, true, 4.5f, {-1, 0, 0}},
        {"top, diagonal", {1, 3, 0}, glm::normalize(Vec3{0, -1, 0.5f}), kInfinity, true, std::sqrt(5.0f), {0, 1, 0}},
        {"passes beside", {3, 0, -10}, {0, 0, 1}, kInfinity, false, 0, {}},
        {"points away", {1, 0, -10}, {0, 0, -1}, kInfinity, false, 0, {}},
        {"too short", {1, 0, -10}, {0, 0, 1}, 7.9f, false, 0, {}},
        {"exactly long enough", {1, 0, -10}, {0, 0, 1}, 8, true, 8, {0, 0, -1}},
        {"starts inside", {1, 0, 0}, {0, 0, 1}, kInfinity, false, 0, {}},
        {"starts on face heading in", {1, 0, -2}, {0, 0, 1}, kInfinity, true, 0, {0, 0, -1}},
        {"starts on face heading out", {1, 0, -2}, {0, 0, -1}, kInfinity, false, 0, {}},
        {"grazes an edge plane", {1.5f, 0, -10}, {0, 0, 1}, kInfinity, true, 8, {0, 0, -1}},
    };
    for (const auto& c : cases) {
        ShapeHit h;
        // h is bound by reference, so ExpectHit sees what the ray function wrote whatever order
        // the arguments are evaluated in.
        ExpectHit(c, RayBox(c.origin, c.dir, center, half, c.tMax, &h), h);
    }
}

TEST(RayShapes, SphereFromOutsideOnly) {
    const Vec3 center{0, 2, 0};
    // Off centre by 0.6 on a unit sphere, the half chord is sqrt(1 - 0.36) = 0.8, so the ray
    // enters at z = -0.8 after 4.2 units.
    const ShapeCase cases[] = {
        {"head on", {0, 2, -5}, {0, 0, 1}, kInfinity, true, 4, {0, 0, -1}},
        {"from above", {0, 10, 0}, {0, -1, 0}, kInfinity, true, 7, {0, 1, 0}},
        {"off centre", {0.6f, 2, -5}, {0, 0, 1}, kInfinity, true, 5 - 0.8f, {0.6f, 0, -0.8f}},
        {"misses", {1.01f, 2, -5}, {0, 0, 1}, kInfinity, false, 0, {}},
        {"behind the origin", {0, 2, 5}, {0, 0, 1}, kInfinity, false, 0, {}},
        {"starts inside", {0, 2.5f, 0}, {0, 0, 1}, kInfinity, false, 0, {}},
        {"too short", {0, 2, -5}, {0, 0, 1}, 3.99f, false, 0, {}},
    };
    for (const auto& c : cases) {
        ShapeHit h;
        ExpectHit(c, RaySphere(c.origin, c.dir, center, 1, c.tMax, &h), h);
    }
}

TEST(RayShapes, CapsuleSidesCapsAndInside) {
    // Along Y from (0, -1, 0) to (0, 1, 0), radius 0.5: 3 units tall in all.
    const Vec3 p0{0, -1, 0}, p1{0, 1, 0};
    // At y = 1.3 the ray is 0.3 above the cap centre, so it enters at x = -sqrt(0.25 - 0.09) =
    // -0.4, and the normal is (-0.4, 0.3) / 0.5. The caps end at y = 1.5, hence the miss at 1.51.
    const ShapeCase cases[] = {
        {"side", {-5, 0.5f, 0}, {1, 0, 0}, kInfinity, true, 4.5f, {-1, 0, 0}},
        {"top cap along the axis", {0, 5, 0}, {0, -1, 0}, kInfinity, true, 3.5f, {0, 1, 0}},
        {"bottom cap along the axis", {0, -5, 0}, {0, 1, 0}, kInfinity, true, 3.5f, {0, -1, 0}},
        {"cap, beside the cylinder end", {-5, 1.3f, 0}, {1, 0, 0}, kInfinity, true, 5 - 0.4f, {-0.8f, 0.6f, 0}},
        {"above the cap", {-5, 1.51f, 0}, {1, 0, 0}, kInfinity, false, 0, {}},
        {"starts inside the cylinder", {0, 0, 0}, {1, 0, 0}, kInfinity, false, 0, {}},
        {"starts inside a cap", {0, 1.3f, 0}, {0, 1, 0}, kInfinity, false, 0, {}},
        {"parallel to the axis, beside it", {0.6f, 5, 0}, {0, -1, 0}, kInfinity, false, 0, {}},
    };
    for (const auto& c : cases) {
        ShapeHit h;
        ExpectHit(c, RayCapsule(c.origin, c.dir, p0, p1, 0.5f, c.tMax, &h), h);
    }
    ShapeHit h;
    // With equal end points the axis has no direction to normalise or divide by. The sphere at z =
    // 0 is entered at -0.5, 4.5 from the start.
    ASSERT_TRUE(RayCapsule({0, -1, -5}, {0, 0, 1}, p0, p0, 0.5f, kInfinity, &h)) << "a zero segment is a sphere";
    EXPECT_NEAR(h.t, 4.5f, kEps);
}

TEST(RayShapes, TriangleWindingDecidesFrontWhenCulling) {
    // Clockwise seen from -Z: faces the default camera, outward normal -Z.
    const Vec3 a{0, 0, 0}, b{0, 1, 0}, c{1, 0, 0};
    float t = 0, u = 0, v = 0;
    EXPECT_TRUE(RayTriangle({0.25f, 0.25f, -1}, {0, 0, 1}, a, b, c, kInfinity, true, &t, &u, &v));
    EXPECT_NEAR(t, 1, kEps);
    EXPECT_NEAR(u, 0.25f, kEps);  // weight of b (y)
    EXPECT_NEAR(v, 0.25f, kEps);  // weight of c (x)
    // The ray now comes from +Z. The outputs u and v may be left out.
    EXPECT_FALSE(RayTriangle({0.25f, 0.25f, 1}, {0, 0, -1}, a, b, c, kInfinity, true, &t)) << "back face culled";
    EXPECT_TRUE(RayTriangle({0.25f, 0.25f, 1}, {0, 0, -1}, a, b, c, kInfinity, false, &t));
    // The weights would be 0.75 + 0.75 = 1.5, past the edge between b and c.
    EXPECT_FALSE(RayTriangle({0.75f, 0.75f, -1}, {0, 0, 1}, a, b, c, kInfinity, false, &t)) << "outside";
    EXPECT_FALSE(RayTriangle({0.25f, 0.25f, -1}, {0, 1, 0}, a, b, c, kInfinity, false, &t)) << "parallel";
}

// Random triangle soup: the hierarchy must find exactly what testing every
// triangle finds.
TEST(TriangleBVH, AgreesWithBruteForce) {
    // A fixed seed repeats the same draws on every run, so a reported ray number can be
    // reproduced.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-10, 10), off(-1, 1);
    std::vector<Vec3> verts;
    std::vector<int> tris;
    for (int i = 0; i < 3000; ++i) {
        const Vec3 c{pos(rng), pos(rng), pos(rng)};
        for (int k = 0; k < 3; ++k) {
            verts.push_back(c + Vec3{off(rng), off(rng), off(rng)});
            // Corners are not shared: entry n of tris is n itself, so triangle i owns verts 3i to
            // 3i + 2. The plain loop below relies on this.
            tris.push_back(static_cast<int>(verts.size()) - 1);
        }
    }
    TriangleBVH bvh(verts, tris);
    ASSERT_EQ(bvh.triangleCount(), 3000);
    for (int r = 0; r < 400; ++r) {
        // Origins reach 20 on each axis, twice the range of the triangle centres, so rays start
        // both inside and outside the soup.
        const Vec3 o{pos(rng) * 2, pos(rng) * 2, pos(rng) * 2};
        const Vec3 d = glm::normalize(Vec3{pos(rng), pos(rng), pos(rng)} - o * 0.3f);
        const float tMax = r % 2 ? kInfinity : 15.0f;
        for (bool cull : {false, true}) {
            float best = tMax;
            int bestTri = -1;
            for (int i = 0; i < 3000; ++i) {
                float t;
                // The best distance so far is also the limit, so it shrinks as hits are found. The
                // first hit is taken even when it equals tMax; after that a tie keeps the lower
                // index.
                if (RayTriangle(o, d, verts[3 * i], verts[3 * i + 1], verts[3 * i + 2], best, cull, &t) &&
                    (bestTri < 0 || t < best)) {
                    best = t;
                    bestTri = i;
                }
            }
            TriangleBVH::Hit h;
            const bool got = bvh.Raycast(o, d, tMax, cull, &h);
            ASSERT_EQ(got, bestTri >= 0) << "ray " << r;
            if (got) {
                EXPECT_NEAR(h.t, best, 1e-4f) << "ray " << r;
                EXPECT_EQ(h.triangle, bestTri) << "ray " << r;
            }
        }
    }
}

TEST(TriangleBVH, SkipsBadTrianglesAndKeepsSourceIndices) {
    const std::vector<Vec3> verts{{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 5}, {0, 1, 5}, {1, 0, 5}};
    // Triangle 0 has an index out of range, triangle 1 a negative one; two stray entries trail.
    const std::vector<int> tris{0, 1, 9, -1, 1, 2, 3, 4, 5, 0, 1};
    TriangleBVH bvh(verts, tris);
    // The 11 entries make three whole triangles, one kept and two skipped; the two stray entries
    // count as neither.
    EXPECT_EQ(bvh.triangleCount(), 1);
    EXPECT_EQ(bvh.skippedTriangles(), 2);
    TriangleBVH::Hit h;
    ASSERT_TRUE(bvh.Raycast({0.2f, 0.2f, -1}, {0, 0, 1}, kInfinity, true, &h));
    // The index refers to the source list, not to the kept triangles, where this one would be
    // number 0.
    EXPECT_EQ(h.triangle, 2);
    EXPECT_NEAR(h.t, 6, kEps);
    EXPECT_FALSE(TriangleBVH({}, {}).Raycast({0, 0, 0}, {0, 0, 1}, kInfinity, false, &h));
}

TEST(Bounds, EncapsulateContainsAndRay) {
    // The arguments are centre and size, so the box starts as -1 to 1. Adding x = 3 moves only
    // max.x.
    Bounds b({0, 0, 0}, {2, 2, 2});
    b.Encapsulate(Vec3{3, 0, 0});
    EXPECT_EQ(b.min(), Vec3(-1, -1, -1));
    EXPECT_EQ(b.max(), Vec3(3, 1, 1));
    EXPECT_TRUE(b.Contains({3, 1, 1}));
    EXPECT_FALSE(b.Contains({3.01f, 0, 0}));
    float d = -1;
    // The direction has length 2, yet the result is 4 world units from x = -5 to -1, not 2
    // multiples of the direction.
    EXPECT_TRUE(b.IntersectRay(Ray({-5, 0, 0}, {2, 0, 0}), &d));
    EXPECT_NEAR(d, 4, kEps);
    EXPECT_TRUE(b.IntersectRay(Ray({0, 0, 0}, {0, 0, 1}), &d));
    EXPECT_EQ(d, 0) << "inside: distance 0";
    EXPECT_FALSE(b.IntersectRay(Ray({0, 5, 0}, {0, 1, 0})));
}

}  // namespace
}  // namespace engine
