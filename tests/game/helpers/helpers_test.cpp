// Delayed actions, Bezier paths, the pointer relay and the small components.
#include "engine/ui/gui.h"
#include "game/extend_fun.h"
#include "game/support/game_fixture.h"

using gametest::GameTest;

namespace {

// Adds no logic; the delay tests need only some engine::Behaviour to pass as the owner of a delay.
struct Owner : engine::Behaviour {
    Owner() { hooks = 0; }
};

}  // namespace

// The cache entry is read after the first call and again after the second. It must be the same
// wait, yet sharing it must not merge the two actions: each counter goes up by one.
TEST_F(GameTest, DelayDoSecondSharesOneWaitPerLengthAndRunsEach) {
    Start();
    auto& owner = world->CreateObject("Owner").AddComponent<Owner>();
    int a = 0, b = 0;
    game::ExtendFun::DelayDoSecond(&owner, 0.5f, [&] { ++a; });
    auto wait = game::ExtendFun::WaitCache().at(0.5f);
    game::ExtendFun::DelayDoSecond(&owner, 0.5f, [&] { ++b; });
    EXPECT_EQ(game::ExtendFun::WaitCache().at(0.5f), wait);
    // The two steps bracket the delay: nothing at 0.45 s, both actions by 0.55 s.
    StepSeconds(0.45);
    EXPECT_EQ(a + b, 0);
    StepSeconds(0.1);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    world->clock().SetTimeScale(0);  // game time: a paused game waits
    game::ExtendFun::DelayDoSecond(&owner, 0.5f, [&] { ++a; });
    // Four times the delay passes with the time scale at 0, so a wait on real time would have
    // fired here.
    StepSeconds(2);
    EXPECT_EQ(a, 1);
    world->clock().SetTimeScale(1);
    // None of the wait was used up while the scale was 0, so it takes the full 0.5 s from here.
    StepSeconds(0.55);
    EXPECT_EQ(a, 2);
}

// Deactivation cancels a delay instead of suspending it: switching the owner back on does not
// bring it back.
TEST_F(GameTest, DelaysOfADeactivatedOwnerNeverRun) {
    Start();
    auto& go = world->CreateObject("Owner");
    auto& owner = go.AddComponent<Owner>();
    int seconds = 0, frames = 0;
    game::ExtendFun::DelayDoSecond(&owner, 0.2f, [&] { ++seconds; });
    game::ExtendFun::DelayDoFrame(&owner, 5, [&] { ++frames; });
    // One frame lets both delays get under way while neither is due, so it is pending work that
    // the deactivation drops.
    Step();
    go.SetActive(false);
    Step();
    go.SetActive(true);
    // Longer than 0.2 s and than 5 frames, so a delay that had survived would show in its counter.
    StepSeconds(1);
    EXPECT_EQ(seconds, 0);
    EXPECT_EQ(frames, 0);
    // A destroyed owner too.
    game::ExtendFun::DelayDoSecond(&owner, 0.2f, [&] { ++seconds; });
    world->Destroy(go);
    StepSeconds(1);
    EXPECT_EQ(seconds, 0);
}

// A count of 0 runs the action inside the call itself; a positive count N runs it on the Nth frame
// after the call.
TEST_F(GameTest, DelayDoFrameCountsFrames) {
    Start();
    auto& owner = world->CreateObject("Owner").AddComponent<Owner>();
    int now = 0;
    game::ExtendFun::DelayDoFrame(&owner, 0, [&] { ++now; });
    EXPECT_EQ(now, 1);  // before the call returns
    int ranOnFrame = -1;
    // Taken before the call, so the action records how many frames passed since it was scheduled;
    // -1 stands for not run yet.
    const int64_t start = world->clock().frameCount();
    game::ExtendFun::DelayDoFrame(&owner, 3,
                                  [&] { ranOnFrame = static_cast<int>(world->clock().frameCount() - start); });
    Step(2);
    EXPECT_EQ(ranOnFrame, -1);
    Step();
    EXPECT_EQ(ranOnFrame, 3);
}

TEST_F(GameTest, AutoDestroyRemovesItsObjectAfterItsTime) {
    Start();
    // A bystander without the component: it must outlive the copy, which shows that only the
    // component's own object goes.
    auto& go = world->CreateObject("Temp");
    auto proto = std::make_shared<engine::GameObject>("Proto");
    proto->AddComponent<game::AutoDestroy>().time = 0.5f;
    auto& copy = world->Instantiate(*proto);
    // The reference turns false once the copy is destroyed, so it can be tested afterwards where a
    // plain pointer could not.
    engine::Ref<engine::GameObject> ref(&copy);
    StepSeconds(0.4);
    EXPECT_TRUE(ref);
    StepSeconds(0.2);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(go.IsDestroyed());
}

