// The SDK demo screen in the window: two buttons pressed through SDL's event
// queue, their lines read back from the log panel being drawn.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/core/world.h"
#include "engine/render/standalone/window_loop.h"
#include "engine/ui/rect_transform.h"
#include "sdk/native_interface.h"
#include "sdk/sdk_demo.h"
#include "support/window_mouse.h"

// SDL and the X libraries keep caches that LeakSanitizer reports as leaks.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {

// The centre of a scene object's rectangle, in screen pixels.
engine::Vec2 ScreenCentre(engine::World& world, const std::string& path) {
    engine::GameObject* go = world.Find(path);
    EXPECT_NE(go, nullptr) << path;
    if (!go) return {};
    const auto* rect = go->GetComponent<engine::RectTransform>();
    return rect->WorldRect().center() * rect->ScaleFactor();
}


TEST(SdkDemoWindow, PressingTwoButtonsPutsTheirCallsAndAnswersOnTheLogPanel) {
    if (!engine::DisplayAvailable()) GTEST_SKIP() << "no display (run under xvfb-run)";
    VLMNativeInterface::SetInstance(std::make_shared<VLMNativeInterfaceDefault>());  // a desktop
    engine::World world;
    ASSERT_TRUE(sdk::OpenDemoScene(world).empty());
    auto* demo = world.FindObjectOfType<VelmoSDKDemo>();
    ASSERT_NE(demo, nullptr);
    engine::Vec2 levelStart, reward;
    std::string panel;
    engine::WindowRunOptions o;
    o.frames = 24;
    o.paced = false;
    o.afterDraw = [&](int64_t frame, engine::WindowRenderer& r) {
        if (frame == 2) {  // the grid has laid its buttons out
            levelStart = ScreenCentre(world, "Canvas/Buttons/OnButton_LevelStart");
            reward = ScreenCentre(world, "Canvas/Buttons/OnButton_ShowRewardAd");
        }
        if (frame == 4) testsupport::PushMouse(r, levelStart, true);
        if (frame == 6) testsupport::PushMouse(r, levelStart, false);
        if (frame == 10) testsupport::PushMouse(r, reward, true);
        if (frame == 12) testsupport::PushMouse(r, reward, false);
        if (frame == 22) panel = demo->logPanel->text;  // what the window is showing
    };
    const auto result = engine::RunWindowLoop(world, o);
    ASSERT_TRUE(result.ok) << result.error;
    const std::string want = "LevelStart(1)\nShowRewardAd(RV_GetDoubleCoin)\nreward show failed: the advert is not ready";
    EXPECT_NE(panel.find(want), std::string::npos) << panel;
    VLMNativeInterface::SetInstance(nullptr);
}

}  // namespace
