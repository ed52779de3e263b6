// The components are built from a template file's fields, with the animator
// controller loaded by path through the content's asset loader.
#include <gtest/gtest.h>

#include <typeindex>

#include "engine/core/content.h"
#include "navagent/agent/fixture.h"

namespace navagent::testing {
namespace {

// Builds a walking character in two ways, from template text and by adding components in code, and
// has each walk to a destination on the baked floor. Both step the world until the stop callback
// fires, or 600 steps at most, and expect exactly one call, with true.
TEST(RootMotionContent, TemplateSetsFieldsAndLoadsTheController) {
    RegisterNavAgentTypes();
    auto controller = engine::AnimatorController::FromText(kLocomotionController, nullptr);
    ASSERT_TRUE(controller);
    // Serves the controller only when both path and type match; the null result for other requests
    // is what the broken template below relies on.
    engine::AssetLoader assets = [&](const std::string& path, std::type_index type) -> std::shared_ptr<void> {
        if (path == "anim/locomotion.json" && type == std::type_index(typeid(engine::AnimatorController)))
            return std::const_pointer_cast<engine::AnimatorController>(controller);
        return nullptr;
    };
    const char* node = R"({ "name": "Walker", "position": [-8, 0, -6], "rotation": [0, 90, 0], "components": [
        { "type": "NavMeshAgent", "stoppingDistance": 0.2, "angularSpeed": 180 },
        { "type": "Animator", "controller": "anim/locomotion.json" },
        { "type": "RootMotionNavMeshAgent", "_approachDistance": 1.2, "_animationMovingMinValue": 0.25 } ] })";
    engine::ContentResult built = engine::BuildTemplateFromText(node, assets, "walker.json");
    ASSERT_TRUE(built.ok()) << (built.errors.empty() ? "" : built.errors.front());

    engine::World world;
    engine::NavMesh::SetActive(world, FloorWithBoxMesh());
    engine::GameObject& g = world.Instantiate(*built.root);
    auto* mover = g.GetComponent<RootMotionNavMeshAgent>();
    ASSERT_TRUE(mover);
    EXPECT_EQ(mover->ApproachDistance(), 1.2f);
    EXPECT_EQ(mover->AnimationMovingMinValue(), 0.25f);
    // The template sets these two on the NavMeshAgent entry, so reading them through the mover
    // shows that it reports the agent's values.
    EXPECT_EQ(mover->StoppingDistance(), 0.2f);
    EXPECT_EQ(mover->AngularSpeed(), 180);
    StopRecorder r;
    // The route runs along z = -6 from x = -8 to -3, clear of the box, which spans -1 to 1.
    ASSERT_TRUE(mover->SetDestination({-3, 0, -6}, r.Callback()));
    for (int i = 0; i < 60 * 10 && r.calls == 0; ++i) world.Step();
    EXPECT_EQ(r.calls, 1);
    EXPECT_TRUE(r.last);

    const char* broken =
        R"({ "name": "Broken", "components": [ { "type": "Animator", "controller": "anim/none.json" } ] })";
    engine::ContentResult bad = engine::BuildTemplateFromText(broken, assets, "broken.json");
    EXPECT_FALSE(bad.errors.empty());
}

// The mover is added before the agent and animator it works with, the reverse of MakeCharacter's
// order.
TEST(RootMotionContent, ComponentsAddedAfterItAreTakenAtStart) {
    engine::World world;
    engine::NavMesh::SetActive(world, FloorWithBoxMesh());
    engine::GameObject& g = world.CreateObject("Late");
    g.transform().SetPosition({-8, 0, -6});
    g.transform().SetRotation(engine::Euler(0, 90, 0));
    auto& mover = g.AddComponent<RootMotionNavMeshAgent>();
    auto& agent = g.AddComponent<engine::NavMeshAgent>();
    g.AddComponent<engine::Animator>().SetController(
        engine::AnimatorController::FromText(kLocomotionController, nullptr));
    // One step lets the mover start; the agent's updatePosition being off afterwards shows that it
    // found the agent added after it.
    world.Step();
    EXPECT_FALSE(agent.updatePosition);
    StopRecorder r;
    ASSERT_TRUE(mover.SetDestination({-4, 0, -6}, r.Callback()));
    for (int i = 0; i < 60 * 10 && r.calls == 0; ++i) world.Step();
    EXPECT_EQ(r.calls, 1);
    EXPECT_TRUE(r.last);
}

}  // namespace
}  // namespace navagent::testing
