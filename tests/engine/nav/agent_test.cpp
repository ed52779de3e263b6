// NavMeshAgent: paths, steering, its own walk, and positions held on the mesh.
#include "engine/nav/agent.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/world.h"

namespace engine {
namespace {

// Ignores height, because a position on the baked mesh may lie slightly above or below the floor
// it was built from.
float Across(const Vec3& a, const Vec3& b) { return glm::length(Vec3{a.x - b.x, 0, a.z - b.z}); }
// The box is 2 m wide and centred on the origin, so its sides are at 1. The test is strict: a
// point exactly on a side counts as outside.
bool InsideBox(const Vec3& p) { return std::abs(p.x) < 1.0f && std::abs(p.z) < 1.0f; }

// Gives each test a world whose active mesh is a 20 x 20 m floor with a box in the middle. The
// floor ends at x = 10 and the island starts at x = 12, so there is ground on both sides of a gap
// but no path across.
class AgentTest : public ::testing::Test {
protected:
    void SetUp() override {
        NavMeshSource src;
        src.AddQuad({-10, 0, -10}, {10, 0, 10});
        src.AddBox({0, 1, 0}, {2, 2, 2});
        src.AddQuad({12, 0, -2}, {16, 0, 2});  // an island nobody can walk to
        mesh = NavMesh::Bake(src);
        ASSERT_TRUE(mesh);
        NavMesh::SetActive(world, mesh);
    }
    NavMeshAgent& Spawn(const Vec3& at) {
        GameObject& g = world.CreateObject("Agent");
        // The position is set before the component is added, so the agent starts at the requested
        // place and not at the object's default one.
        g.transform().SetPosition(at);
        return g.AddComponent<NavMeshAgent>();
    }
    World world;
    std::shared_ptr<NavMesh> mesh;
};

TEST_F(AgentTest, WalksItsPathRoundTheBoxAndStops) {
    NavMeshAgent& a = Spawn({-8, 0, 0});
    a.stoppingDistance = 0.2f;
    ASSERT_TRUE(a.isOnNavMesh());
    ASSERT_TRUE(a.SetDestination({8, 0, 0}));
    EXPECT_TRUE(a.hasPath());
    EXPECT_FALSE(a.pathPending());
    EXPECT_EQ(a.pathStatus(), NavMeshPathStatus::PathComplete);
    // A straight walk would have two corners, so three or more means the path bends round the box.
    // The direct distance is 16 m, so the detour has to be longer.
    EXPECT_GE(a.pathCorners().size(), 3u);
    EXPECT_GT(a.remainingDistance(), 16.0f);
    // The position is checked after each of the 600 steps, because an agent that cuts through the
    // box would still end at the right place.
    for (int i = 0; i < 60 * 10; ++i) {
        world.Step();
        ASSERT_FALSE(InsideBox(a.transform().position())) << "frame " << i;
    }
    // The agent may stop up to 0.2 m short because of stoppingDistance; 0.05 m is left for
    // tolerance.
    EXPECT_LT(Across(a.transform().position(), {8, 0, 0}), 0.25f);
    EXPECT_LT(a.remainingDistance(), 0.25f);
    EXPECT_LT(glm::length(a.velocity()), 0.05f);
    EXPECT_GT(a.transform().forward().x, 0.5f);  // turned toward its walk
}

TEST_F(AgentTest, UnreachableGoalHoldsTheReachableEndAndOffMeshIsRefused) {
    NavMeshAgent& a = Spawn({-8, 0, 0});
    // A goal on ground that can't be reached is accepted, and the destination becomes the end of
    // the reachable part. That is why it lies below x = 10 although 14 was asked for.
    ASSERT_TRUE(a.SetDestination({14, 0, 0}));  // on the island
    EXPECT_EQ(a.pathStatus(), NavMeshPathStatus::PathPartial);
    EXPECT_LT(a.destination().x, 10.0f);
    const Vec3 held = a.destination();
    EXPECT_FALSE(a.SetDestination({40, 0, 0}));  // nothing near it
    EXPECT_EQ(a.destination(), held);            // the old path stands
    a.ResetPath();
    EXPECT_FALSE(a.hasPath());
    EXPECT_EQ(a.remainingDistance(), 0);
    // With no path left, the steering target falls back to the agent's own position. The world has
    // not been stepped, so that is still where it was spawned.
    EXPECT_LT(Across(a.steeringTarget(), {-8, 0, 0}), 1e-3f);
}

TEST_F(AgentTest, NextPositionSlidesAlongObstaclesAndStaysOnTheMesh) {
    NavMeshAgent& a = Spawn({-3, 0, 0});
    a.updatePosition = false;
    a.SetNextPosition({3, 0, 0});  // straight through the box
    // The move starts at x = -3 and meets the side of the box at x = -1, so it must end before
    // that side and not appear beyond it.
    EXPECT_LT(a.nextPosition().x, -1.0f);
    a.SetNextPosition({-3, 0, 30});  // off the floor
    EXPECT_LE(a.nextPosition().z, 10.0f);
    EXPECT_NEAR(a.nextPosition().y, 0, 0.15f);
    // A NaN that was stored would spread into later moves, so it must not reach nextPosition.
    a.SetNextPosition({NAN, 0, 0});
    EXPECT_FALSE(std::isnan(a.nextPosition().x));
    EXPECT_EQ(a.transform().position(), (Vec3{-3, 0, 0}));  // updatePosition off: the transform is the owner's
}

TEST_F(AgentTest, WarpAndEnableRules) {
    NavMeshAgent& a = Spawn({-8, 0, 0});
    // Warp moves the transform at once, without a world step. It returns false when there is no
    // mesh near the target.
    EXPECT_TRUE(a.Warp({5, 0, 5}));
    EXPECT_LT(Across(a.transform().position(), {5, 0, 5}), 1e-3f);
    EXPECT_FALSE(a.Warp({50, 0, 0}));
    a.SetEnabled(false);
    EXPECT_FALSE(a.isOnNavMesh());
    EXPECT_FALSE(a.SetDestination({0, 0, 5}));
    a.SetEnabled(true);
    EXPECT_TRUE(a.isOnNavMesh());

    // An agent made before the World has a mesh joins it when one is set.
    World other;
    GameObject& early = other.CreateObject("Early");
    early.transform().SetPosition({-8, 0, 0});
    auto& e = early.AddComponent<NavMeshAgent>();
    EXPECT_FALSE(e.isOnNavMesh());
    // Setting the active mesh has to reach agents that already exist, not just those added later.
    NavMesh::SetActive(other, mesh);
    EXPECT_TRUE(e.isOnNavMesh());

    NavMeshAgent& lost = Spawn({0, 0, 40});
    EXPECT_FALSE(lost.isOnNavMesh());
    EXPECT_FALSE(lost.SetDestination({0, 0, 5}));
}

TEST_F(AgentTest, AreaMaskLimitsTheWalk) {
    NavMeshSource src;
    src.AddQuad({-10, 0, -10}, {0, 0, 10}, 0);
    src.AddQuad({0, 0, -10}, {10, 0, 10}, 2);
    auto twoAreas = NavMesh::Bake(src);
    ASSERT_TRUE(twoAreas);
    NavMeshAgent& a = Spawn({-5, 0, 0});
    // The mask has one bit per area: bit 0 allows area 0, and the right half, area 2, would need 1
    // << 2 = 4. The goal at x = 5 is therefore refused outright, not turned into a partial path.
    // With -1 all bits are set and the same goal is reached.
    a.areaMask = 1;  // area 0 only
    // Gives this agent its own mesh in place of the world's active one.
    a.SetNavMesh(twoAreas);
    ASSERT_TRUE(a.isOnNavMesh());
    EXPECT_FALSE(a.SetDestination({5, 0, 0}));
    a.areaMask = -1;
    EXPECT_TRUE(a.SetDestination({5, 0, 0}));
    EXPECT_EQ(a.pathStatus(), NavMeshPathStatus::PathComplete);
}

}  // namespace
}  // namespace engine
