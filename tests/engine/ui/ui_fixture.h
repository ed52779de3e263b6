// A world with one portrait canvas and helpers to build UI objects in it.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/ui.h"

namespace uitest {

using namespace engine;

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterUiTypes();
        Input::Reset();
        Input::SetPlatform(PlatformKind::Desktop);
        Input::SetScreenSize(1080, 1920);
        world = std::make_unique<World>();
        canvasObj = &world->CreateObject("Canvas");
        canvasObj->AddComponent<RectTransform>();
        canvas = &canvasObj->AddComponent<Canvas>();
    }
    void TearDown() override {
        world.reset();
        Input::Reset();
        Input::SetScreenSize(1080, 1920);
    }

public:
    // A child with a rectangle: anchors at the parent's centre unless given.
    RectTransform& Rect(const std::string& name, Transform* parent, Vec2 pos, Vec2 size, Vec2 anchorMin = {0.5f, 0.5f},
                        Vec2 anchorMax = {0.5f, 0.5f}, Vec2 pivot = {0.5f, 0.5f}) {
        GameObject& g = world->CreateObject(name);
        g.transform().SetParent(parent ? parent : &canvasObj->transform(), false);
        auto& rt = g.AddComponent<RectTransform>();
        rt.anchorMin = anchorMin;
        rt.anchorMax = anchorMax;
        rt.pivot = pivot;
        rt.sizeDelta = size;
        rt.SetAnchoredPosition(pos);
        return rt;
    }
    Image& ImageAt(const std::string& name, Transform* parent, Vec2 pos, Vec2 size) {
        return Rect(name, parent, pos, size).gameObject().AddComponent<Image>();
    }
    Button& ButtonAt(const std::string& name, Transform* parent, Vec2 pos, Vec2 size) {
        auto& img = ImageAt(name, parent, pos, size);
        return img.gameObject().AddComponent<Button>();
    }

    // Screen pixels of a canvas point (the default canvas scale is 1 at 1080 x 1920).
    void Down(Vec2 p) { Input::FeedPointerDown(p); }
    void Move(Vec2 p) { Input::FeedPointerMove(p); }
    void Up(Vec2 p) { Input::FeedPointerUp(p); }
    void Tap(Vec2 p) {
        Down(p);
        world->Step();
        Up(p);
        world->Step();
    }

    std::unique_ptr<World> world;
    GameObject* canvasObj = nullptr;
    Canvas* canvas = nullptr;
};

}  // namespace uitest
