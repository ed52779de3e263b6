// A World on the fixed 60 fps clock with one object to animate.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/tween/manager.h"
#include "engine/tween/shortcuts.h"

namespace engine::testing {

class TweenWorld : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    World world;
    TweenManager& tweens = TweenManager::Of(world);
    GameObject& obj = world.CreateObject("Mover");
    Transform& tr = obj.transform();
    std::vector<std::string> log;

    void Frames(int n) { world.StepFrames(n); }
    // Seconds of tween time after `frames` updates.
    static float At(int frames) { return static_cast<float>(frames) * kDt; }
};

}  // namespace engine::testing
