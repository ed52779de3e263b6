// The first-visit guide and the intro movie as the module ships them, driven by scripted pointer taps on the
// engine's fixed-step clock.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/input/input.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/events.h"
#include "reward/support/guide_driver.h"
#include "reward/support/module_fixture.h"
#include "reward/ui/mmo_daily.h"

using namespace reward;
using reward_test::ModuleTest;
using reward_test::ScreenCentreOf;
using reward_test::TakeStep;
using reward_test::TapAt;
using reward_test::WaitForStep;

namespace {

// A registered player past the first registration: the first start opens the guide.
class GuideTest : public ModuleTest {
protected:
    void SetUp() override {
        ModuleTest::SetUp();
        Data().FinishFirstSubmit();
        Data().SetUsername("kit");
        InitAndLoad();
        StartGame();
        guide = UI().GetUI<MMOUIGuide>();
        ASSERT_NE(guide, nullptr);
        ASSERT_TRUE(guide->IsOpen());
    }
    int Closes(const std::string& screen) {
        const auto& h = UI().History();
        return static_cast<int>(std::count(h.begin(), h.end(), "close " + screen));
    }
    bool Shown(int step) const {
        return step < static_cast<int>(guide->Steps().size()) && guide->Steps()[step]->gameObject().activeSelf();
    }
    engine::Vec2 ButtonOf(int step) const {
        auto* tap = dynamic_cast<MMOGuideTap*>(guide->Steps()[step]);
        return ScreenCentreOf(*tap->ExcuteButton()->GetComponent<engine::RectTransform>());
    }

    MMOUIGuide* guide = nullptr;
};

// The module with the intro movie switched on: the first start plays it.
class MovieTest : public ModuleTest {
protected:
    void SetUp() override {
        ModuleTest::SetUp();
        agent->config[Config()->MMOMovieSwitchParam] = "1";
        InitAndLoad();
        Module().StartGame([this] { ++startOver; });
        // The loading screen's last fill, then the movie starts: step until it is there.
        for (int frame = 0; frame < 120 && !movie; ++frame) {
            world->Step();
            movie = world->FindObjectOfType<MMOMovie>();
        }
        ASSERT_NE(movie, nullptr);
        ASSERT_TRUE(movie->Playing());
        skip = movie->SkipButton();
        ASSERT_NE(skip, nullptr);
        skipAt = ScreenCentreOf(*skip->GetComponent<engine::RectTransform>());
        movieRef = engine::Ref<MMOMovie>(movie);
    }
    int Overs() const { return static_cast<int>(std::count(agent->movieShows.begin(), agent->movieShows.end(), false)); }

    MMOMovie* movie = nullptr;
    engine::Ref<MMOMovie> movieRef;
    engine::Button* skip = nullptr;
    engine::Vec2 skipAt;
};

}  // namespace

