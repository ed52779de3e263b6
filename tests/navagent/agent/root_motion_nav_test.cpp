// RootMotionNav, the small example: the speed parameter follows the distance.
#include <gtest/gtest.h>

#include "navagent/agent/fixture.h"

namespace navagent::testing {
namespace {

using engine::Vec3;

// From 0.3 m on the speed is a quarter of the distance, capped at 0.5 from 2 m: 1.99 / 4 = 0.4975.
// Below 0.3 m it drops straight to 0, so 0.29 gives 0 and not 0.0725.
struct SpeedCase {
    float distance, speed;
};
class SpeedForDistanceTable : public ::testing::TestWithParam<SpeedCase> {};
TEST_P(SpeedForDistanceTable, Value) {
    EXPECT_NEAR(RootMotionNav::SpeedForDistance(GetParam().distance), GetParam().speed, 1e-6f);
}
INSTANTIATE_TEST_SUITE_P(Distances, SpeedForDistanceTable,
                         ::testing::Values(SpeedCase{0, 0}, SpeedCase{0.29f, 0}, SpeedCase{0.3f, 0.075f},
                                           SpeedCase{1, 0.25f}, SpeedCase{1.99f, 0.4975f}, SpeedCase{2, 0.5f},
                                           SpeedCase{3, 0.5f}));

TEST(RootMotionNavExample, WalksToItsTargetAndSettles) {
    engine::World world;
    engine::NavMesh::SetActive(world, FloorWithBoxMesh());
    engine::GameObject& g = world.CreateObject("Example");
    g.transform().SetPosition({-8, 0, -6});
    auto& agent = g.AddComponent<engine::NavMeshAgent>();
    auto& animator = g.AddComponent<engine::Animator>();
    std::string error;
    auto controller = engine::AnimatorController::FromText(R"({
      "parameters": [ { "name": "Speed", "type": "float" } ],
      "states": [ { "name": "Walk", "clip": { "length": 1, "loop": true,
          "rootMotion": { "velocity": [0, 0, 2], "scaleParameter": "Speed" } } } ] })",
                                                           &error);
    ASSERT_TRUE(controller) << error;
    animator.SetController(controller);
    auto& nav = g.AddComponent<RootMotionNav>();
    world.Step();  // Start
    EXPECT_FALSE(agent.updatePosition);
    EXPECT_EQ(animator.GetFloat("Speed"), 0);  // standing on its own target
    // The target is 6 m off, beyond the 2 m where the cap begins, so the next step must show the
    // full 0.5.
    nav.SetTarget({-2, 0, -6});
    world.Step();
    EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 0.5f);
    // At 0.5 the clip's 2 m/s becomes 1 m/s, and the last two metres slow down with the distance;
    // fifteen seconds leave ample time for 6 m.
    world.StepFrames(60 * 15);
    const Vec3 p = g.transform().position();
    // The walk ends as soon as the distance is under 0.3 m, so the character rests short of the
    // target; 0.35 allows for that, and height is left out.
    EXPECT_LT(glm::length(Vec3{p.x + 2, 0, p.z + 6}), 0.35f);
    EXPECT_EQ(animator.GetFloat("Speed"), 0);
}

}  // namespace
}  // namespace navagent::testing
