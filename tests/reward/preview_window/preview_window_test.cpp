// The preview host in the window: the loading screen, then the pretend game with the module's level bar and entry
// buttons; a click on the balance entry opens the hub under the top bar with its balance; the skin entry opens the
// hub's skin page and the hub's close button closes it again. The end of a level, as a person clicks it: a skin
// card after a skin-piece level, a bonus pop-up after a perfect one. Pixels are read where the templates put things
// (screen pixels of the 1080 x 1920 canvas, origin bottom-left). A first run's registration is typed and submitted
// through SDL's queue.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "apps/mmo_preview/preview_host.h"
#include "engine/input/input.h"
#include "engine/render/standalone/window_loop.h"
#include "reward/preview_window/preview_pixels.h"
#include "support/window_mouse.h"
#include "engine/store/store.h"
#include "reward/mmo_module.h"
#include "reward/ui/mmo_screens.h"
#include "reward/mmo_user_data.h"
#include "reward/ui/mmo_bonus.h"
#include "reward/ui/mmo_fill.h"
#include "sdk/loom.h"

namespace {

using previewtest::Greenish;
using previewtest::PixelAt;
using previewtest::Rgb;

bool DarkGreen(const Rgb& c) { return c.r < 40 && c.g > c.r + 20 && c.g > c.b; }

// Where the templates put things.
const engine::Vec2 kLoadingFill{200, 440};       // the left end of the loading bar's fill
const engine::Vec2 kLoadingBackdrop{540, 1900};  // the loading backdrop, top centre
const engine::Vec2 kCashEntry{370, 820};         // the balance entry button, above its centre
const engine::Vec2 kSkinEntry{596, 790};         // the skin entry button's purple face, right of the shirt
const engine::Vec2 kPassedSpot{285, 1050};       // level 5's spot, passed at level 7 (its disc above the check)
const engine::Vec2 kTopBand{700, 1890};          // the top bar's band
const engine::Vec2 kTopIcon{150, 1810};          // the banknote icon of the balance bar

// A fresh data directory for the module, the phone-sized screen and the main-thread queue, then a World.
class PreviewWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine::DisplayAvailable()) << "run under xvfb-run (CTest does)";
        char dirTemplate[] = "/tmp/hc-mmo-preview-XXXXXX";
        ASSERT_NE(::mkdtemp(dirTemplate), nullptr);
        dir = dirTemplate;
        engine::SetDataDirectory(dir);
        engine::Input::SetScreenSize(1080, 1920);
        Loom::Initialize();
        worldPtr = std::make_unique<engine::World>();
    }
    void TearDown() override {
        worldPtr.reset();
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }
    std::string dir;
    std::unique_ptr<engine::World> worldPtr;
};

TEST_F(PreviewWindow, LoadingThenTheGameWithTheModulesWidgetsThenTheTopBar) {
    engine::World& world = *worldPtr;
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
}

// Where the hub's templates put things: the panel's centre is at (540, 810), the first row of either page at
// y 990, the rows 238 apart; the buttons sit on the right of a row, the icons on its left.
const engine::Vec2 kHubClose{980, 1530};      // the hub's close button
const engine::Vec2 kTaskWatch{870, 946};      // the first task's advert button (orange)
const engine::Vec2 kTaskIcon{135, 1005};      // the first task's icon: the video task's orange screen
const engine::Vec2 kInviteButton{775, 207};   // the invitation row's invite button (green), left of its label
const engine::Vec2 kSkinRedeem{775, 957};     // the first skin's redeem button (green), left of its label
const engine::Vec2 kSkinHelmet{170, 1000};    // the first skin's red helmet, in colour: it has every piece
const engine::Vec2 kLockedSkin{150, 722};     // the second skin's blue head, grey: it is locked
const engine::Vec2 kSkinAdvert{870, 744};     // the second skin's advert button (orange)