TEST_F(GuideTest, TapsWalkTheStepsWithTheirDelaysAndActionsAndTheGuideClosesOnce) {
    int guideOver = 0;
    bool savedBeforeLastAction = false;
    guide->DelGuideOver = [&] {
        ++guideOver;
        savedBeforeLastAction = Data().IsGuideFinished() && Stored().value("mIsGuideFinished", false) &&
                                !guide->IsOpen() && startOver == 1;
    };
    const int balance = agent->diamond;

    // Step 0 shows at once (no delay), but takes no tap during its entrance.
    EXPECT_TRUE(Shown(0));
    TapAt(*world, ButtonOf(0));
    EXPECT_EQ(guide->StepIndex(), 0);
    ASSERT_TRUE(WaitForStep(*world, *guide));
    TakeStep(*world, *guide);
    EXPECT_EQ(guide->StepIndex(), 1);
    EXPECT_FALSE(Shown(0));
    EXPECT_TRUE(UI().GetUI<MMOUIMain>()->IsOpen());  // action 0: the hub on its task page
    EXPECT_TRUE(UI().GetUI<MMOUITop>()->IsOpen());
    EXPECT_EQ(UI().GetUI<MMOUIMain>()->Part(), 0);

    // Step 1 waits for its half-second delay.
    EXPECT_FALSE(Shown(1));
    StepSeconds(0.3);
    EXPECT_FALSE(Shown(1));
    StepSeconds(0.3);
    EXPECT_TRUE(Shown(1));
    ASSERT_TRUE(WaitForStep(*world, *guide));
    TakeStep(*world, *guide);
    ASSERT_TRUE(UI().GetUI<MMOUIDailyClaim>()->IsOpen());  // action 1: the daily claim pop-up

    ASSERT_TRUE(WaitForStep(*world, *guide));
    TakeStep(*world, *guide);
    EXPECT_EQ(agent->diamond, balance + 50);  // action 2: the daily reward claimed
    EXPECT_EQ(Data().FindTaskRecordOfType(MMOTaskType::DailyReward), nullptr);

    // Step 3 wants a name: blank ones show the tip and keep the step.
    ASSERT_TRUE(WaitForStep(*world, *guide));
    auto* input = dynamic_cast<MMOGuideInput*>(guide->CurrentStep());
    ASSERT_NE(input, nullptr);
    for (const char* blank : {"", "   "}) {
        SCOPED_TRACE(std::string("name '") + blank + "'");
        const size_t mark = UI().History().size();
        input->Field()->SetText(blank);
        input->Field()->ActivateInputField();
        input->Field()->Submit();
        EXPECT_EQ(guide->StepIndex(), 3);
        EXPECT_EQ(OpenedSince(mark), std::vector<std::string>{"MMOUITip"});
    }
    TakeStep(*world, *guide, "a n n");
    EXPECT_EQ(input->InputStr(), "ann");  // cleaned of its spaces
    EXPECT_EQ(guide->StepIndex(), 4);
    EXPECT_EQ(Data().Username(), "kit");  // the step only requires a name; it keeps none

    ASSERT_TRUE(WaitForStep(*world, *guide));
    TakeStep(*world, *guide);
    EXPECT_FALSE(UI().GetUI<MMOUIMain>()->IsOpen());  // action 4: hub and top bar closed
    EXPECT_FALSE(UI().GetUI<MMOUITop>()->IsOpen());
    EXPECT_EQ(startOver, 0);

    ASSERT_TRUE(WaitForStep(*world, *guide));
    TakeStep(*world, *guide);
    EXPECT_FALSE(guide->IsOpen());
    EXPECT_EQ(Closes("MMOUIGuide"), 1);  // the end of the steps closed it; action 5 found it closed
    EXPECT_EQ(startOver, 1);             // its close callback (the module's guide-over) ran once
    EXPECT_EQ(guideOver, 1);
    EXPECT_TRUE(savedBeforeLastAction);
    EXPECT_FALSE(Module().IsOn());

    // A second guide opening starts again from step 0.
    UI().OpenUI<MMOUIGuide>();
    EXPECT_EQ(guide->StepIndex(), 0);
    EXPECT_TRUE(Shown(0));
    for (int s = 1; s < static_cast<int>(guide->Steps().size()); ++s) EXPECT_FALSE(Shown(s)) << s;
}

TEST_F(GuideTest, ClosingTheGuideDropsAStepWaitingForItsDelay) {
    ASSERT_TRUE(WaitForStep(*world, *guide));
    TakeStep(*world, *guide);  // step 1 is now half a second away
    UI().CloseUI(guide);
    StepSeconds(1);
    EXPECT_FALSE(Shown(1));
    EXPECT_EQ(startOver, 1);
    UI().CloseUI(guide);  // closing a closed guide reports nothing more
    EXPECT_EQ(startOver, 1);
}

