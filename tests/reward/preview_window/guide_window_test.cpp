// The first-visit guide in the window: its dark overlay has a real hole at the step's focus area. Pixels inside
// the hole are the screen below as it was before the guide opened; pixels outside are that screen darkened by the
// overlay. A click inside the hole takes the step (the hub opens and the guide moves on).
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>

#include "apps/mmo_preview/preview_host.h"
#include "engine/input/input.h"
#include "engine/render/standalone/window_loop.h"
#include "engine/store/store.h"
#include "reward/mmo_module.h"
#include "reward/preview_window/preview_pixels.h"
#include "reward/ui/mmo_guide.h"
#include "sdk/loom.h"
#include "support/window_mouse.h"

namespace {

using previewtest::PixelAt;
using previewtest::Rgb;

const engine::Vec2 kInHole{370, 820};     // the balance entry's banknote: step 0's focus area
const engine::Vec2 kOutside{540, 360};    // the "Perfect level" button, far from the hole and the hint
constexpr float kOverlayAlpha = 0xb8 / 255.0f;  // the guide's dark overlay (#000000b8)

bool Near(int a, int b, int tolerance) { return std::abs(a - b) <= tolerance; }

TEST(PreviewWindowGuide, TheGuidesHoleShowsTheScreenBelowAndTheOverlayDarkensTheRest) {
    ASSERT_TRUE(engine::DisplayAvailable()) << "run under xvfb-run (CTest does)";
    previewtest::PreviewSetting setting;
    ASSERT_TRUE(setting.ok());
    engine::World world;
    mmo_preview::PreviewHost host(world, {.level = 7, .balance = 12345, .returning = true});
    ASSERT_TRUE(host.ok()) << host.error();

    Rgb inBefore, outBefore, inAfter, outAfter;
    reward::MMOUIGuide* guide = nullptr;
    int64_t playingFrom = -1, guideFrom = -1;
    bool stepTaken = false, done = false;
    engine::WindowRunOptions w;
    w.paced = false;
    w.frames = 800;
    w.afterStep = [](int64_t) { SDL_Delay(1); };  // the server double answers on its own threads
    w.afterDraw = [&](int64_t frame, engine::WindowRenderer& r) {
        if (playingFrom < 0 && host.Playing()) playingFrom = frame;
        if (playingFrom < 0) return;
        if (frame == playingFrom + 30) {
            inBefore = PixelAt(r, kInHole);
            outBefore = PixelAt(r, kOutside);
            guide = reward::MMOModule::Instance().UIMgr().OpenUI<reward::MMOUIGuide>();
            guideFrom = frame;
        }
        if (guideFrom < 0 || !guide) return;
        auto* tap = dynamic_cast<reward::MMOGuideTap*>(guide->CurrentStep());
        if (frame == guideFrom + 60) {  // step 0 shown at once, its entrance over after 0.4 s
            inAfter = PixelAt(r, kInHole);
            outAfter = PixelAt(r, kOutside);
            stepTaken = tap && tap->StepEnabled();
            testsupport::PushMouse(r, kInHole, true);
        }
        if (frame == guideFrom + 62) testsupport::PushMouse(r, kInHole, false);
        if (frame == guideFrom + 100) {
            done = true;
            world.Quit();
        }
    };
    const engine::WindowRunResult run = engine::RunWindowLoop(world, w);
    ASSERT_TRUE(run.ok) << run.error;
    ASSERT_TRUE(done) << "the module never let the game start";
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(stepTaken) << "step 0 never took its tap";

    // Inside the hole: the screen below, unchanged.
    EXPECT_TRUE(Near(inAfter.r, inBefore.r, 6) && Near(inAfter.g, inBefore.g, 6) && Near(inAfter.b, inBefore.b, 6))
        << "before " << inBefore << ", with the guide " << inAfter;
    // Outside: the same screen under the overlay.
    const float keep = 1 - kOverlayAlpha;
    EXPECT_GT(outBefore.g, 80) << outBefore;  // a lit button, so that the darkening shows
    EXPECT_TRUE(Near(outAfter.r, static_cast<int>(outBefore.r * keep), 8) &&
                Near(outAfter.g, static_cast<int>(outBefore.g * keep), 8) &&
                Near(outAfter.b, static_cast<int>(outBefore.b * keep), 8))
        << "before " << outBefore << ", with the guide " << outAfter;
    // The click in the hole took the step: the hub is open and the guide waits at step 1.
    EXPECT_TRUE(reward::MMOModule::Instance().UIMgr().GetUI<reward::MMOUIMain>()->IsOpen());
    EXPECT_EQ(guide->StepIndex(), 1);
}

}  // namespace
