// The preview host in the window: the loading screen, then the pretend game with the module's level bar and entry
// buttons; a click on the balance entry opens the hub under the top bar with its balance. Pixels are read where
// the templates put things (screen pixels of the 1080 x 1920 canvas, origin bottom-left).
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "apps/mmo_preview/preview_host.h"
#include "engine/input/input.h"
#include "engine/render/standalone/window_loop.h"
#include "support/window_mouse.h"
#include "engine/store/store.h"
#include "reward/mmo_module.h"
#include "sdk/loom.h"

namespace {

struct Rgb {
    int r = -1, g = -1, b = -1;
};
std::ostream& operator<<(std::ostream& o, const Rgb& c) {
    return o << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
}

Rgb PixelAt(engine::WindowRenderer& r, engine::Vec2 screen) {
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    if (!r.ReadPixels(&px, &w, &h) || px.empty()) return {};
    const engine::Vec2 p = r.viewport().ScreenToWindow(screen);
    const int x = std::clamp(static_cast<int>(p.x), 0, w - 1), y = std::clamp(static_cast<int>(p.y), 0, h - 1);
    const uint32_t v = px[static_cast<size_t>(y) * w + x];
    return {static_cast<int>(v >> 24), static_cast<int>((v >> 16) & 255), static_cast<int>((v >> 8) & 255)};
}


bool Greenish(const Rgb& c) { return c.g > c.r + 40 && c.g > c.b + 20; }
bool DarkGreen(const Rgb& c) { return c.r < 40 && c.g > c.r + 20 && c.g > c.b; }

// Where the templates put things.
const engine::Vec2 kLoadingFill{200, 440};       // the left end of the loading bar's fill
const engine::Vec2 kLoadingBackdrop{540, 1900};  // the loading backdrop, top centre
const engine::Vec2 kCashEntry{370, 820};         // the balance entry button, above its centre
const engine::Vec2 kSkinEntry{596, 790};         // the skin entry button's purple face, right of the shirt
const engine::Vec2 kPassedSpot{285, 1050};       // level 5's spot, passed at level 7 (its disc above the check)
const engine::Vec2 kTopBand{700, 1890};          // the top bar's band
const engine::Vec2 kTopIcon{150, 1810};          // the banknote icon of the balance bar

TEST(PreviewWindow, LoadingThenTheGameWithTheModulesWidgetsThenTheTopBar) {
    ASSERT_TRUE(engine::DisplayAvailable()) << "run under xvfb-run (CTest does)";
    char dirTemplate[] = "/tmp/hc-mmo-preview-XXXXXX";
    ASSERT_NE(::mkdtemp(dirTemplate), nullptr);
    engine::SetDataDirectory(dirTemplate);

    engine::World world;
    engine::Input::SetScreenSize(1080, 1920);
    Loom::Initialize();
    mmo_preview::PreviewHost host(world, {.level = 7, .balance = 12345, .returning = true});
    ASSERT_TRUE(host.ok()) << host.error();

    Rgb loadingFill, loadingBackdrop, cash, skin, spot, band, icon;
    int64_t playingFrom = -1;
    bool clicked = false, checkedTop = false;
    engine::WindowRunOptions w;
    w.paced = false;
    w.frames = 600;
    w.afterStep = [](int64_t) { SDL_Delay(1); };  // the server double answers on its own threads
    w.afterDraw = [&](int64_t frame, engine::WindowRenderer& r) {
        if (frame == 40) {  // the one-second loading of a returning player, two thirds through
            loadingFill = PixelAt(r, kLoadingFill);
            loadingBackdrop = PixelAt(r, kLoadingBackdrop);
        }
        if (playingFrom < 0 && host.Playing()) playingFrom = frame;
        if (playingFrom >= 0 && frame == playingFrom + 30) {
            cash = PixelAt(r, kCashEntry);
            skin = PixelAt(r, kSkinEntry);
            spot = PixelAt(r, kPassedSpot);
            testsupport::PushMouse(r, kCashEntry, true);
        }
        if (playingFrom >= 0 && frame == playingFrom + 32) {
            testsupport::PushMouse(r, kCashEntry, false);
            clicked = true;
        }
        if (clicked && frame == playingFrom + 80) {
            band = PixelAt(r, kTopBand);
            icon = PixelAt(r, kTopIcon);
            checkedTop = true;
            world.Quit();
        }
    };
    const engine::WindowRunResult run = engine::RunWindowLoop(world, w);
    ASSERT_TRUE(run.ok) << run.error;
    ASSERT_GE(playingFrom, 0) << "the module never let the game start";
    ASSERT_TRUE(checkedTop);

    EXPECT_TRUE(Greenish(loadingFill)) << loadingFill;
    EXPECT_TRUE(DarkGreen(loadingBackdrop)) << loadingBackdrop;
    EXPECT_TRUE(Greenish(cash)) << cash;
    EXPECT_GT(skin.b, 200) << skin;  // the purple skin entry
    EXPECT_GT(skin.r, skin.g) << skin;
    EXPECT_TRUE(Greenish(spot)) << spot;
    EXPECT_TRUE(DarkGreen(band)) << band;
    EXPECT_TRUE(Greenish(icon)) << icon;
    EXPECT_TRUE(reward::MMOModule::Instance().IsOn()) << "the balance entry opened the hub";
    std::filesystem::remove_all(dirTemplate);
}

}  // namespace
