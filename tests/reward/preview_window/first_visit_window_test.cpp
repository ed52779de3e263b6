// The preview host's first visit from a fresh save, in the window, driven only by input through SDL's queue: the
// loading screen, the intro movie (skipped once its skip button shows), the first registration (a name typed and
// submitted), the guide (each step's button clicked, the name step typed into), and then the hub, reached through
// the game's balance entry, with the daily reward claimed.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "apps/mmo_preview/preview_host.h"
#include "engine/render/standalone/window_loop.h"
#include "reward/mmo_module.h"
#include "reward/mmo_user_data.h"
#include "reward/preview_window/preview_pixels.h"
#include "reward/support/guide_driver.h"
#include "reward/ui/mmo_daily.h"
#include "reward/ui/mmo_fill.h"
#include "support/window_mouse.h"

namespace {

using reward_test::ScreenCentreOf;

const engine::Vec2 kField{540, 1000}, kSubmit{540, 810};  // the first registration's name field and submit button
const engine::Vec2 kCashEntry{370, 820};                   // the game's balance entry

void Type(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, utf8, sizeof(e.text.text));
    SDL_PushEvent(&e);
}
void Key(SDL_Keycode sym) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    SDL_PushEvent(&e);
}

// One click at a time: a press now, its release two frames on.
class Clicker {
public:
    void Click(engine::WindowRenderer& r, engine::Vec2 at, int64_t frame) {
        testsupport::PushMouse(r, at, true);
        at_ = at;
        releaseAt_ = frame + 2;
    }
    bool Busy(engine::WindowRenderer& r, int64_t frame) {
        if (releaseAt_ < 0) return false;
        if (frame >= releaseAt_) {
            testsupport::PushMouse(r, at_, false);
            releaseAt_ = -1;
        }
        return true;
    }

private:
    engine::Vec2 at_;
    int64_t releaseAt_ = -1;
};

TEST(PreviewWindowFirstVisit, AFirstVisitRunsMovieRegistrationAndGuideAndReachesTheHubWithTheDailyRewardClaimed) {
    ASSERT_TRUE(engine::DisplayAvailable()) << "run under xvfb-run (CTest does)";
    previewtest::PreviewSetting setting;
    ASSERT_TRUE(setting.ok());
    engine::Prefs::Reload();
    reward::MMOUserData::Unload();  // a fresh player, whatever an earlier test of this process loaded
    engine::World world;
    mmo_preview::PreviewHost host(world, {.balance = 100});
    ASSERT_TRUE(host.ok()) << host.error();

    bool movieSkipped = false, registered = false, hubChecked = false;
    int64_t fillOpenedAt = -1, guideDoneAt = -1, movieSeenAt = -1;
    int guideClicked = -1;       // the last guide step whose button was clicked
    int64_t nameTypedFor = -1;   // the frame the name step's text went in
    bool hubOpen = false, dailyClaimed = false;
    Clicker mouse;
    engine::WindowRunOptions w;
    w.paced = false;
    w.frames = 3000;
    w.afterStep = [](int64_t) { SDL_Delay(1); };  // the server double answers on its own threads
    w.afterDraw = [&](int64_t frame, engine::WindowRenderer& r) {
        if (mouse.Busy(r, frame)) return;
        reward::MMOUIManager& ui = reward::MMOModule::Instance().UIMgr();
        // The movie: its skip button shows after 3 s.
        if (reward::MMOMovie* movie = world.FindObjectOfType<reward::MMOMovie>()) {
            if (movieSeenAt < 0) movieSeenAt = frame;
            engine::Button* skip = movie->SkipButton();
            if (skip && skip->gameObject().activeInHierarchy() && frame > movieSeenAt + 200) {
                mouse.Click(r, ScreenCentreOf(*skip->GetComponent<engine::RectTransform>()), frame);
                movieSkipped = true;
            }
            return;
        }
        // The first registration: a name into its field, then submit.
        reward::MMOUIFirstFill* fill = ui.GetUI<reward::MMOUIFirstFill>();
        if (fill && fill->IsOpen()) {
            if (fillOpenedAt < 0) fillOpenedAt = frame;
            const int64_t t = frame - fillOpenedAt;
            if (t == 30) mouse.Click(r, kField, frame);
            if (t == 34) Type("Kit");
            if (t == 36) Key(SDLK_RETURN);
            if (t == 40) {
                mouse.Click(r, kSubmit, frame);
                registered = true;
            }
            return;
        }
        // The guide: each step's button once it takes its tap; the name step gets a name.
        reward::MMOUIGuide* guide = ui.GetUI<reward::MMOUIGuide>();
        if (guide && guide->IsOpen()) {
            reward::MMOGuideStep* step = guide->CurrentStep();
            if (!step || !step->gameObject().activeInHierarchy()) return;
            if (auto* tap = dynamic_cast<reward::MMOGuideTap*>(step)) {
                if (tap->StepEnabled() && guideClicked < guide->StepIndex()) {
                    guideClicked = guide->StepIndex();
                    mouse.Click(r, ScreenCentreOf(*tap->ExcuteButton()->GetComponent<engine::RectTransform>()),
                                frame);
                }
            } else if (auto* input = dynamic_cast<reward::MMOGuideInput*>(step)) {
                if (input->Field() && input->Field()->isFocused() && nameTypedFor < 0) {
                    Type("Kit");
                    nameTypedFor = frame;
                }
                if (nameTypedFor >= 0 && frame == nameTypedFor + 3) Key(SDLK_RETURN);
            }
            return;
        }
        if (guideClicked < 0) return;  // still loading
        // After the guide: the game runs; its balance entry opens the hub.
        if (guideDoneAt < 0) guideDoneAt = frame;
        const int64_t t = frame - guideDoneAt;
        if (t == 30) mouse.Click(r, kCashEntry, frame);
        if (t == 90) {
            reward::MMOUIMain* hub = ui.GetUI<reward::MMOUIMain>();
            hubOpen = hub && hub->IsOpen();
            auto* daily = hub ? hub->gameObject().GetComponentInChildren<reward::MMODailyTask>(false) : nullptr;
            engine::Transform* mark = daily ? daily->transform().Find("Claimed") : nullptr;  // the template's mark
            dailyClaimed = mark && mark->gameObject().activeInHierarchy();
            hubChecked = true;
            world.Quit();
        }
    };
    const engine::WindowRunResult run = engine::RunWindowLoop(world, w);
    ASSERT_TRUE(run.ok) << run.error;
    EXPECT_TRUE(movieSkipped);
    EXPECT_TRUE(registered);
    EXPECT_EQ(guideClicked, 5) << "the guide's last step was never clicked";
    ASSERT_TRUE(hubChecked) << "the first visit never reached the game after the guide";

    reward::MMOUserData& data = reward::MMOUserData::Instance();
    EXPECT_TRUE(data.IsMovieFinished());
    EXPECT_TRUE(data.HasFirstSubmitted());
    EXPECT_EQ(data.Username(), "Kit");
    EXPECT_TRUE(data.IsGuideFinished());
    EXPECT_TRUE(host.Playing()) << "the guide's end let the game start";
    EXPECT_TRUE(hubOpen);
    EXPECT_TRUE(dailyClaimed) << "the hub's daily widget shows today's reward claimed";
    EXPECT_EQ(data.FindTaskRecordOfType(reward::MMOTaskType::DailyReward), nullptr);
    EXPECT_EQ(host.Agent().diamond, 150);  // the daily reward, paid into the game's balance
    reward::MMOUserData::Unload();
}

}  // namespace
