// A world with one portrait canvas (1080 x 1920, scale 1) and helpers that build UI objects in it, for the
// module's widget and screen tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "reward/widgets/mmo_widget_types.h"
#include "engine/ui/ui.h"

namespace reward_test {

// Objects made through Rect and Add hang under the canvas unless given another parent, and live in
// the one world held here. Types are registered and the input state is reset and sized before that
// world exists. Time moves only when a test steps it, so nothing animates between two checks.
class WidgetWorld {
public:
    WidgetWorld() {
        engine::RegisterUiTypes();
        reward::RegisterMMOWidgetTypes();
        engine::Input::Reset();
        engine::Input::SetScreenSize(1080, 1920);
        world = std::make_unique<engine::World>();
        canvasObj = &world->CreateObject("Canvas");
        canvasObj->AddComponent<engine::RectTransform>();
        canvas = &canvasObj->AddComponent<engine::Canvas>();
    }
    // The world goes first, while the input state it ran with still stands; the reset then keeps
    // this test's pointer state from the next one.
    ~WidgetWorld() {
        world.reset();
        engine::Input::Reset();
    }

    // A null parent means the canvas.
    engine::RectTransform& Rect(const std::string& name, engine::Transform* parent, engine::Vec2 pos = {0, 0},
                                engine::Vec2 size = {100, 100}) {
        engine::GameObject& g = world->CreateObject(name);
        g.transform().SetParent(parent ? parent : &canvasObj->transform(), false);
        auto& rt = g.AddComponent<engine::RectTransform>();
        rt.sizeDelta = size;
        rt.SetAnchoredPosition(pos);
        return rt;
    }
    // The rectangle is built first, so the new component finds a RectTransform already on its
    // object.
    template <class T>
    T& Add(const std::string& name, engine::Transform* parent, engine::Vec2 pos = {0, 0},
           engine::Vec2 size = {100, 100}) {
        return Rect(name, parent, pos, size).gameObject().template AddComponent<T>();
    }
    double Now() const { return world->clock().time(); }
    void StepSeconds(double s) { world->StepSeconds(s); }

    std::unique_ptr<engine::World> world;
    engine::GameObject* canvasObj = nullptr;
    engine::Canvas* canvas = nullptr;
};

}  // namespace reward_test