bool Orange(const Rgb& c) { return c.r > 200 && c.g > 90 && c.g < 190 && c.b < 90; }
bool ButtonGreen(const Rgb& c) { return c.g > c.r + 60 && c.g > c.b + 30; }
bool Grey(const Rgb& c) { return std::abs(c.r - c.g) < 16 && std::abs(c.g - c.b) < 16 && c.r > 30 && c.r < 200; }

TEST_F(PreviewWindow, TheHubsSkinPageAndTaskPageDrawTheirCells) {
    engine::World& world = *worldPtr;
    mmo_preview::PreviewHost host(world, {.level = 3, .returning = true, .seedSkins = true});
    ASSERT_TRUE(host.ok()) << host.error();

    // Clicks (press, release two frames later) and samples, in frames after the game started.
    struct Sample {
        const char* name;
        engine::Vec2 at;
        Rgb seen;
    };
    Sample skinPage[] = {{"skin redeem", kSkinRedeem, {}}, {"skin helmet", kSkinHelmet, {}},
                         {"locked skin", kLockedSkin, {}}, {"skin advert", kSkinAdvert, {}}};
    Sample taskPage[] = {{"task advert", kTaskWatch, {}}, {"task icon", kTaskIcon, {}},
                         {"invite button", kInviteButton, {}}};
    int partOnSkins = -1, partOnTasks = -1;
    int64_t playingFrom = -1;
    bool done = false;
    engine::WindowRunOptions w;
    w.paced = false;
    w.frames = 900;
    w.afterStep = [](int64_t) { SDL_Delay(1); };
    w.afterDraw = [&](int64_t frame, engine::WindowRenderer& r) {
        if (playingFrom < 0 && host.Playing()) playingFrom = frame;
        if (playingFrom < 0) return;
        const int64_t f = frame - playingFrom;
        reward::MMOUIMain* hub = reward::MMOModule::Instance().UIMgr().GetUI<reward::MMOUIMain>();
        if (f == 30 || f == 32) testsupport::PushMouse(r, kSkinEntry, f == 30);
        if (f == 90) {
            for (Sample& s : skinPage) s.seen = PixelAt(r, s.at);
            if (hub) partOnSkins = hub->Part();
        }
        if (f == 92 || f == 94) testsupport::PushMouse(r, kHubClose, f == 92);
        if (f == 150 || f == 152) testsupport::PushMouse(r, kCashEntry, f == 150);
        if (f == 210) {
            for (Sample& s : taskPage) s.seen = PixelAt(r, s.at);
            if (hub) partOnTasks = hub->Part();
            done = true;
            world.Quit();
        }
    };
    const engine::WindowRunResult run = engine::RunWindowLoop(world, w);
    ASSERT_TRUE(run.ok) << run.error;
    ASSERT_TRUE(done) << "the module never let the game start";
    EXPECT_EQ(partOnSkins, 1) << "the skin entry opens the skin page";
    EXPECT_EQ(partOnTasks, 0) << "the balance entry opens the task page";
    EXPECT_TRUE(ButtonGreen(skinPage[0].seen)) << skinPage[0].name << " " << skinPage[0].seen;
    EXPECT_TRUE(skinPage[1].seen.r > 150 && skinPage[1].seen.g < 80)  // red, not grey
        << skinPage[1].name << " " << skinPage[1].seen;
    EXPECT_TRUE(Grey(skinPage[2].seen)) << skinPage[2].name << " " << skinPage[2].seen;
    EXPECT_TRUE(Orange(skinPage[3].seen)) << skinPage[3].name << " " << skinPage[3].seen;
    EXPECT_TRUE(Orange(taskPage[0].seen)) << taskPage[0].name << " " << taskPage[0].seen;
    EXPECT_TRUE(Orange(taskPage[1].seen)) << taskPage[1].name << " " << taskPage[1].seen;
    EXPECT_TRUE(ButtonGreen(taskPage[2].seen)) << taskPage[2].name << " " << taskPage[2].seen;
}

