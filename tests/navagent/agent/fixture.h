// A character on a baked floor: NavMeshAgent, an Animator whose locomotion
// clip carries root motion scaled by the locomotion parameter, and the
// RootMotionNavMeshAgent on top. The floor is 20 x 20 m with a 2 x 2 x 2 m box
// at its centre.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/nav/agent.h"
#include "engine/nav/navmesh.h"
#include "navagent/root_motion_nav_mesh_agent.h"

namespace navagent::testing {

inline const char* kLocomotionController = R"({
  "parameters": [ { "name": "Locomotion", "type": "float" } ],
  "states": [ { "name": "Locomotion", "clip": { "length": 1, "loop": true,
      "rootMotion": { "velocity": [0, 0, 1.5], "scaleParameter": "Locomotion" } } } ]
})";

inline std::shared_ptr<engine::NavMesh> FloorWithBoxMesh() {
    static std::shared_ptr<engine::NavMesh> mesh = [] {
        engine::NavMeshSource src;
        src.AddQuad({-10, 0, -10}, {10, 0, 10});
        src.AddBox({0, 1, 0}, {2, 2, 2});
        std::string error;
        auto m = engine::NavMesh::Bake(src, {}, &error);
        EXPECT_TRUE(m) << error;
        return m;
    }();
    return mesh;
}

struct Character {
    engine::GameObject* object = nullptr;
    engine::NavMeshAgent* agent = nullptr;
    engine::Animator* animator = nullptr;
    RootMotionNavMeshAgent* mover = nullptr;

    engine::Vec3 position() const { return object->transform().position(); }
    engine::Vec3 forward() const { return object->transform().forward(); }
};

inline Character MakeCharacter(engine::World& world, const engine::Vec3& at, float yawDegrees = 0) {
    // Setting the mesh again would place every agent of the world afresh.
    if (engine::NavMesh::Active(world) != FloorWithBoxMesh()) engine::NavMesh::SetActive(world, FloorWithBoxMesh());
    Character c;
    c.object = &world.CreateObject("Character");
    c.object->transform().SetPosition(at);
    c.object->transform().SetRotation(engine::Euler(0, yawDegrees, 0));
    c.agent = &c.object->AddComponent<engine::NavMeshAgent>();
    c.agent->stoppingDistance = 0.1f;
    c.animator = &c.object->AddComponent<engine::Animator>();
    std::string error;
    auto controller = engine::AnimatorController::FromText(kLocomotionController, &error);
    EXPECT_TRUE(controller) << error;
    c.animator->SetController(controller);
    c.mover = &c.object->AddComponent<RootMotionNavMeshAgent>();
    return c;
}

// Counts a stop callback's calls and remembers the last argument.
struct StopRecorder {
    int calls = 0;
    bool last = false;
    RootMotionNavMeshAgent::StopCallback Callback() {
        return [this](bool ok) {
            ++calls;
            last = ok;
        };
    }
};

}  // namespace navagent::testing
