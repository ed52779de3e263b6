// Plays the shipped guide the way a player does: waits for each step to take its input, then taps its button
// with the scripted pointer (a press and a release at the button's centre) or types a name into its field and
// ends the editing.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/rect_transform.h"
#include "reward/ui/mmo_guide.h"

namespace reward_test {

// Screen pixels of a rectangle's centre (a root canvas's world space is the screen's).
inline engine::Vec2 ScreenCentreOf(const engine::RectTransform& r) {
    const auto c = r.GetWorldCorners();
    return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
}

// A pointer press and release, a frame each.
inline void TapAt(engine::World& world, engine::Vec2 screen) {
    engine::Input::FeedPointerDown(screen);
    world.Step();
    engine::Input::FeedPointerUp(screen);
    world.Step();
}

// Steps until the guide's current step is shown and has taken its input (bounded: 5 s of game time).
inline bool WaitForStep(engine::World& world, const reward::MMOUIGuide& guide) {
    for (int frame = 0; frame < 300; ++frame) {
        const reward::MMOGuideStep* step = guide.CurrentStep();
        if (step && step->gameObject().activeInHierarchy()) {
            if (auto* tap = dynamic_cast<const reward::MMOGuideTap*>(step); tap && tap->StepEnabled()) return true;
            if (auto* input = dynamic_cast<const reward::MMOGuideInput*>(step);
                input && input->Field() && input->Field()->gameObject().activeInHierarchy())
                return true;
        }
        world.Step();
    }
    return false;
}

// Takes the current step: a tap on a tap step's button, or `name` typed into a name step's field.
inline void TakeStep(engine::World& world, reward::MMOUIGuide& guide, const std::string& name = "kit") {
    reward::MMOGuideStep* step = guide.CurrentStep();
    ASSERT_NE(step, nullptr);
    if (auto* tap = dynamic_cast<reward::MMOGuideTap*>(step)) {
        ASSERT_NE(tap->ExcuteButton(), nullptr);
        auto* r = tap->ExcuteButton()->GetComponent<engine::RectTransform>();
        ASSERT_NE(r, nullptr);
        TapAt(world, ScreenCentreOf(*r));
    } else if (auto* input = dynamic_cast<reward::MMOGuideInput*>(step)) {
        ASSERT_NE(input->Field(), nullptr);
        input->Field()->ActivateInputField();
        input->Field()->TypeText(name);
        input->Field()->Submit();
        world.Step();
    }
}

// Every step in turn until the guide closes; false when a step never took its input.
inline bool TapThroughGuide(engine::World& world, reward::MMOUIGuide& guide, const std::string& name = "kit") {
    for (int guard = 0; guard < 20 && guide.IsOpened(); ++guard) {
        if (!WaitForStep(world, guide)) return false;
        TakeStep(world, guide, name);
    }
    return !guide.IsOpened();
}

}  // namespace reward_test
