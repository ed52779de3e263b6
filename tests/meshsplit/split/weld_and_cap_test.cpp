// What the weld must keep and what the caps must not hold: small features
// and uv seams survive a cut, caps have no zero-area triangles, and a face
// lying in the cutting plane closes exactly one half.
#include <gtest/gtest.h>

#include <random>

#include "meshsplit/plane_cut.h"
#include "meshsplit/primitives.h"
#include "meshsplit/split_checker.h"

namespace SplitMesh {
namespace {

namespace P = Primitives;
using DVec3 = glm::dvec3;

bool Inside(const Vec3& v, const Vec3& center, const Vec3& size) {
    const Vec3 d = glm::abs(v - center) - size * 0.5f;
    return d.x <= 1e-6f && d.y <= 1e-6f && d.z <= 1e-6f;
}

// Twice the area of triangle t of m, and its longest edge squared.
double TwiceArea(const MeshInfo& m, size_t t, double* longest2) {
    const DVec3 a(m.vertices[m.triangles[t]]), b(m.vertices[m.triangles[t + 1]]), c(m.vertices[m.triangles[t + 2]]);
    *longest2 = std::max({glm::dot(b - a, b - a), glm::dot(c - b, c - b), glm::dot(a - c, a - c)});
    return glm::length(glm::cross(b - a, c - a));
}

// Triangles of m whose area is zero for any purpose: collinear or repeated
// corners (the sine of their widest angle below 1e-6).
int ZeroAreaTriangles(const MeshInfo& m) {
    int zero = 0;
    for (size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
        double longest2 = 0;
        if (!(TwiceArea(m, t, &longest2) > 1e-6 * longest2) || longest2 == 0) ++zero;
    }
    return zero;
}

TEST(Weld, ASmallFeatureFarFromTheCutKeepsEveryVertexAndItsVolume) {
    // A 10-unit bar with a 5 mm cube on its top near one end.
    const Vec3 bump{4.5f, 0.5025f, 0.2f}, bumpSize{0.005f, 0.005f, 0.005f};
    MeshInfo bar = P::Box({0, 0, 0}, {10, 1, 1});
    bar.Add(P::Box(bump, bumpSize));
    struct Cut {
        const char* name;
        Vec3 point, normal;
    };
    for (const Cut& c : {Cut{"across the middle", {0, 0, 0}, {1, 0, 0}},
                         Cut{"tilted", {-1, 0.1f, 0}, {1, 0.3f, -0.2f}},
                         Cut{"the far end", {-4.5f, 0, 0}, {-1, 0.05f, 0}}}) {
        SCOPED_TRACE(c.name);
        const CutResult r = CutByPlane(bar, c.point, c.normal);
        ASSERT_EQ(r.status, CutStatus::Split);
        EXPECT_TRUE(Check::CheckCut(bar, c.point, c.normal, r, true));
        const MeshInfo& half = glm::dot(bump - c.point, c.normal) >= 0 ? r.positive : r.negative;
        int vertices = 0;
        for (const Vec3& v : half.vertices) vertices += Inside(v, bump, bumpSize);
        EXPECT_EQ(vertices, 24);  // one per corner and face, as the box has them
        // Its twelve triangles, each of its full area, enclose its volume.
        MeshInfo cube;
        for (size_t t = 0; t + 2 < half.triangles.size(); t += 3) {
            bool all = true;
            for (int k = 0; k < 3; ++k) all = all && Inside(half.vertices[half.triangles[t + k]], bump, bumpSize);
            if (!all) continue;
            for (int k = 0; k < 3; ++k)
                cube.Add(half.vertices[half.triangles[t + k]], {}, {0, 1, 0}, {1, 0, 0, 1});
            const auto base = static_cast<int32_t>(cube.vertices.size()) - 3;
            cube.triangles.insert(cube.triangles.end(), {base, base + 1, base + 2});
        }
        EXPECT_EQ(cube.TriangleCount(), 12u);
        EXPECT_NEAR(Check::Volume(cube), 0.005 * 0.005 * 0.005, 1e-10);  // rounding about the origin
    }
}

TEST(Weld, AUvSeamOnALargeSurfaceStaysOpenWhereItIsCut) {
    // A flat 200 x 200 sheet of 4 x 4 cells whose middle column is a seam:
    // the cells left of it see u = 0.5 there, the cells right of it u = 0.55.
    MeshInfo sheet = P::HeightField(4, 200.0f, [](float, float) { return 0.0f; });
    const int row = 5;
    std::vector<int32_t> rightCopy(sheet.vertices.size(), -1);
    for (int z = 0; z < row; ++z) {
        const int i = z * row + 2;  // x = 100
        sheet.uvs[i].x = 0.5f;
        rightCopy[i] = static_cast<int32_t>(sheet.vertices.size());
        sheet.Add(sheet.vertices[i], {0.55f, sheet.uvs[i].y}, sheet.normals[i], sheet.tangents[i]);
    }
    for (size_t t = 0; t < sheet.triangles.size(); t += 3) {
        float cx = 0;
        for (int k = 0; k < 3; ++k) cx += sheet.vertices[sheet.triangles[t + k]].x / 3;
        if (cx > 100)
            for (int k = 0; k < 3; ++k)
                if (rightCopy[sheet.triangles[t + k]] >= 0) sheet.triangles[t + k] = rightCopy[sheet.triangles[t + k]];
    }
    // A cut across the seam, between rows.
    const CutResult r = CutByPlane(sheet, {0, 0, 130}, {0.1f, 0, 1});
    ASSERT_EQ(r.status, CutStatus::Split);
    for (const MeshInfo* half : {&r.positive, &r.negative}) {
        int left = 0, right = 0, leftCut = 0, rightCut = 0;
        for (size_t i = 0; i < half->vertices.size(); ++i) {
            if (half->vertices[i].x != 100) continue;
            const bool onCut = std::fabs(half->vertices[i].z - (130 - 0.1f * (100 - 0) / 1)) < 0.5f;
            if (std::fabs(half->uvs[i].x - 0.5f) < 1e-4f) ++left, leftCut += onCut;
            if (std::fabs(half->uvs[i].x - 0.55f) < 1e-4f) ++right, rightCut += onCut;
        }
        EXPECT_GT(left, 1);
        EXPECT_EQ(left, right);
        EXPECT_EQ(leftCut, 1);  // the cut point on each side of the seam
        EXPECT_EQ(rightCut, 1);
    }
}

// Seeded cuts of boxes (axis-aligned, so that cut points fall in line along
// every face), prisms and a torus: caps close their halves without a single
// triangle of zero area.
TEST(Cap, SeededCutsGiveCapsWithoutZeroAreaTriangles) {
    struct Shape {
        const char* name;
        MeshInfo mesh;
        bool axisAligned;
    };
    const std::vector<Shape> shapes = {
        {"box", P::Box({0, 0, 0}, {1, 1, 1}), true},
        {"long box", P::Box({3, -1, 2}, {10, 0.5f, 2}), true},
        {"box tilted cuts", P::Box({0, 0, 0}, {1, 2, 0.5f}), false},
        {"u prism", P::UPrism(), true},
        {"u prism tilted cuts", P::UPrism(), false},
        {"hexagonal prism",
         P::Prism({{1, 0}, {0.5f, 0.87f}, {-0.5f, 0.87f}, {-1, 0}, {-0.5f, -0.87f}, {0.5f, -0.87f}}, {{0, 1, 2, 3, 4, 5}},
                  1.5f),
         false},
        {"torus", P::Torus(1, 0.35f, 32, 16), false},
        {"blob", P::Blob(3, 1, 7), false},
    };
    std::mt19937 rng(2201);
    std::uniform_real_distribution<float> u(-1, 1);
    for (const Shape& s : shapes) {
        const int cuts = s.axisAligned ? 1000 : 150;
        int split = 0, zero = 0;
        for (int k = 0; k < cuts; ++k) {
            Vec3 normal(u(rng), u(rng), u(rng));
            if (s.axisAligned) {
                const int axis = static_cast<int>(rng() % 3);
                normal = Vec3(0);
                normal[axis] = u(rng) < 0 ? -1.0f : 1.0f;
            }
            const Vec3 point = s.mesh.center + Vec3(u(rng), u(rng), u(rng)) * s.mesh.size * 0.45f;
            const CutResult r = CutByPlane(s.mesh, point, normal);
            if (r.status != CutStatus::Split) continue;
            ++split;
            const int z = ZeroAreaTriangles(r.negativeCap) + ZeroAreaTriangles(r.positiveCap);
            zero += z;
            if (z) ADD_FAILURE() << s.name << " cut " << k << ": " << z << " zero-area cap triangles";
            ASSERT_TRUE(Check::CheckCut(s.mesh, point, normal, r, true)) << s.name << " cut " << k;
            if (zero > 5) return;  // enough to see the fault
        }
        EXPECT_GT(split, cuts / 2) << s.name;
    }
}

// An L-shaped prism whose inner wall x = 1 (z from 1 to 2, facing +x) lies
// in the cutting plane.
MeshInfo LPrism() {
    return P::Prism({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, {{0, 1, 2, 3}, {0, 3, 4, 5}}, 1);
}

// Triangles of m in the plane, split by which way they face: a doubled sheet
// shows as area facing both ways.
void InPlaneArea(const MeshInfo& m, const DVec3& p, const DVec3& n, double* along, double* against) {
    *along = *against = 0;
    for (size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
        DVec3 v[3];
        bool inPlane = true;
        for (int k = 0; k < 3; ++k) {
            v[k] = DVec3(m.vertices[m.triangles[t + k]]);
            inPlane = inPlane && std::fabs(glm::dot(v[k] - p, n)) < 1e-6;
        }
        if (!inPlane) continue;
        const double a = glm::dot(glm::cross(v[1] - v[0], v[2] - v[0]), n) * 0.5;
        (a >= 0 ? *along : *against) += std::fabs(a);
    }
}

TEST(Cap, AFaceInThePlaneClosesTheHalfItFacesAwayFromAndNoSheetIsDoubled) {
    const MeshInfo l = LPrism();
    struct Row {
        const char* name;
        Vec3 normal;
        bool faceInPositive;  // the wall faces +x: away from the half on x < 1
    };
    for (const Row& row : {Row{"normal +x", {1, 0, 0}, false}, Row{"normal -x", {-1, 0, 0}, true}}) {
        SCOPED_TRACE(row.name);
        const Vec3 point{1, 0.5f, 0.5f};
        const CutResult r = CutByPlane(l, point, row.normal);
        ASSERT_EQ(r.status, CutStatus::Split);
        EXPECT_TRUE(Check::CheckCut(l, point, row.normal, r, true));
        const DVec3 p(point), n(row.normal);
        for (const bool positive : {true, false}) {
            MeshInfo closed = positive ? r.positive : r.negative;
            closed.Add(positive ? r.positiveCap : r.negativeCap);
            double along = 0, against = 0;
            InPlaneArea(closed, p, n, &along, &against);
            // The half on x < 1 is closed at x = 1 over z 0..2 (the wall and
            // the section), the half on x > 1 over z 0..1 (the section).
            const bool column = (row.normal.x > 0) != positive;
            EXPECT_NEAR(along + against, column ? 2.0 : 1.0, 1e-5) << (positive ? "positive" : "negative");
            EXPECT_EQ(std::min(along, against), 0.0) << "a doubled sheet in the " << (positive ? "positive" : "negative")
                                                     << " half";
        }
        // The wall itself, both triangles, went into one half only.
        int walls = 0;
        for (const MeshInfo* half : {&r.positive, &r.negative}) {
            double along = 0, against = 0;
            InPlaneArea(*half, p, n, &along, &against);
            if (along + against > 0) {
                ++walls;
                EXPECT_EQ(half == &r.positive, row.faceInPositive);
                EXPECT_NEAR(along + against, 1.0, 1e-6);
            }
        }
        EXPECT_EQ(walls, 1);
    }
}

}  // namespace
}  // namespace SplitMesh

namespace SplitMesh {
namespace {

TEST(Weld, UnsharedTrianglesShareOneCutPointPerSurfaceEdge) {
    // A sphere as a soup: every triangle has its own three vertices.
    const MeshInfo shared = Primitives::IcoSphere(2);
    MeshInfo soup;
    for (int32_t i : shared.triangles) {
        soup.Add(shared.vertices[i], shared.uvs[i], shared.normals[i], shared.tangents[i]);
        soup.triangles.push_back(static_cast<int32_t>(soup.vertices.size()) - 1);
    }
    soup.center = shared.center;
    soup.size = shared.size;
    const Vec3 point{0.1f, 0.05f, 0}, normal{0.2f, 1, 0.3f};
    const CutResult fromShared = CutByPlane(shared, point, normal);
    const CutResult fromSoup = CutByPlane(soup, point, normal);
    ASSERT_EQ(fromSoup.status, CutStatus::Split);
    EXPECT_TRUE(Check::CheckCut(soup, point, normal, fromSoup, true));
    // The soup's vertices stay as they were; its cut points are as many as
    // the shared mesh's.
    const size_t soupPositive = std::count_if(soup.vertices.begin(), soup.vertices.end(), [&](const Vec3& v) {
        return glm::dot(v - point, glm::normalize(normal)) >= 0;
    });
    const size_t sharedPositive = std::count_if(shared.vertices.begin(), shared.vertices.end(), [&](const Vec3& v) {
        return glm::dot(v - point, glm::normalize(normal)) >= 0;
    });
    EXPECT_EQ(fromSoup.positive.vertices.size() - soupPositive, fromShared.positive.vertices.size() - sharedPositive);
    EXPECT_EQ(fromSoup.positiveCap.vertices.size(), fromShared.positiveCap.vertices.size());
}

}  // namespace
}  // namespace SplitMesh
