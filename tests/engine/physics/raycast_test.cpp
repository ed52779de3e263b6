// Ray casts against colliders in a World: shapes under rotation and scale,
// nearest hit, distances, layer masks, enabled state and destruction.
#include <gtest/gtest.h>

#include "engine/core/content.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh.h"

namespace engine {
namespace {

// Puts real colliders on objects in a World, casts rays through the static Physics calls and
// checks which object is hit, where and at what distance. The calls name no world, so the tests
// depend on which worlds are alive at that moment. Moves, shape edits, layer changes and enabling
// must show at the very next cast, without a Step; the destruction test steps the world first. The
// query flags on Physics are static and outlive a test, so a test that changes one puts it back
// before asserting.
constexpr float kEps = 1e-3f;

// The test framework builds a new fixture for each test, so every test here begins with an empty
// world.
class RaycastTest : public ::testing::Test {
protected:
    World world;

    // Poses a new object, then adds the collider and returns it. Rotation is in degrees about each
    // axis. Tests hold on to the returned reference while they add more objects and later move or
    // edit the collider through it.
    template <class C>
    C& Add(const char* name, const Vec3& pos, const Vec3& euler = {0, 0, 0}, const Vec3& scale = {1, 1, 1}) {
        GameObject& g = world.CreateObject(name);
        g.transform().SetPosition(pos);
        g.transform().SetEulerAngles(euler);
        g.transform().SetLocalScale(scale);
        return g.AddComponent<C>();
    }
    // The mesh goes on a MeshFilter and the collider's own sharedMesh is left alone. A test can
    // therefore give the collider another mesh and later set it to null to fall back to this one.
    MeshCollider& AddMesh(const char* name, std::shared_ptr<Mesh> mesh, const Vec3& pos, const Vec3& euler = {},
                          const Vec3& scale = {1, 1, 1}) {
        GameObject& g = world.CreateObject(name);
        g.transform().SetPosition(pos);
        g.transform().SetEulerAngles(euler);
        g.transform().SetLocalScale(scale);
        g.AddComponent<MeshFilter>().sharedMesh = std::move(mesh);
        return g.AddComponent<MeshCollider>();  // takes the filter's mesh
    }
    // A result without an object gives "(none)", so a failed name check prints text instead of
    // following a null pointer.
    static std::string NameOf(const RaycastHit& h) { return h.gameObject() ? h.gameObject()->name() : "(none)"; }
};

// One shape per case, posed, then one ray; the expected entry distance and
// normal are worked out by hand from the world-space shape.
struct PosedCase {
    const char* name;
    // Picks the collider in the switch below. Sphere64k also selects looser tolerances.
    enum Shape { Box, Sphere, Capsule, CapsuleX, MeshCube, Sphere64k } shape;
    Vec3 euler, scale;
    Vec3 origin, dir;
    bool hit;
    // Read only when hit is true, like the normal; miss rows carry zeros.
    float distance;
    Vec3 normal;
};

TEST_F(RaycastTest, ShapesFollowRotationAndNonUniformScale) {
    // Unit box (or cube mesh) scaled (2, 1, 4) and turned 90 degrees about Y:
    // world half extents (2, 0.5, 1).
    const Vec3 turn{0, 90, 0}, stretch{2, 1, 4};
    // The quarter turn swaps the half extents (1, 0.5, 2) into (2, 0.5, 1), so from 10 units away
    // x is entered at 8 and z at 9. The rays at x = 1.9 and 2.1 straddle the turned edge. The
    // tilted box reaches sqrt(0.5) = 0.707 from its centre; at y = 0.2 its face lies at x =
    // -0.507, 9.493 from the start. A negative scale mirrors the mesh and reverses its winding,
    // yet the outer side must still be the front.
    const PosedCase cases[] = {
        {"box along x", PosedCase::Box, turn, stretch, {-10, 0, 0}, {1, 0, 0}, true, 8, {-1, 0, 0}},
        {"box along z", PosedCase::Box, turn, stretch, {0, 0, -10}, {0, 0, 1}, true, 9, {0, 0, -1}},
        {"box, beside the turned z extent",
         PosedCase::Box,
         turn,
         stretch,
         {1.9f, 0, -10},
         {0, 0, 1},
         true,
         9,
         {0, 0, -1}},
        {"box, past it", PosedCase::Box, turn, stretch, {2.1f, 0, -10}, {0, 0, 1}, false, 0, {}},
        // A diamond: the upper-left face is the line x - y = -sqrt(0.5).
        {"box tilted 45 about z",
         PosedCase::Box,
         {0, 0, 45},
         {1, 1, 1},
         {-10, 0.2f, 0},
         {1, 0, 0},
         true,
         10 - (std::sqrt(0.5f) - 0.2f),
         {-std::sqrt(0.5f), std::sqrt(0.5f), 0}},
        {"mirrored box", PosedCase::Box, turn, {-2, 1, 4}, {-10, 0, 0}, {1, 0, 0}, true, 8, {-1, 0, 0}},
        {"mesh cube along x", PosedCase::MeshCube, turn, stretch, {-10, 0, 0}, {1, 0, 0}, true, 8, {-1, 0, 0}},
        {"mesh cube along z", PosedCase::MeshCube, turn, stretch, {0, 0, -10}, {0, 0, 1}, true, 9, {0, 0, -1}},
        {"mesh cube from above",
         PosedCase::MeshCube,
         turn,
         stretch,
         {1.5f, 10, 0.5f},
         {0, -1, 0},
         true,
         9.5f,
         {0, 1, 0}},
        {"mirrored mesh cube", PosedCase::MeshCube, turn, {-2, 1, 4}, {-10, 0, 0}, {1, 0, 0}, true, 8, {-1, 0, 0}},
        {"mesh cube, from inside", PosedCase::MeshCube, turn, stretch, {0, 0, 0}, {1, 0, 0}, false, 0, {}},
        // Spheres stay round: radius 0.5 times the largest scale, 3.
        {"sphere, largest scale",
         PosedCase::Sphere,
         {30, 10, 0},
         {1, 6, 2},
         {-10, 0, 0},
         {1, 0, 0},
         true,
         7,
         {-1, 0, 0}},
        {"sphere from inside", PosedCase::Sphere, {}, {1, 6, 2}, {0, 2, 0}, {0, 1, 0}, false, 0, {}},
        // Capsule radius 0.5, height 2 along Y, scale (1, 3, 1): 6 tall, radius 0.5.
        {"capsule top", PosedCase::Capsule, {}, {1, 3, 1}, {0, 10, 0}, {0, -1, 0}, true, 7, {0, 1, 0}},
        {"capsule side", PosedCase::Capsule, {}, {1, 3, 1}, {0, 2, -10}, {0, 0, 1}, true, 9.5f, {0, 0, -1}},
        {"capsule turned onto x",
         PosedCase::Capsule,
         {0, 0, 90},
         {1, 3, 1},
         {10, 0, 0},
         {-1, 0, 0},
         true,
         7,
         {1, 0, 0}},
        // Radius takes the larger cross scale: (4, 1, 2) gives radius 2, height 2 * 1 -> a sphere of 2.
        {"capsule, wide scale", PosedCase::Capsule, {}, {4, 1, 2}, {0, 10, 0}, {0, -1, 0}, true, 8, {0, 1, 0}},
        {"capsule along its x direction",
         PosedCase::CapsuleX,
         {},
         {3, 1, 1},
         {10, 0, 0},
         {-1, 0, 0},
         true,
         7,
         {1, 0, 0}},
        // 65k triangles: a fine UV sphere of radius 0.5, scaled 4 (radius 2).
        {"dense mesh sphere",
         PosedCase::Sphere64k,
         {0, 33, 0},
         {4, 4, 4},
         {0, 0.3f, -10},
         {0, 0, 1},
         true,
         10 - std::sqrt(4 - 0.09f),
         {0, 0.15f, -std::sqrt(1 - 0.0225f)}},
    };
    // Built once before the loop, as the mesh is large. triangles() is a flat index list, hence
    // the division by 3.
    const auto dense = primitives::Sphere(0.5f, 256, 128);
    ASSERT_GE(dense->triangles().size() / 3, 64000u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared inside the loop so that it dies with each case, also on the continue below, and
        // no earlier shape can be hit. The fixture's own world stays empty throughout this test.
        World w;  // one shape per world
        // No position is set: the expected distances need the shape centred on the origin.
        GameObject& g = w.CreateObject(c.name);
        g.transform().SetEulerAngles(c.euler);
        g.transform().SetLocalScale(c.scale);
        switch (c.shape) {
            case PosedCase::Box:
                g.AddComponent<BoxCollider>();
                break;
            case PosedCase::Sphere:
                g.AddComponent<SphereCollider>();
                break;
            case PosedCase::Capsule:
                g.AddComponent<CapsuleCollider>();
                break;
            case PosedCase::CapsuleX:
                // Direction 0 is the X axis, so the x scale of 3 stretches the height to 6 and the
                // tip lies at x = 3, 7 from the start.
                g.AddComponent<CapsuleCollider>().SetDirection(0);
                break;
            case PosedCase::MeshCube:
                // The mesh is set on the collider itself; no MeshFilter is needed.
                g.AddComponent<MeshCollider>().sharedMesh = primitives::Cube();
                break;
            case PosedCase::Sphere64k:
                g.AddComponent<MeshCollider>().sharedMesh = dense;
                break;
        }
        RaycastHit hit;
        const bool got = Physics::Raycast(c.origin, c.dir, 100.0f, Physics::kAllLayers, &hit);
        // Unlike in a helper, a failed ASSERT here ends the whole test, so later cases do not run.
        ASSERT_EQ(got, c.hit);
        if (!got) continue;
        // Flat triangles cut slightly inside the ideal sphere the expected values come from, so
        // distance, point and normal all need more room for the dense mesh.
        const float tol = c.shape == PosedCase::Sphere64k ? 2e-3f : kEps;
        EXPECT_NEAR(hit.distance, c.distance, tol);
        // The hit point must agree with the distance along the ray. This works because the case
        // directions have unit length.
        EXPECT_NEAR(glm::length(hit.point - (c.origin + c.dir * c.distance)), 0, tol);
        EXPECT_NEAR(glm::length(hit.normal - c.normal), 0, c.shape == PosedCase::Sphere64k ? 0.02f : kEps);
        EXPECT_EQ(hit.gameObject(), &g);
        EXPECT_EQ(hit.transform(), &g.transform());
    }
}

TEST_F(RaycastTest, FirstHitIsTheNearestAndAllHitsAreSortedByDistance) {
    // Objects are added out of distance order, so a result in creation order would fail.
    Add<BoxCollider>("far", {0, 0, 15});
    Add<SphereCollider>("near", {0, 0, 5});
    Add<CapsuleCollider>("middle", {0, 0, 10});
    // Reaches from x = 2.5 to 3.5, so a ray along x = 0 misses it; it must not appear in the full
    // list either.
    Add<BoxCollider>("beside", {3, 0, 7});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3{0, 0, 0}, Vec3{0, 0, 1}, 100.0f, -1, &hit));
    EXPECT_EQ(NameOf(hit), "near");
    EXPECT_NEAR(hit.distance, 4.5f, kEps);