TEST_F(GuideTest, ANameStepThatHidesWhileEditingIsNotTakenAndShowsNoTip) {
    for (int step = 0; step < 3; ++step) {
        ASSERT_TRUE(WaitForStep(*world, *guide));
        TakeStep(*world, *guide);
    }
    ASSERT_TRUE(WaitForStep(*world, *guide));
    auto* input = dynamic_cast<MMOGuideInput*>(guide->CurrentStep());
    ASSERT_NE(input, nullptr);
    ASSERT_TRUE(input->Field()->isFocused());  // the step hands its field the keyboard
    input->Field()->TypeText("kit");
    const size_t mark = UI().History().size();
    UI().CloseUI(guide);  // the field's editing ends as it hides
    EXPECT_EQ(guide->StepIndex(), 3);
    EXPECT_EQ(OpenedSince(mark), std::vector<std::string>{});
    EXPECT_EQ(startOver, 1);
}

TEST_F(GuideTest, TheOverlayTakesNoTapsInsideOrOutsideTheHole) {
    ASSERT_TRUE(WaitForStep(*world, *guide));
    engine::EventSystem* events = engine::EventSystem::current();
    ASSERT_NE(events, nullptr);
    // A control of the host's under the overlay, away from the hole.
    engine::GameObject& hostCanvas = world->CreateObject("HostCanvas");
    hostCanvas.AddComponent<engine::RectTransform>();
    hostCanvas.AddComponent<engine::Canvas>();
    engine::GameObject& hostObj = world->CreateObject("HostButton");
    hostObj.transform().SetParent(&hostCanvas.transform(), false);
    auto& hostRect = hostObj.AddComponent<engine::RectTransform>();
    hostRect.sizeDelta = {300, 120};
    hostRect.SetAnchoredPosition({0, -600});
    hostObj.AddComponent<engine::Image>();
    int hostClicks = 0;
    hostObj.AddComponent<engine::Button>().onClick.AddListener([&] { ++hostClicks; });
    world->Step();

    const engine::Vec2 outside = ScreenCentreOf(hostRect);
    ASSERT_FALSE(events->RaycastAll(outside).empty());
    EXPECT_EQ(events->Raycast(outside).gameObject.get(), &hostObj);  // the dark image above it is not hit
    TapAt(*world, outside);
    EXPECT_EQ(hostClicks, 1);

    // Inside the hole the first hit is the step's own button, never the hole or the overlay.
    auto* tap = dynamic_cast<MMOGuideTap*>(guide->CurrentStep());
    const engine::Vec2 inside = ScreenCentreOf(*tap->FocusArea());
    for (const engine::RaycastResult& hit : events->RaycastAll(inside)) {
        EXPECT_EQ(hit.gameObject->GetComponent<MMOHole>(), nullptr);
        EXPECT_EQ(hit.gameObject->GetComponent<MMOHoleImg>(), nullptr);
    }
    EXPECT_EQ(events->Raycast(inside).gameObject.get(), &tap->ExcuteButton()->gameObject());
}

TEST_F(GuideTest, TheOverlayImageTakesTheInvertedStencilOfTheMasksAboveIt) {
    ASSERT_TRUE(WaitForStep(*world, *guide));
    auto* tap = dynamic_cast<MMOGuideTap*>(guide->CurrentStep());
    MMOHoleImg* dark = tap->gameObject().GetComponentInChildren<MMOHoleImg>(false);
    ASSERT_NE(dark, nullptr);

    // In the template: one mask (the hole) above it.
    const auto m = dark->materialForRendering();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(dark->StencilDepth(), 1);
    EXPECT_EQ(m->stencil, (engine::StencilState{.ref = 1, .comp = engine::CompareFunction::NotEqual,
                                                .op = engine::StencilOp::Keep, .readMask = 1, .writeMask = 0,
                                                .colorWriteMask = engine::kColorWriteAll}));
    EXPECT_EQ(dark->materialForRendering(), m);  // kept while nothing changes
    // The draw list names the hole's graphic as the mask above the image.
    const auto items = engine::CollectUiDrawList(*world);
    const auto it = std::find_if(items.begin(), items.end(), [&](const auto& i) { return i.graphic == dark; });
    ASSERT_NE(it, items.end());
    ASSERT_EQ(it->stencilMasks.size(), 1u);
    EXPECT_EQ(items[it->stencilMasks[0]].graphic, tap->FocusArea()->GetComponent<engine::Graphic>());

    // A second mask above: depth 2, reference and read mask 3. Not maskable: the base material unchanged.
    engine::GameObject& hole = tap->FocusArea()->gameObject();
    engine::GameObject& outer = world->CreateObject("Outer");
    outer.AddComponent<engine::RectTransform>();
    outer.transform().SetParent(hole.transform().parent(), false);
    hole.transform().SetParent(&outer.transform(), false);
    outer.AddComponent<engine::Image>();
    outer.AddComponent<engine::Mask>();  // enabling a mask makes the graphics below work their depth out again
    EXPECT_EQ(dark->materialForRendering()->stencil.ref, 3);
    EXPECT_EQ(dark->materialForRendering()->stencil.readMask, 3);
    dark->maskable = false;
    dark->RecalculateMasking();
    EXPECT_EQ(dark->materialForRendering(), engine::Graphic::DefaultUiMaterial());
    EXPECT_EQ(dark->StencilDepth(), 0);
}