// Where the end flow's pop-ups are (screen pixels).
const engine::Vec2 kFinishLevel{540, 540};    // the pretend game's "Finish level" button
const engine::Vec2 kPerfectLevel{540, 360};   // its "Perfect level" button
const engine::Vec2 kCardFace{230, 1480};      // the skin card's face, left of its glow, once it has flipped
const engine::Vec2 kCardClaim{780, 320};      // the card's claim button
const engine::Vec2 kCardClaimFace{920, 320};  // its green face, right of its label
const engine::Vec2 kBonusAdFace{800, 680};    // the bonus's advert button, right of its label
const engine::Vec2 kBonusNo{540, 530};        // the bonus's plain claim

TEST_F(PreviewWindow, ASkinCardAfterASkinPieceLevelThenABonusAfterAPerfectOne) {
    mmo_preview::PreviewHost host(*worldPtr, {.level = 3, .balance = 100, .returning = true});
    ASSERT_TRUE(host.ok()) << host.error();
    reward::MMOUIManager& ui = reward::MMOModule::Instance().UIMgr();

    enum class Step { WaitGame, Finish, WaitCard, Claim, WaitLevel4, Perfect, WaitBonus, TakeBonus, WaitPaid, Done };
    Step step = Step::WaitGame;
    int64_t at = 0;  // the frame the current step began
    Rgb face, claim, adFace;
    int offer = 0, piecesBefore = 0;
    engine::WindowRunOptions w;
    w.paced = false;
    w.frames = 1200;
    w.afterStep = [](int64_t) { SDL_Delay(1); };
    w.afterDraw = [&](int64_t frame, engine::WindowRenderer& r) {
        auto next = [&](Step s) {
            step = s;
            at = frame;
        };
        auto* card = ui.GetUI<reward::MMOUISkinPiece>();
        auto* bonus = ui.GetUI<reward::MMOUIBonusGeneral>();
        switch (step) {
            case Step::WaitGame:
                if (host.Playing()) next(Step::Finish);
                break;
            case Step::Finish:  // a click on "Finish level"
                if (frame == at + 20) testsupport::PushMouse(r, kFinishLevel, true);
                if (frame == at + 22) {
                    testsupport::PushMouse(r, kFinishLevel, false);
                    next(Step::WaitCard);
                }
                break;
            case Step::WaitCard:
                if (card && card->IsOpened()) next(Step::Claim);
                break;
            case Step::Claim:
                if (frame == at + 50) {  // jumped and flipped
                    face = PixelAt(r, kCardFace);
                    claim = PixelAt(r, kCardClaimFace);
                    piecesBefore = reward::MMOUserData::Instance().GetSkinPieceCount(card->SkinID());
                    testsupport::PushMouse(r, kCardClaim, true);
                }
                if (frame == at + 52) {
                    testsupport::PushMouse(r, kCardClaim, false);
                    next(Step::WaitLevel4);
                }
                break;
            case Step::WaitLevel4:
                if (!card->IsOpened() && host.Playing() && host.Agent().level == 4) next(Step::Perfect);
                break;
            case Step::Perfect:
                if (frame == at + 20) testsupport::PushMouse(r, kPerfectLevel, true);
                if (frame == at + 22) {
                    testsupport::PushMouse(r, kPerfectLevel, false);
                    next(Step::WaitBonus);
                }
                break;
            case Step::WaitBonus:
                if (bonus && bonus->IsOpened()) next(Step::TakeBonus);
                break;
            case Step::TakeBonus:
                if (frame == at + 30) {
                    adFace = PixelAt(r, kBonusAdFace);
                    offer = bonus->BonusCount();
                    testsupport::PushMouse(r, kBonusNo, true);
                }
                if (frame == at + 32) {
                    testsupport::PushMouse(r, kBonusNo, false);
                    next(Step::WaitPaid);
                }
                break;
            case Step::WaitPaid:
                if (!bonus->IsOpened()) {
                    next(Step::Done);
                    worldPtr->Quit();
                }
                break;
            case Step::Done:
                break;
        }
    };
    const engine::WindowRunResult run = engine::RunWindowLoop(*worldPtr, w);
    ASSERT_TRUE(run.ok) << run.error;
    ASSERT_EQ(step, Step::Done) << "stopped at step " << static_cast<int>(step);

    EXPECT_GT(face.r, 200) << face;  // the cream face, not the purple back
    EXPECT_GT(face.g, 190) << face;
    EXPECT_TRUE(Greenish(claim)) << claim;
    EXPECT_GT(piecesBefore, 0);
    EXPECT_GT(adFace.r, 200) << adFace;  // the orange advert button
    EXPECT_LT(adFace.b, 120) << adFace;
    EXPECT_GE(offer, 55);
    EXPECT_EQ(host.Agent().diamond, 100 + offer);  // the plain claim paid the offer, once
}