    // The direction has length 2, but distances stay in world units: the far box at 15 with half
    // size 0.5 is still met at 14.5.
    const auto all = Physics::RaycastAll(Vec3{0, 0, 0}, Vec3{0, 0, 2}, 100.0f, -1);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(NameOf(all[0]), "near");
    EXPECT_EQ(NameOf(all[1]), "middle");
    EXPECT_EQ(NameOf(all[2]), "far");
    EXPECT_NEAR(all[2].distance, 14.5f, kEps);
}

TEST_F(RaycastTest, MaxDistanceAndBadRays) {
    Add<BoxCollider>("box", {0, 0, 5});  // front face at z = 4.5
    EXPECT_FALSE(Physics::Raycast(Vec3{0, 0, 0}, Vec3{0, 0, 1}, 4.4f));
    EXPECT_TRUE(Physics::Raycast(Vec3{0, 0, 0}, Vec3{0, 0, 1}, 4.6f));
    EXPECT_TRUE(Physics::Raycast(Vec3{0, 0, 0}, Vec3{0, 0, 1})) << "no limit by default";
    EXPECT_TRUE(Physics::Raycast(Vec3{0, 0, 0}, Vec3{0, 0, 7}, 4.6f)) << "direction length does not scale the limit";
    EXPECT_FALSE(Physics::Raycast(Vec3{0, 0, 0}, Vec3{0, 0, 0}, 100.0f)) << "zero direction";
    EXPECT_FALSE(Physics::Raycast(Vec3{0, 0, 0}, Vec3{0, 0, 1}, -1.0f)) << "negative length";
    // Every ordered comparison with NaN is false, so a plain "hit is beyond the limit" check would
    // let this through. NaN input has to count as no hit.
    EXPECT_FALSE(Physics::Raycast(Vec3{0, 0, 0}, Vec3{0, 0, 1}, std::nanf(""))) << "NaN length";
    EXPECT_FALSE(Physics::Raycast(Vec3{std::nanf(""), 0, 0}, Vec3{0, 0, 1}, 10.0f)) << "NaN origin";
}

