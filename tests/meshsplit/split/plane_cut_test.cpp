// Plane cuts of closed meshes, each held by the checker against its input.
#include <gtest/gtest.h>

#include <random>

#include "meshsplit/plane_cut.h"
#include "meshsplit/primitives.h"
#include "meshsplit/split_checker.h"

namespace SplitMesh {
namespace {

namespace P = Primitives;

// Makes uvs a linear function of position, so a vertex interpolated along a cut edge must carry
// exactly the field's value there, up to rounding. Halfway from (0, 0, 0) to (1, 0, 0), for
// instance, both ways give (0.15, 0.025). WithLinearUvs writes the field onto an input, CutByPlane
// cuts it, and CheckCut receives the same function to hold the result against.
Vec2 LinearUv(const Vec3& v) { return {0.3f * v.x - 0.2f * v.y + 0.1f * v.z, 0.05f * v.x + 0.4f * v.y - 0.25f * v.z}; }

// For a unit cube cut at mid-height, a side face's two triangles leave three in each half, so 4 *
// 3 plus the 2 of the whole face is 14. Each side keeps 2 corners and gains 3 cut points, which
// with the whole face's 4 gives 4 * 5 + 4 = 24 vertices. The outline has 8 points, filled by 6
// triangles.
struct Counts {
    size_t halfVertices, halfTriangles, capVertices, capTriangles;
};

// The mesh is held as a builder, so listing the cases does not keep every large sphere in memory.
// The normal need not have unit length.
struct Case {
    std::string name;
    std::function<MeshInfo()> mesh;
    Vec3 point, normal;
    bool radial = false;                // the mesh is a sphere about the origin
    std::optional<Counts> counts = {};  // of each half, when known
};

// Lets a failing parameterised test print the case's name instead of its raw bytes.
std::ostream& operator<<(std::ostream& os, const Case& c) { return os << c.name; }

MeshInfo WithLinearUvs(MeshInfo m) {
    // Writes in place, so the mesh must already have a uv for each vertex.
    for (size_t i = 0; i < m.vertices.size(); ++i) m.uvs[i] = LinearUv(m.vertices[i]);
    return m;
}

MeshInfo TwoBoxes() {
    // The boxes span x from -1.5 to -0.5 and from 0.5 to 1.5, so one plane through both leaves two
    // separate outlines to cap.
    MeshInfo m = P::Box({-1, 0, 0}, {1, 1, 1});
    m.Add(P::Box({1, 0.2f, 0}, {1, 1.5f, 1}));
    return m;
}

// A piece of a piece: the capped positive half of a sphere cut, as the copy holds it.
MeshInfo SpherePiece() {
    const MeshInfo sphere = P::LatLongSphere(64, 33);
    CutResult r = CutByPlane(sphere, {0.1f, 0.2f, 0}, {0.3f, 1, 0.1f});
    MeshInfo piece = r.positive;
    // The half and its cap come back as separate meshes; the piece is closed, as the next cut
    // needs, only once they are joined.
    piece.Add(r.positiveCap);
    return piece;
}

std::vector<Case> Cases() {
    std::vector<Case> cases = {
        {"CubeMidHeight",
         [] {
             return P::Box({0, 0, 0}, {1, 1, 1});
         },
         {0, 0, 0},
         {0, 1, 0},
         false,
         Counts{24, 14, 8, 6}},
        {"TinyCubeMidHeight",
         [] {
             // The whole cube is 0.001 across, yet must give the unit cube's counts. A fixed
             // merging distance of that size would collapse its corners.
             return P::Box({0, 0, 0}, {1e-3f, 1e-3f, 1e-3f});
         },
         {0, 0, 0},
         {0, 1, 0},
         false,
         Counts{24, 14, 8, 6}},
        {"HugeCubeMidHeight",
         [] {
             // Near x = 5000 neighbouring floats are about 0.0005 apart, so rounding is far
             // coarser here than in the unit cube.
             return P::Box({5000, 0, 0}, {1000, 1000, 1000});
         },
         {5000, 0, 0},
         {0, 1, 0},
         false,
         Counts{24, 14, 8, 6}},
        {"CubeTilted",
         [] {
             return P::Box({0, 0, 0}, {1, 1, 1});
         },
         {0.1f, 0.05f, -0.1f},
         {0.3f, 1, 0.2f}},
        {"CubeThroughTwoEdges",
         [] {
             // The plane x + z = 0 contains two of the upright edges, so four corners of the box
             // lie on it, on neither side.
             return P::Box({0, 0, 0}, {1, 1, 1});
         },
         {0, 0, 0},
         {1, 0, 1}},
        {"IcoSphereThroughAVertex",
         [] { return P::IcoSphere(2); },
         P::IcoSphere(2).vertices[0],
         {0.2f, 0.5f, -1},
         true},
        {"UPrismAcrossBothArms", P::UPrism, {0, 0, 2}, {0, 0, 1}},
        {"UPrismNonConvexSection", P::UPrism, {0, 0.5f, 0}, {0.05f, 1, 0.02f}},
        {"UPrismThroughAFace", P::UPrism, {1, 0, 0}, {1, 0, 0}},
        {"TwoBoxesTogether", TwoBoxes, {0, 0.1f, 0}, {0.1f, 1, 0}},
        {"TubeAcrossTheHole", [] { return P::Tube(1, 0.5f, 1, 24); }, {0, 0.4f, 0}, {0.1f, 1, 0}},
        {"TubeAlongTheAxis", [] { return P::Tube(1, 0.5f, 1, 24); }, {0.1f, 0, 0}, {1, 0, 0.1f}},
        {"PieceOfAPiece", SpherePiece, {0, 0.5f, 0}, {1, 0.2f, -0.3f}},
    };
    // Seeded planes through latitude-longitude spheres of 1k to 64k triangles.
    std::mt19937 rng(20240601);
    // The seed repeats the same planes on every run of one build. The order in which a
    // constructor's arguments are evaluated is left to the compiler, so another compiler may
    // assign the numbers to other axes.
    std::uniform_real_distribution<float> u(-1, 1);
    for (auto [slices, rings] : {std::pair{32, 17}, {64, 33}, {128, 65}, {256, 129}}) {
        for (int k = 0; k < 3; ++k) {
            const Vec3 normal(u(rng), u(rng), u(rng));
            const Vec3 point = Vec3(u(rng), u(rng), u(rng)) * 0.5f;
            // The name becomes part of the test's name, so it must be unique and made of letters,
            // digits or underscores. The sizes are copied into the lambda because it is called
            // long after this loop has ended.
            cases.push_back({"Sphere" + std::to_string(2 * slices * (rings - 1)) + "Plane" + std::to_string(k),
                             [s = slices, r = rings] { return P::LatLongSphere(s, r); }, point, normal, true});
        }
    }
    return cases;
}

// Parameterised cases run as Meshes/PlaneCut and the plain tests below as PlaneCut, so a filter of
// PlaneCut.* leaves these out.
class PlaneCut : public ::testing::TestWithParam<Case> {};

TEST_P(PlaneCut, HalvesAreClosedAndMatchTheClippedInput) {
    const Case& c = GetParam();
    const MeshInfo input = WithLinearUvs(c.mesh());
    const CutResult r = CutByPlane(input, c.point, c.normal);
    Check::Expect expect;
    expect.uvField = LinearUv;
    // Other shapes leave the centre unset, as their normals do not point away from one point.
    if (c.radial) expect.sphereCenter = Vec3(0);
    EXPECT_TRUE(Check::CheckCut(input, c.point, c.normal, r, true, expect));
    if (c.counts) {
        for (const MeshInfo* h : {&r.positive, &r.negative}) {
            EXPECT_EQ(h->vertices.size(), c.counts->halfVertices);
            EXPECT_EQ(h->TriangleCount(), c.counts->halfTriangles);
        }
        for (const MeshInfo* cap : {&r.positiveCap, &r.negativeCap}) {
            EXPECT_EQ(cap->vertices.size(), c.counts->capVertices);
            EXPECT_EQ(cap->TriangleCount(), c.counts->capTriangles);
        }
    }
    // Halves keep the input's box, which the caps' uv mapping used.
    EXPECT_EQ(r.positive.size, input.size);
    EXPECT_EQ(r.negativeCap.center, input.center);
}

INSTANTIATE_TEST_SUITE_P(Meshes, PlaneCut, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

TEST(PlaneCut, WithoutFillTheHalvesStayOpen) {
    const MeshInfo cube = WithLinearUvs(P::Box({0, 0, 0}, {1, 1, 1}));
    CutOptions options;
    options.fill = false;
    const CutResult r = CutByPlane(cube, {0, 0, 0}, {0, 1, 0}, options);
    Check::Expect expect;
    expect.uvField = LinearUv;
    EXPECT_TRUE(Check::CheckCut(cube, {0, 0, 0}, {0, 1, 0}, r, false, expect));
    EXPECT_TRUE(r.positiveCap.vertices.empty());
    // The same 14 as with filling, because cap triangles are kept in their own meshes and not
    // counted in a half.
    EXPECT_EQ(r.positive.TriangleCount(), 14u);
    EXPECT_FALSE(Check::Closed(r.positive));
}

// A split needs some of the mesh strictly on each side; vertices on the plane count for neither.
// The top face is tried with both facings, so the cube lies once wholly on the negative side and
// once wholly on the positive. Both halves come back empty, so callers must look at the status
// before replacing anything.
TEST(PlaneCut, PlanesThatMissOrOnlyTouchSplitNothing) {
    const MeshInfo cube = P::Box({0, 0, 0}, {1, 1, 1});
    struct Miss {
        Vec3 point, normal;
    };
    for (const Miss& m : {Miss{{0, 2, 0}, {0, 1, 0}},           // beside it
                          Miss{{0, 0.5f, 0}, {0, 1, 0}},        // on the top face
                          Miss{{0, 0.5f, 0}, {0, -1, 0}},       // the same, facing down
                          Miss{{0.5f, 0.5f, 0.5f}, {1, 1, 1}},  // on a corner
                          Miss{{0.5f, 0.5f, 0}, {1, 1, 0}}}) {  // along an edge
        const CutResult r = CutByPlane(cube, m.point, m.normal);
        EXPECT_EQ(r.status, CutStatus::Missed) << m.point.x << " " << m.point.y;
        EXPECT_TRUE(r.positive.vertices.empty());
        EXPECT_TRUE(r.negative.vertices.empty());
    }
}

// Invalid is kept apart from Missed: the input could not be cut at all, whatever the plane's
// position. Each copy spoils one thing, so no refusal can hide behind another.
TEST(PlaneCut, BadInputIsRefused) {
    MeshInfo cube = P::Box({0, 0, 0}, {1, 1, 1});
    EXPECT_EQ(CutByPlane(cube, {0, 0, 0}, {0, 0, 0}).status, CutStatus::Invalid);
    EXPECT_EQ(CutByPlane(cube, {0, NAN, 0}, {0, 1, 0}).status, CutStatus::Invalid);
    MeshInfo nan = cube;
    nan.vertices[3].x = NAN;
    EXPECT_EQ(CutByPlane(nan, {0, 0, 0}, {0, 1, 0}).status, CutStatus::Invalid);
    MeshInfo inf = cube;
    inf.vertices[0].y = INFINITY;
    EXPECT_EQ(CutByPlane(inf, {0, 0, 0}, {0, 1, 0}).status, CutStatus::Invalid);
    MeshInfo badIndex = cube;
    badIndex.triangles[4] = 99;
    EXPECT_EQ(CutByPlane(badIndex, {0, 0, 0}, {0, 1, 0}).status, CutStatus::Invalid);
}

TEST(PlaneCut, MissingAttributesGetDefaults) {
    MeshInfo bare = P::Box({0, 0, 0}, {1, 1, 1});
    bare.uvs.clear();
    // Five normals for 24 vertices: an array that is too short must be handled as well as an empty
    // one.
    bare.normals.resize(5);
    bare.tangents.clear();
    const CutResult r = CutByPlane(bare, {0, 0.1f, 0}, {0, 1, 0});
    EXPECT_TRUE(Check::CheckCut(P::Box({0, 0, 0}, {1, 1, 1}), {0, 0.1f, 0}, {0, 1, 0}, r, true));
}

// A non-uniform scale above a rotation shears the child, so the normal cannot simply be turned
// back by the inverse rotation. A plane goes to local space by the transposed matrix: under a
// scale of (2, 1, 1), the world normal (1, 1, 0) has the local direction (2, 1, 0).
TEST(PlaneCut, ScaledAndRotatedParentDoesNotTiltThePlane) {
    // World matrix of a child under a parent with a non-uniform scale and a rotation.
    const engine::Mat4 parent = glm::translate(engine::Mat4(1), Vec3(3, -1, 2)) *
                                glm::mat4_cast(glm::angleAxis(0.7f, glm::normalize(Vec3(1, 2, 0.5f)))) *
                                glm::scale(engine::Mat4(1), Vec3(2, 0.5f, 1.5f));
    const engine::Mat4 child = glm::translate(engine::Mat4(1), Vec3(0.5f, 0, -1)) *
                               glm::mat4_cast(glm::angleAxis(-1.1f, glm::normalize(Vec3(0, 1, 1))));
    const engine::Mat4 world = parent * child;
    const MeshInfo local = P::LatLongSphere(32, 17);
    const Vec3 worldNormal = glm::normalize(Vec3(0.2f, 1, -0.4f));
    // Starting from a local point inside the sphere and mapping it outwards makes sure the world
    // plane crosses the mesh.
    const Vec3 worldPoint = Vec3(world * engine::Vec4(0.1f, 0.2f, 0, 1));
    // The plane is dot(normal, p) + distance = 0, so a plane facing up at y = 3 has distance -3.
    const float distance = -glm::dot(worldNormal, worldPoint);

    Vec3 point, normal;
    ASSERT_TRUE(PlaneToLocal(world, worldNormal, distance, &point, &normal));
    CutResult r = CutByPlane(local, point, normal);
    // Held in world space against the world plane.
    auto toWorld = [&](MeshInfo m) {
        // Only positions move. The scales are all positive, so triangles keep their winding.
        for (Vec3& v : m.vertices) v = Vec3(world * engine::Vec4(v, 1));
        return m;
    };
    MeshInfo worldInput = toWorld(local);
    r.positive = toWorld(r.positive);
    r.negative = toWorld(r.negative);
    r.positiveCap = toWorld(r.positiveCap);
    r.negativeCap = toWorld(r.negativeCap);
    // Cap normals stay local; compare them in local space instead.
    for (const Vec3& n : r.negativeCap.normals) EXPECT_NEAR(glm::length(n - normal), 0, 1e-5);
    for (MeshInfo* cap : {&r.positiveCap, &r.negativeCap}) {
        // A cap faces out of its half: the positive half lies on the normal's side, so its cap
        // looks the opposite way.
        const Vec3 facing = cap == &r.positiveCap ? -worldNormal : worldNormal;
        for (Vec3& n : cap->normals) n = facing;
    }
    EXPECT_TRUE(Check::CheckCut(worldInput, worldPoint, worldNormal, r, true));

    // A zero scale on one axis leaves the matrix without an inverse, so no single local plane
    // answers to the world one.
    const engine::Mat4 flat = world * glm::scale(engine::Mat4(1), Vec3(1, 0, 1));
    EXPECT_FALSE(PlaneToLocal(flat, worldNormal, distance, &point, &normal));
    const engine::Mat4 nothing = glm::scale(engine::Mat4(1), Vec3(0, 0, 0));
    EXPECT_FALSE(PlaneToLocal(nothing, worldNormal, distance, &point, &normal));
}

}  // namespace
}  // namespace SplitMesh

namespace SplitMesh {
namespace {

// Many seeded planes through meshes with hard edges, holes and creases.
TEST(PlaneCut, SeededPlanesThroughEveryShape) {
    const std::vector<std::pair<std::string, MeshInfo>> shapes = {
        {"box", Primitives::Box({0, 0, 0}, {1, 2, 0.5f})},
        {"u", Primitives::UPrism()},
        {"tube", Primitives::Tube(1, 0.6f, 2, 16)},
        {"boxes", TwoBoxes()},
        {"ico", Primitives::IcoSphere(3)},
        {"piece", SpherePiece()},
    };
    std::mt19937 rng(99);
    std::uniform_real_distribution<float> u(-1, 1);
    int splits = 0;
    for (const auto& [name, raw] : shapes) {
        const MeshInfo mesh = WithLinearUvs(raw);
        for (int k = 0; k < 40; ++k) {
            const Vec3 normal(u(rng), u(rng), u(rng));
            // The point falls within the mesh's box, at most half its size from the centre on each
            // axis.
            const Vec3 point = mesh.center + Vec3(u(rng), u(rng), u(rng)) * mesh.size * 0.5f;
            const CutResult r = CutByPlane(mesh, point, normal);
            // A plane through the box can still pass beside the shape itself, so a miss is no
            // failure here.
            if (r.status != CutStatus::Split) continue;
            ++splits;
            Check::Expect expect;
            expect.uvField = LinearUv;
            EXPECT_TRUE(Check::CheckCut(mesh, point, normal, r, true, expect)) << name << " plane " << k;
        }
    }
    // Of 6 * 40 = 240 planes more than 150 must split; otherwise the skip above could let the test
    // pass with hardly a cut checked.
    EXPECT_GT(splits, 150);
}

}  // namespace
}  // namespace SplitMesh