// A first run: the registration pop-up takes a name typed into its field through SDL's queue (a tap on the field,
// text, a key that is not kept, return), and its submit button leads on to the guide.
TEST_F(PreviewWindow, TheFirstRegistrationIsTypedIntoItsFieldAndSubmitted) {
    ASSERT_TRUE(engine::DisplayAvailable()) << "run under xvfb-run (CTest does)";
    engine::Prefs::Reload();
    reward::MMOUserData::Unload();  // a fresh player, whatever an earlier test of this process loaded
    engine::World& world = *worldPtr;
    mmo_preview::PreviewHost host(world, {.movie = false});  // straight to the registration
    ASSERT_TRUE(host.ok()) << host.error();

    const engine::Vec2 kField{540, 1000}, kSubmit{540, 810};  // where the template puts them
    auto text = [](const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        SDL_strlcpy(e.text.text, utf8, sizeof(e.text.text));
        SDL_PushEvent(&e);
    };
    auto key = [](SDL_Keycode sym) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        SDL_PushEvent(&e);
    };
    int64_t openedAt = -1;
    std::string typed;
    bool focused = false, guideShown = false;
    engine::WindowRunOptions w;
    w.paced = false;
    w.frames = 1500;  // the first run's 10 s loading takes 600
    w.afterStep = [](int64_t) { SDL_Delay(1); };
    w.afterDraw = [&](int64_t frame, engine::WindowRenderer& r) {
        reward::MMOUIManager& ui = reward::MMOModule::Instance().UIMgr();
        reward::MMOUIFirstFill* fill = ui.GetUI<reward::MMOUIFirstFill>();
        if (openedAt < 0 && fill && fill->IsOpen()) openedAt = frame;
        if (openedAt < 0) return;
        const int64_t t = frame - openedAt;
        if (t == 30) testsupport::PushMouse(r, kField, true);  // after the entrance
        if (t == 31) testsupport::PushMouse(r, kField, false);
        if (t == 33) {
            focused = engine::InputField::Focused() == fill->UsernameInput();
            text("Kit");
            text(" Caty");
            key(SDLK_BACKSPACE);
        }
        if (t == 35) key(SDLK_RETURN);
        if (t == 37) typed = fill->UsernameInput()->text();
        if (t == 38) testsupport::PushMouse(r, kSubmit, true);
        if (t == 39) testsupport::PushMouse(r, kSubmit, false);
        if (t == 80) {
            guideShown = ui.GetUI<reward::MMOUIGuide>()->IsOpen();
            world.Quit();
        }
    };
    const engine::WindowRunResult run = engine::RunWindowLoop(world, w);
    ASSERT_TRUE(run.ok) << run.error;
    ASSERT_GE(openedAt, 0) << "the first registration never opened";
    EXPECT_TRUE(focused) << "the tap gave the field the keyboard";
    EXPECT_EQ(typed, "Kit Cat");
    EXPECT_EQ(engine::InputField::Focused(), nullptr) << "return ended editing";
    EXPECT_EQ(reward::MMOUserData::Instance().Username(), "KitCat");  // cleaned: the space is taken out
    EXPECT_TRUE(reward::MMOUserData::Instance().HasFirstSubmitted());
    EXPECT_TRUE(guideShown);
    reward::MMOUserData::Unload();
}

}  // namespace