TEST_F(RaycastTest, LayerMaskMinus65IgnoresLayerSix) {
    auto& dead = Add<CapsuleCollider>("dead", {0, 0, 3});
    dead.gameObject().SetLayer(6);
    Add<CapsuleCollider>("alive", {0, 0, 6});
    RaycastHit hit;
    // In two's complement -65 is ~64, every bit set except bit 6. The nearer capsule on layer 6 is
    // passed over and the one behind it is found.
    ASSERT_TRUE(Physics::Raycast(Vec3{0, 0, 0}, Vec3{0, 0, 1}, 30.0f, -65, &hit));
    EXPECT_EQ(NameOf(hit), "alive");
    ASSERT_TRUE(Physics::Raycast(Vec3{0, 0, 0}, Vec3{0, 0, 1}, 30.0f, -1, &hit));
    EXPECT_EQ(NameOf(hit), "dead");
    // 1 << 6 is the exact opposite mask, with layer 6 alone.
    ASSERT_TRUE(Physics::Raycast(Vec3{0, 0, 0}, Vec3{0, 0, 1}, 30.0f, 1 << 6, &hit));
    EXPECT_EQ(NameOf(hit), "dead");

    // A layer change takes effect at the next cast (an enemy dying mid-frame).
    hit.gameObject()->SetLayer(0);
    // The hit object came from the previous cast. On layer 0 it passes the same mask that excluded
    // it before.
    ASSERT_TRUE(Physics::Raycast(Vec3{0, 0, 0}, Vec3{0, 0, 1}, 30.0f, -65, &hit));
    EXPECT_EQ(NameOf(hit), "dead");

    // Layer 2 is left out of the default mask; layers past 31 are never hit.
    dead.gameObject().SetLayer(Physics::kIgnoreRaycastLayer);
    // This overload takes neither distance nor mask, so the default mask applies.
    ASSERT_TRUE(Physics::Raycast(Vec3{0, 0, 0}, Vec3{0, 0, 1}, &hit));
    EXPECT_EQ(NameOf(hit), "alive");
    dead.gameObject().SetLayer(40);
    // A mask has 32 bits and a shift by 40 is undefined, so the layer needs a range check before
    // the mask test. Even -1, with every bit set, must not match it.
    ASSERT_TRUE(Physics::Raycast(Vec3{0, 0, 0}, Vec3{0, 0, 1}, 30.0f, -1, &hit));
    EXPECT_EQ(NameOf(hit), "alive");
}