TEST_F(MovieTest, TheSkipShowsAtThreeSecondsAndTheMovieEndsAtTwentyOne) {
    // Before 3 s the skip button is hidden: a tap where it will be does nothing.
    StepSeconds(2.5);
    EXPECT_FALSE(skip->gameObject().activeSelf());
    TapAt(*world, skipAt);
    EXPECT_TRUE(movie->Playing());
    StepSeconds(0.6);
    EXPECT_TRUE(skip->gameObject().activeSelf());

    StepSeconds(21 - 3.1 - 0.2);
    ASSERT_NE(movieRef.get(), nullptr);
    EXPECT_TRUE(movie->Playing());
    EXPECT_EQ(Overs(), 0);
    StepSeconds(0.4);
    EXPECT_EQ(movieRef.get(), nullptr);  // the overlay is gone
    EXPECT_EQ(Overs(), 1);
    EXPECT_TRUE(Data().IsMovieFinished());
    EXPECT_TRUE(UI().GetUI<MMOUIFirstFill>()->IsOpen());  // the start flow goes on to the first registration
}

TEST_F(MovieTest, ASkipAtFiveSecondsEndsTheMovieOnceAndNeverAgainAtTwentyOne) {
    StepSeconds(5);
    TapAt(*world, skipAt);
    EXPECT_EQ(Overs(), 1);
    EXPECT_EQ(agent->movieShows, (std::vector<bool>{true, false}));
    world->Step();
    EXPECT_EQ(movieRef.get(), nullptr);
    StepSeconds(20);
    EXPECT_EQ(Overs(), 1);
    EXPECT_EQ(UI().GetUI<MMOUIFirstFill>()->IsOpen(), true);
    EXPECT_EQ(OpenedSince(0), (std::vector<std::string>{"MMOUILoading", "MMOUIFirstFill"}));
}

TEST_F(MovieTest, ItsShotsFollowOneAnotherOverTheTwentyOneSeconds) {
    const auto shots = movie->gameObject().GetComponentsInChildren<MMOMovieShot>(true);
    ASSERT_GE(shots.size(), 2u);
    for (const MMOMovieShot* shot : shots) {
        SCOPED_TRACE(shot->gameObject().name());
        EXPECT_LE(shot->mStart + shot->mLength, MMOMovie::kEndSeconds);
    }
    auto showing = [&] {
        std::vector<std::string> out;
        for (const MMOMovieShot* s : shots)
            if (s->gameObject().activeSelf()) out.push_back(s->gameObject().name());
        return out;
    };
    StepSeconds(1);
    EXPECT_EQ(showing(), std::vector<std::string>{shots[0]->gameObject().name()});
    StepSeconds(shots[1]->mStart + 1 - 1);
    EXPECT_EQ(showing(), std::vector<std::string>{shots[1]->gameObject().name()});
    EXPECT_TRUE(Settle());  // the save file's timed upload, sent meanwhile, is answered before the world goes
}