// Four control points make one segment, and each further three add another that starts on the
// previous end. Points left over are ignored, and fewer than four give an empty path. The expected
// counts fit 50 steps shared out in whole numbers plus the start point: three segments take 16
// each, and 3 * 16 + 1 = 49.
TEST(BezierPath, CurvesFromControlPoints) {
    using game::EXDOBezier;
    // The points are (i, i * i), so each has its own y and the check on the path's end tells which
    // control point it reached.
    auto pts = [](int n) {
        std::vector<engine::Vec3> v;
        for (int i = 0; i < n; ++i) v.push_back({float(i), float(i * i), 0});
        return v;
    };
    struct Case {
        int controls, points;
    };
    for (Case c : {Case{3, 0}, Case{4, 51}, Case{5, 51}, Case{7, 51}, Case{10, 49}}) {
        SCOPED_TRACE(c.controls);
        EXDOBezier::BezierPath path;
        path.CreateCurve(pts(c.controls));
        EXPECT_EQ(static_cast<int>(path.pathPoints.size()), c.points);
        // front() and back() must not be called on an empty vector.
        if (c.points == 0) continue;
        const auto cp = pts(c.controls);
        EXPECT_EQ(path.pathPoints.front(), cp[0]);
        // Integer division finds the last control point that closes a segment: 5 controls give 4 /
        // 3 * 3 = 3, and 10 give 9.
        const int lastFull = (c.controls - 1) / 3 * 3;
        EXPECT_NEAR(path.pathPoints.back().y, cp[lastFull].y, 1e-4f);
    }
    // At t = 0.5 the four points weigh 1/8, 3/8, 3/8 and 1/8, so x = 3/8 + 1/8 = 0.5 and y = 3/8 +
    // 3/8 = 0.75.
    const engine::Vec3 mid =
        EXDOBezier::BezierPath::BezierPathCalculation({0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, 0.5f);
    EXPECT_NEAR(mid.x, 0.5f, 1e-6f);
    EXPECT_NEAR(mid.y, 0.75f, 1e-6f);
}

TEST_F(GameTest, DOBezierEndsOnTheLastControlPoint) {
    Start();
    auto& go = world->CreateObject("Mover");
    game::EXDOBezier::DOBezier(go.transform(), {{0, 0, 0}, {0, 2, 0}, {2, 2, 0}, {2, 0, 1}}, 0.5f);
    StepSeconds(0.6);
    EXPECT_NEAR(go.transform().position().x, 2, 1e-4f);
    EXPECT_NEAR(go.transform().position().z, 1, 1e-4f);
}

TEST_F(GameTest, PointerRelayCallsOnlyTheCallbacksThatAreSet) {
    Start();
    auto& canvas = *world->Find("Canvas");
    auto& pad = world->CreateObject("Pad");
    pad.transform().SetParent(&canvas.transform(), false);
    auto& rect = pad.AddComponent<engine::RectTransform>();
    rect.sizeDelta = {400, 400};
    pad.AddComponent<engine::Image>();
    auto& relay = game::Event_OnUIEvent::Add(pad);
    // A second Add returns the relay already there, so callbacks set through either reference land
    // on one component.
    EXPECT_EQ(&game::Event_OnUIEvent::Add(pad), &relay);

    Click(pad);  // no callbacks: ignored
    std::vector<std::string> seen;
    relay.OnPointerDownEvent = [&](engine::PointerEventData&) { seen.push_back("down"); };
    relay.OnPointerClickEvent = [&](engine::PointerEventData&) { seen.push_back("click"); };
    relay.OnDragEvent = [&](engine::PointerEventData&) { seen.push_back("drag"); };
    const engine::Vec2 c = rect.WorldRect().center() * rect.ScaleFactor();
    engine::Input::FeedPointerDown(c);
    // Each pointer event gets its own frame, so press, move and release are handled one after
    // another.
    Step();
    engine::Input::FeedPointerMove(c + engine::Vec2{60, 0});
    Step();
    engine::Input::FeedPointerUp(c + engine::Vec2{60, 0});
    Step();
    Click(pad);
    // The drag stayed on the pressed object, so its release still clicks.
    EXPECT_EQ(seen, (std::vector<std::string>{"down", "drag", "click", "down", "click"}));
}

TEST_F(GameTest, AdvertButtonsReportThemselvesOnce) {
    Start();
    // Drops the calls made by the scene start, so the two events counted below come from the two
    // components.
    native->ClearCalls();
    auto& go = world->CreateObject("Buttons");
    go.AddComponent<game::Ad>();
    go.AddComponent<game::Ad2>();
    // Several frames pass and there is still one event per component, in the order they were
    // added.
    Step(3);
    auto events = native->CallsOf("onEvent");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].args,
              (std::vector<std::string>{game::GameEvents::kName, game::GameEvents::kKey, game::GameEvents::kAd}));
    EXPECT_EQ(events[1].args.at(2), game::GameEvents::kAd2);
}

TEST_F(GameTest, GameFpsDrawsItsCountBlackAtTheTopRightWhilePresent) {
    Start();
    Step();
    EXPECT_TRUE(engine::GUI::LabelsOf(*world).empty()) << "the scene carries no counter";
    auto& go = world->CreateObject("Fps");
    auto& fps = go.AddComponent<game::GameFps>();
    StepSeconds(1.2);  // real time runs with the stepped clock here
    const auto labels = engine::GUI::LabelsOf(*world);
    ASSERT_EQ(labels.size(), 1u);
    const engine::GuiLabel& l = labels[0];
    EXPECT_EQ(l.text, std::to_string(fps.fps));
    EXPECT_GT(fps.fps, 0);
    EXPECT_EQ(l.fontSize, 40);
    EXPECT_EQ(l.color, (engine::Color{0, 0, 0, 1}));
    EXPECT_FLOAT_EQ(l.rect.x, engine::Input::screenWidth() - 60.0f);
    EXPECT_FLOAT_EQ(l.rect.y, 0);
    EXPECT_FLOAT_EQ(l.rect.width, 200);
    EXPECT_FLOAT_EQ(l.rect.height, 200);
    // The label is drawn at size 40 through a shared static, so the old size has to be put back
    // for other labels.
    EXPECT_EQ(engine::GUI::fontSize, 14) << "the style is restored";
    world->Destroy(go);
    Step(2);
    EXPECT_TRUE(engine::GUI::LabelsOf(*world).empty());
}