TEST_F(RaycastTest, DisabledCollidersAndInactiveObjectsAreIgnored) {
    // The three shapes stand in line at 3, 6 and 9, so the name of the first hit shows which of
    // them still take part.
    auto& front = Add<BoxCollider>("front", {0, 0, 3});
    GameObject& parent = world.CreateObject("parent");
    auto& child = Add<SphereCollider>("child", {0, 0, 6});
    child.transform().SetParent(&parent.transform());
    Add<BoxCollider>("back", {0, 0, 9});
    // Casts afresh on every call, so each check reads the state left by the line just before it.
    auto first = [] {
        RaycastHit h;
        return Physics::Raycast(Vec3{0, 0, 0}, Vec3{0, 0, 1}, 100.0f, -1, &h) ? NameOf(h) : "(none)";
    };
    EXPECT_EQ(first(), "front");
    front.SetEnabled(false);
    EXPECT_EQ(first(), "child");
    parent.SetActive(false);  // the child goes inactive in the hierarchy
    EXPECT_EQ(first(), "back");
    // Enabling the collider again brings it back at the next cast, with no need to add it anew.
    front.SetEnabled(true);
    EXPECT_EQ(first(), "front");
    front.gameObject().SetActive(false);
    parent.SetActive(true);
    EXPECT_EQ(first(), "child");
    // The front box is still enabled, but its object is inactive, so it is not counted. What
    // remains is the child, active again through its parent, and the back box.
    EXPECT_EQ(PhysicsScene::Of(world).colliderCount(), 2);
}

TEST_F(RaycastTest, DestroyedCollidersAreGoneAfterTheFrame) {
    auto& box = Add<BoxCollider>("box", {0, 0, 3});
    auto& sphere = Add<SphereCollider>("sphere", {0, 0, 6});
    Add<BoxCollider>("back", {0, 0, 9});
    // Destroys the whole object, whereas the next call removes one component and leaves its object
    // standing.
    world.Destroy(box.gameObject());
    // The cast to Component& settles which Destroy overload is chosen.
    world.Destroy(static_cast<Component&>(sphere));
    // Do not use box or sphere after this step; both references name destroyed components.
    world.Step();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3{0, 0, 0}, Vec3{0, 0, 1}, 100.0f, -1, &hit));
    EXPECT_EQ(NameOf(hit), "back");
    EXPECT_EQ(PhysicsScene::Of(world).colliderCount(), 1);
    // The object is still found by name. Only its collider has gone.
    EXPECT_EQ(world.Find("sphere")->GetComponent<SphereCollider>(), nullptr);
}

TEST_F(RaycastTest, CastsSeeMovesAndShapeEditsAtOnce) {
    auto& box = Add<BoxCollider>("box", {0, 0, 5});
    auto& capsule = Add<CapsuleCollider>("capsule", {20, 0, 5});
    RaycastHit hit;
    // The first cast makes the scene take in the old pose, so the later ones show that it is
    // refreshed and not merely built late.
    ASSERT_TRUE(Physics::Raycast(Vec3{0, 0, 0}, Vec3{0, 0, 1}, 100.0f, -1, &hit));
    // The centre is at 8 with half size 0.5, so the front face is at 7.5.
    box.transform().SetPosition({0, 0, 8});
    ASSERT_TRUE(Physics::Raycast(Vec3{0, 0, 0}, Vec3{0, 0, 1}, 100.0f, -1, &hit));
    EXPECT_NEAR(hit.distance, 7.5f, kEps);
    // A z size of 5 puts the front face 2.5 before the centre, at 5.5.
    box.SetSize({1, 1, 5});
    ASSERT_TRUE(Physics::Raycast(Vec3{0, 0, 0}, Vec3{0, 0, 1}, 100.0f, -1, &hit));
    EXPECT_NEAR(hit.distance, 5.5f, kEps);
    // The centre offset adds to the object's position: 8 - 1 - 2.5 = 4.5.
    box.SetCenter({0, 0, -1});
    ASSERT_TRUE(Physics::Raycast(Vec3{0, 0, 0}, Vec3{0, 0, 1}, 100.0f, -1, &hit));
    EXPECT_NEAR(hit.distance, 4.5f, kEps);

    // Moving a parent moves the child's collider; many moves keep the tree right.
    GameObject& walker = world.CreateObject("walker");
    // The walker stands at the origin, so the capsule keeps its place at x = 20.
    capsule.transform().SetParent(&walker.transform());
    for (int step = 0; step < 100; ++step) {
        walker.transform().Translate({-0.2f, 0, 0}, false);
        // The capsule should be at x = 20 - 0.2 * (step + 1), ending at 0. Its radius of 0.5
        // absorbs rounding from the repeated moves. Near the end the box lies below the ray too,
        // but its top at y = 0.5 is under the capsule's at y = 1, so the capsule stays the nearer
        // hit.
        ASSERT_TRUE(Physics::Raycast(Vec3{20 - 0.2f * (step + 1), 5, 5}, Vec3{0, -1, 0}, 100.0f, -1, &hit));
        EXPECT_EQ(NameOf(hit), "capsule") << step;
    }
    // Some of these moves must have been handled by a refit of the tree.
    EXPECT_GT(PhysicsScene::Of(world).refitCount(), 0);
}

// Several moves before the next cast, at different depths and with poses read in between: the cast sees the last.
TEST_F(RaycastTest, ACastSeesTheLastOfSeveralMovesAboveTheCollider) {
    auto& capsule = Add<CapsuleCollider>("capsule", {0, 0, 0});
    GameObject& root = world.CreateObject("root");
    GameObject& arm = world.CreateObject("arm");
    arm.transform().SetParent(&root.transform());
    capsule.transform().SetParent(&arm.transform());
    RaycastHit hit;
    // Casts straight down at x, so it tells whether the capsule stands there. The name is checked
    // only after a hit, when the shared result is fresh.
    auto hitsAtX = [&](float x) {
        return Physics::Raycast(Vec3{x, 5, 0}, Vec3{0, -1, 0}, 100.0f, -1, &hit) && NameOf(hit) == "capsule";
    };
    ASSERT_TRUE(hitsAtX(0));

    capsule.transform().SetLocalPosition({1, 0, 0});  // the leaf first, then its parents twice, no read between
    root.transform().SetPosition({10, 0, 0});
    root.transform().SetPosition({20, 0, 0});
    arm.transform().SetLocalPosition({5, 0, 0});
    // The last values add up along the chain: root 20 + arm 5 + capsule 1 = 26.
    EXPECT_TRUE(hitsAtX(26));
    // 11 is where the capsule would be with the first root move and the arm still at 0.
    EXPECT_FALSE(hitsAtX(11));

    root.transform().SetPosition({30, 0, 0});
    // Reading the arm brings its pose up to date (30 + 5) without doing so for the capsule below
    // it. The next root move must still reach the capsule, although its parent is current and it
    // is already stale.
    EXPECT_FLOAT_EQ(arm.transform().position().x, 35);  // the arm's pose is read; the capsule's is still stale
    root.transform().SetPosition({40, 0, 0});
    // 40 + 5 + 1 = 46. The check after it uses 30 + 5 + 1 = 36, the place left by the move before.
    EXPECT_TRUE(hitsAtX(46));
    EXPECT_FALSE(hitsAtX(36));
}

TEST_F(RaycastTest, RaysStartingInsideConvexShapesPassThroughThem) {
    // Scaled to half size 5, the room holds both the ray's start and the ball. The far wall is not
    // reported either.
    Add<BoxCollider>("room", {0, 0, 0}, {}, {10, 10, 10});
    Add<SphereCollider>("ball", {0, 0, 3});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3{0, 0, 0}, Vec3{0, 0, 1}, 100.0f, -1, &hit));
    EXPECT_EQ(NameOf(hit), "ball");
    EXPECT_FALSE(Physics::Raycast(Vec3{0, 0, 3}, Vec3{0, 0, 1}, 100.0f, -1, &hit)) << "inside both";
}

TEST_F(RaycastTest, TriggersAreHitUnlessTheQueryIgnoresThem) {
    // Stands before the solid box, so it is the first hit whenever triggers count.
    Add<BoxCollider>("trigger", {0, 0, 3}).isTrigger = true;
    Add<BoxCollider>("solid", {0, 0, 6});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3{0, 0, 0}, Vec3{0, 0, 1}, 100.0f, -1, &hit));
    EXPECT_EQ(NameOf(hit), "trigger");
    ASSERT_TRUE(Physics::Raycast(Vec3{0, 0, 0}, Vec3{0, 0, 1}, 100.0f, -1, &hit, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(NameOf(hit), "solid");
    // The global default, used when the call does not say how to treat triggers.
    Physics::queriesHitTriggers = false;
    // The outcome is stored and the flag restored before it is checked; an ASSERT failing in
    // between would return with the flag still off and affect later tests.
    const bool gotSolid = Physics::Raycast(Vec3{0, 0, 0}, Vec3{0, 0, 1}, 100.0f, -1, &hit) && NameOf(hit) == "solid";
    Physics::queriesHitTriggers = true;
    EXPECT_TRUE(gotSolid);
}

TEST_F(RaycastTest, MeshColliderRebuildsWhenItsMeshIsReplacedOrEdited) {
    auto& mc = AddMesh("mesh", primitives::Cube(), {0, 0, 5});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3{0, 0, 0}, Vec3{0, 0, 1}, 100.0f, -1, &hit));
    EXPECT_NEAR(hit.distance, 4.5f, kEps);
    // Mesh hits carry the triangle index and the weights of its three corners, which must add up
    // to 1.
    EXPECT_GE(hit.triangleIndex, 0);
    EXPECT_NEAR(hit.barycentricCoordinate.x + hit.barycentricCoordinate.y + hit.barycentricCoordinate.z, 1, kEps);

    // A cube of edge 3 has its front face at 5 - 1.5 = 3.5, so a hierarchy kept from the old mesh
    // would show as 4.5.
    mc.sharedMesh = primitives::Cube(3);
    ASSERT_TRUE(Physics::Raycast(Vec3{0, 0, 0}, Vec3{0, 0, 1}, 100.0f, -1, &hit));
    EXPECT_NEAR(hit.distance, 3.5f, kEps);

    // Editing the mesh in place (a split writes new vertices) is seen too.
    std::vector<Vec3> v = mc.sharedMesh->vertices();
    for (Vec3& p : v) p *= 0.5f;
    // The pointer stays the same here, so comparing mesh pointers is not enough to notice the
    // edit. Halving gives a half size of 0.75 and a front face at 4.25.
    mc.sharedMesh->SetVertices(v);
    ASSERT_TRUE(Physics::Raycast(Vec3{0, 0, 0}, Vec3{0, 0, 1}, 100.0f, -1, &hit));
    EXPECT_NEAR(hit.distance, 4.25f, kEps);

    mc.sharedMesh = nullptr;  // the filter's mesh is taken again
    ASSERT_TRUE(Physics::Raycast(Vec3{0, 0, 0}, Vec3{0, 0, 1}, 100.0f, -1, &hit));
    EXPECT_NEAR(hit.distance, 4.5f, kEps);
}

TEST_F(RaycastTest, MeshBackFacesOnlyWhenAskedFor) {
    AddMesh("shell", primitives::Icosphere(1, 2), {0, 0, 0});
    RaycastHit hit;
    // From the centre of a closed shell the ray can meet only back faces, which are culled by
    // default.
    EXPECT_FALSE(Physics::Raycast(Vec3{0, 0, 0}, Vec3{1, 0, 0}, 100.0f, -1, &hit));
    Physics::queriesHitBackfaces = true;
    const bool got = Physics::Raycast(Vec3{0, 0, 0}, Vec3{1, 0, 0}, 100.0f, -1, &hit);
    // Restored before the ASSERT, which could otherwise leave the test with the flag still on.
    Physics::queriesHitBackfaces = false;
    ASSERT_TRUE(got);
    // The wide tolerance allows for the flat faces, which lie inside the unit sphere.
    EXPECT_NEAR(hit.distance, 1, 0.1f);
    // The outward normal here points along the ray, so a back-face hit has to report it reversed.
    EXPECT_LT(glm::dot(hit.normal, Vec3{1, 0, 0}), 0) << "normal faces the ray";
}

TEST_F(RaycastTest, CopiesOfATemplateCollideAndShareTheMeshHierarchy) {
    // Both registrations come before the text is built, which names types from physics and from
    // render.
    RegisterPhysicsTypes();
    RegisterRenderTypes();
    const char* text = R"({ "name": "Enemy", "layer": 3,
        "components": [ { "type": "CapsuleCollider", "radius": 0.4, "height": 1.8, "center": [0, 0.9, 0] },
                        { "type": "MeshFilter", "primitive": "cube" },
                        { "type": "MeshCollider", "isTrigger": true } ] })";
    // The asset lookup returns nothing; the cube comes from the "primitive" field instead.
    ContentResult t = BuildTemplateFromText(text, [](const std::string&, std::type_index) { return nullptr; });
    ASSERT_TRUE(t.ok()) << (t.errors.empty() ? "" : t.errors[0]);
    auto* proto = t.root->GetComponent<CapsuleCollider>();
    ASSERT_NE(proto, nullptr);
    EXPECT_FLOAT_EQ(proto->radius(), 0.4f);
    EXPECT_FLOAT_EQ(proto->height(), 1.8f);
    EXPECT_FALSE(proto->registered()) << "a prototype is not in any scene";

    GameObject& a = world.Instantiate(*t.root, Vec3{0, 0, 10}, Quat{1, 0, 0, 0});
    GameObject& b = world.Instantiate(*t.root, Vec3{0, 0, 20}, Quat{1, 0, 0, 0});
    RaycastHit hit;
    // Centre 0.9 and height 1.8 span y from 0 to 1.8. At y = 1 the ray meets the straight side,
    // 0.4 before the axis: 10 - 0.4 = 9.6.
    ASSERT_TRUE(Physics::Raycast(Vec3{0, 1, 0}, Vec3{0, 0, 1}, 100.0f, 1 << 3, &hit, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.gameObject(), &a);
    EXPECT_NEAR(hit.distance, 9.6f, kEps);
    // Equal pointers mean that both copies use one hierarchy for their common mesh.
    EXPECT_EQ(a.GetComponent<MeshCollider>()->bvh(), b.GetComponent<MeshCollider>()->bvh());
    // Two copies with two colliders each. The prototype adds none, and triggers count as well.
    EXPECT_EQ(PhysicsScene::Of(world).colliderCount(), 4);
}

TEST_F(RaycastTest, ShapeFieldsFromContentAndTheirErrors) {
    RegisterPhysicsTypes();
    // An asset lookup that finds nothing; this content refers to no assets.
    const auto none = [](const std::string&, std::type_index) { return std::shared_ptr<void>(); };
    ContentResult t = BuildTemplateFromText(R"({ "name": "Level", "children": [
        { "name": "Crate", "position": [0, 0, 10],
          "components": [ { "type": "BoxCollider", "center": [0, 0, 1], "size": [2, 2, 2] } ] },
        { "name": "Ball", "position": [5, 0, 10], "layer": 6,
          "components": [ { "type": "SphereCollider", "center": [0, 1, 0], "radius": 2, "enabled": false } ] } ] })",
                                            none);
    ASSERT_TRUE(t.ok() && t.errors.empty()) << (t.errors.empty() ? "" : t.errors[0]);
    GameObject& level = world.Instantiate(*t.root);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3{0, 0, 0}, Vec3{0, 0, 1}, 100.0f, -1, &hit));
    EXPECT_EQ(NameOf(hit), "Crate");
    // Position 10, offset 1 and half size 1 put the front face at 10 + 1 - 1 = 10.
    EXPECT_NEAR(hit.distance, 10, kEps);
    auto* ball = level.transform().Find("Ball")->gameObject().GetComponent<SphereCollider>();
    EXPECT_FALSE(ball->enabled());
    // Position and offset put the ball's centre at (5, 1, 10), on this ray, so the miss is due to
    // the disabled state alone.
    EXPECT_FALSE(Physics::Raycast(Vec3{5, 1, 0}, Vec3{0, 0, 1}, 100.0f, -1)) << "disabled in content";
    ball->SetEnabled(true);
    ASSERT_TRUE(Physics::Raycast(Vec3{5, 1, 0}, Vec3{0, 0, 1}, 100.0f, -1, &hit));
    // The radius is 2, so the ray enters at 10 - 2 = 8.
    EXPECT_NEAR(hit.distance, 8, kEps);

    // Four kinds of bad value: a number outside the allowed choices, a vector that is too short,
    // text for a number and a number for a flag. Each must leave an error in the result.
    for (const char* bad :
         {R"({ "type": "CapsuleCollider", "direction": 5 })", R"({ "type": "BoxCollider", "size": [1, 2] })",
          R"({ "type": "SphereCollider", "radius": "big" })", R"({ "type": "BoxCollider", "isTrigger": 1 })"}) {
        ContentResult r = BuildTemplateFromText(std::string(R"({ "components": [ )") + bad + " ] }", none);
        EXPECT_FALSE(r.errors.empty()) << bad;
    }
}

TEST_F(RaycastTest, SceneReloadsReplaceTheSceneColliders) {
    GameObject& keeper = world.CreateObject("keeper");
    keeper.transform().SetPosition({0, 0, 20});
    keeper.AddComponent<BoxCollider>();
    // Keeps this object across the loads below. It stands at 20, behind the enemies at 5, so it
    // never hides them.
    world.DontDestroyOnLoad(keeper);
    int builds = 0;
    // The builder runs once per load and the counter is captured by reference, so the name tells
    // which load made the enemy.
    world.RegisterScene(0, [&builds](World& w) {
        GameObject& g = w.CreateObject("enemy" + std::to_string(++builds));
        g.transform().SetPosition({0, 0, 5});
        g.AddComponent<CapsuleCollider>();
    });
    for (int load = 1; load <= 3; ++load) {
        // Takes effect at once, so the cast below needs no Step.
        world.LoadSceneNow(0);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Vec3{0, 0, 0}, Vec3{0, 0, 1}, 100.0f, -1, &hit));
        EXPECT_EQ(NameOf(hit), "enemy" + std::to_string(load));
        // Enemies left over from earlier loads would make this count grow with every pass.
        EXPECT_EQ(PhysicsScene::Of(world).colliderCount(), 2) << "the kept box and this load's enemy";
    }
}

// Uses no fixture, because the fixture's world would be alive during the check that needs none.
TEST(RaycastWorlds, EachWorldHasItsOwnColliders) {
    {
        // The block ends this world's life before the next cast, which must cope with having no
        // world at all.
        World first;
        first.CreateObject("box").AddComponent<BoxCollider>();
        EXPECT_TRUE(Physics::Raycast(Vec3{0, 0, -5}, Vec3{0, 0, 1}, 10.0f));
    }
    EXPECT_FALSE(Physics::Raycast(Vec3{0, 0, -5}, Vec3{0, 0, 1}, 10.0f)) << "no world: no hit";
    World second;
    // The new world is empty, so a hit here would come from colliders left by the first one.
    EXPECT_FALSE(Physics::Raycast(Vec3{0, 0, -5}, Vec3{0, 0, 1}, 10.0f));
    GameObject& g = second.CreateObject("sphere");
    g.AddComponent<SphereCollider>();
    EXPECT_TRUE(Physics::Raycast(Vec3{0, 0, -5}, Vec3{0, 0, 1}, 10.0f));
    EXPECT_EQ(PhysicsScene::Of(second).colliderCount(), 1);
}

}  // namespace
}  // namespace engine
