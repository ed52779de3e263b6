// The joystick panel: angles, the knob's clamp, drag end, and its relay
// subscription, driven by scripted pointer input through the event system.
#include <gtest/gtest.h>

#include <cmath>

#include "game/extend_fun.h"
#include "game/joysticks_panel.h"
#include "game/shop/shop_support.h"

namespace gametest {
namespace {

using engine::Vec2;

// Angles are degrees clockwise from up in the range (0, 360], so straight up is 360 and not 0. For
// example {-2, 2} lies 45 degrees to the left of up and gives 360 - 45 = 315. The zero vector has
// no direction and also reads 360, and so does an offset as small as 1e-7, although it points
// right.
TEST(JoystickAngle, ClockwiseFromUp) {
    struct Case {
        Vec2 d;
        float angle;
    } cases[] = {{{0, 1}, 360}, {{1, 0}, 90}, {{0, -1}, 180}, {{-1, 0}, 270},
                 {{0, 0}, 360}, {{3, 3}, 45}, {{-2, 2}, 315}, {{1e-7f, 0}, 360}};
    for (const Case& c : cases) EXPECT_NEAR(game::JoysticksPanel::AngleOf(c.d), c.angle, 1e-3) << c.d.x << "," << c.d.y;
}

class Joystick : public ShopSuite {
protected:
    // The Step gives the activated panel a frame before a test reads its radius or feeds it input.
    game::JoysticksPanel& Make() {
        StartGame();
        engine::GameObject& go = Place("ui/joystick.json");
        Step();
        return *go.GetComponent<game::JoysticksPanel>();
    }
    // The position is relative to the parent, so the difference of two results is an offset only
    // while both rects share a parent.
    static Vec2 Local(const engine::Ref<engine::RectTransform>& r) {
        auto p = r->transform().localPosition();
        return {p.x, p.y};
    }
};

TEST_F(Joystick, TheInGameScreensTouchIsItsJoystickAndFollowsADrag) {
    StartGame();
    auto* screen = dynamic_cast<game::GameUI*>(Manager().gameUI.get());
    ASSERT_NE(screen, nullptr);
    Manager().StartGame();
    Step();
    engine::GameObject* panel = world->Find("Canvas/GameUI/Content/Touch");
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(screen->touch.get(), panel->GetComponent<game::JoysticksPanel>());
    auto* rect = panel->GetComponent<engine::RectTransform>();
    // WorldRect is in canvas units and the pointer feed takes screen pixels, hence the scale
    // factor.
    const Vec2 centre = rect->WorldRect().center() * rect->ScaleFactor();
    engine::Input::FeedPointerDown(centre);
    Step();
    // One move is not enough: the first drag event still finds the handle on the base and points
    // the knob straight up, which leaves the horizontal axis at 0. The later moves see the handle
    // to the right.
    for (float dx : {40.0f, 120.0f, 200.0f}) {
        engine::Input::FeedPointerMove(centre + Vec2{dx, 0});
        Step();
    }
    EXPECT_GT(screen->touch->Horizontal(), 0.5f);
    engine::Input::FeedPointerUp(centre + Vec2{200, 0});
    Step();
    EXPECT_EQ(screen->touch->Horizontal(), 0);
}

// The knob takes its direction from where the previous event left the handle, and its length from
// the current pointer offset, cut at the radius.
TEST_F(Joystick, DragTable) {
    game::JoysticksPanel& j = Make();
    const float r = j.radiusNow();
    // The clamped rows of the table are written for this radius.
    ASSERT_FLOAT_EQ(r, 140);
    const Vec2 home{170, 560};  // the panel's centre in screen pixels (the canvas is 1080 x 1920 at scale 1)
    int angleCalls = 0, begins = 0, ends = 0;
    j.UpdateAngle = [&](float) { ++angleCalls; };
    // One callback reports both ends of a drag, true at the start and false at the release.
    j.BeginJoysticks = [&](bool on) { on ? ++begins : ++ends; };

    engine::Input::FeedPointerDown(home);
    Step();
    // The rows form one continuous drag and cannot be reordered, because each expected angle comes
    // from the row before. In the third row the pointer is 50 below the centre, but the handle was
    // last at {310, 0}, so the angle is 90 and the knob sits at {50, 0}. The fourth row then
    // points down, with the length 120 of its own offset.
    struct Move {
        const char* name;
        Vec2 to;  // pointer offset from the centre
        float angle;
        Vec2 knob;  // knob offset from the base
    } moves[] = {
        // The first event sees the handle on the base: straight up, clamped.
        {"first drag: no offset yet", {300, 0}, 360, {0, 140}},
        {"right, beyond the radius", {310, 0}, 90, {140, 0}},
        {"within the radius, direction of the last event", {0, -50}, 90, {50, 0}},
        {"down", {-120, 0}, 180, {0, -120}},
        {"left", {-100, 0}, 270, {-100, 0}},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.name);
        engine::Input::FeedPointerMove(home + m.to);
        Step();
        EXPECT_NEAR(j.Angle(), m.angle, 1e-3);
        const Vec2 knob = Local(j.barRect) - Local(j.rectTransform);
        EXPECT_NEAR(knob.x, m.knob.x, 1e-2);
        EXPECT_NEAR(knob.y, m.knob.y, 1e-2);
        EXPECT_LE(std::hypot(knob.x, knob.y), r + 1e-3) << "the knob stays on or inside the circle";
        // The axes are the knob's offset divided by the radius, so a knob at {50, 0} reads 50 /
        // 140, about 0.357.
        EXPECT_NEAR(j.Horizontal(), m.knob.x / r, 1e-4);
        EXPECT_NEAR(j.Vertical(), m.knob.y / r, 1e-4);
        const Vec2 handle = Local(j.handlerbarRect) - Local(j.rectTransform);
        EXPECT_NEAR(handle.x, m.to.x, 1e-2) << "the handle follows the pointer without limit";
        EXPECT_NEAR(handle.y, m.to.y, 1e-2);
    }
    // Five moves give five calls, so the press itself reports no angle.
    EXPECT_EQ(angleCalls, 5);
    EXPECT_EQ(begins, 1);
    engine::Input::FeedPointerUp(home + Vec2{-100, 0});
    Step();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(j.Horizontal(), 0);
    EXPECT_EQ(j.Vertical(), 0);
    // A released stick can still report 270, so the axes, not the angle, tell that it is at rest.
    EXPECT_NEAR(j.Angle(), 270, 1e-3) << "the angle keeps its last value";
    EXPECT_EQ(Local(j.barRect), Local(j.rectTransform));
    EXPECT_EQ(Local(j.handlerbarRect), Local(j.rectTransform));
}

TEST_F(Joystick, FloatingPanelFollowsTheTouchAndReturnsHome) {
    StartGame();
    // A full-screen area with a floating panel at its centre.
    engine::GameObject& area = world->CreateObject("Area");
    area.transform().SetParent(&world->Find("Canvas")->transform(), false);
    auto& ar = area.AddComponent<engine::RectTransform>();
    // Anchors at opposite corners with no extra size stretch the area over the whole canvas.
    ar.anchorMin = {0, 0};
    ar.anchorMax = {1, 1};
    ar.sizeDelta = {0, 0};
    area.AddComponent<engine::Image>();
    engine::GameObject& panel = world->CreateObject("Panel");
    panel.transform().SetParent(&area.transform(), false);
    panel.AddComponent<engine::RectTransform>().sizeDelta = {200, 200};
    auto* parts = &panel;
    std::vector<engine::RectTransform*> rects;
    // The creation order fixes the indices used below: 0 is the base, 1 the handle, 2 the knob.
    for (const char* n : {"Base", "Handle", "Knob"}) {
        engine::GameObject& g = world->CreateObject(n);
        g.transform().SetParent(&parts->transform(), false);
        rects.push_back(&g.AddComponent<engine::RectTransform>());
    }
    auto& j = panel.AddComponent<game::JoysticksPanel>();
    j.isMove = true;
    j.rectTransform = engine::Ref<engine::RectTransform>(rects[0]);
    j.handlerbarRect = engine::Ref<engine::RectTransform>(rects[1]);
    j.barRect = engine::Ref<engine::RectTransform>(rects[2]);
    std::vector<bool> touches;
    j.OnTouchStart = [&](bool on) { touches.push_back(on); };
    Step();

    const Vec2 centre{540, 960};
    // This point is 300 left of the centre, outside the 200 x 200 panel, so the touch lands on the
    // surrounding area.
    engine::Input::FeedPointerDown(centre + Vec2{-300, 100});
    Step();
    EXPECT_NEAR(Local(j.rectTransform).x, -300, 1e-2) << "the base jumps to the touch";
    engine::Input::FeedPointerMove(centre + Vec2{-300, 120});  // the drag begins: the base follows
    Step();
    EXPECT_TRUE(j.isEnter);
    EXPECT_NEAR(Local(j.rectTransform).y, 120, 1e-2);
    // The base has moved under the pointer, so the offset and with it the axis are 0.
    EXPECT_EQ(j.Vertical(), 0);
    engine::Input::FeedPointerMove(centre + Vec2{-300, 400});
    Step();
    EXPECT_NEAR(j.Vertical(), 1, 1e-4) << "clamped at the radius";
    engine::Input::FeedPointerUp(centre + Vec2{-300, 400});
    Step();
    EXPECT_FALSE(j.isEnter);
    // An exact comparison: one call at the press, one at the release and none from the drag
    // between them.
    EXPECT_EQ(touches, (std::vector<bool>{true, false}));
    for (auto* r : rects) {
        EXPECT_NEAR(r->anchoredPosition().x, 0, 1e-3) << "home";
        EXPECT_NEAR(r->anchoredPosition().y, 0, 1e-3);
    }
}

TEST_F(Joystick, ZeroSizedCanvasFallsBackToTheCanvasScale) {
    StartGame();
    // Placed inactive so that the canvas reference can be replaced before the panel first becomes
    // active.
    engine::GameObject& go = Place("ui/joystick.json", false);
    engine::GameObject& empty = world->CreateObject("EmptyCanvas");
    auto& er = empty.AddComponent<engine::RectTransform>();
    er.sizeDelta = {0, 0};
    auto* j = go.GetComponent<game::JoysticksPanel>();
    j->mainCanvas = engine::Ref<engine::RectTransform>(&er);
    go.SetActive(true);
    Step();
    // A 0 x 0 canvas offers no size to derive a scale from, yet the result must stay usable.
    EXPECT_FLOAT_EQ(j->scaleNow().x, 1);
    EXPECT_FLOAT_EQ(j->scaleNow().y, 1);
}

TEST_F(Joystick, LeavesTheRelayAsItFoundItAndSurvivesItsLoss) {
    StartGame();
    engine::GameObject& go = Place("ui/joystick.json", false);
    // The relay and its drag handler exist before the panel is activated, so the panel has to
    // subscribe next to a handler it does not own.
    auto& relay = game::Event_OnUIEvent::Add(go);
    int before = 0;
    relay.OnDragEvent = [&](engine::PointerEventData&) { ++before; };
    go.SetActive(true);
    Step();
    auto* j = go.GetComponent<game::JoysticksPanel>();
    int clicks = 0;
    j->OnPointEnter = [&](engine::PointerEventData&) { ++clicks; };
    // The Step lets the destruction complete before the relay is called directly.
    engine::Destroy(*j);
    Step();
    engine::PointerEventData e;
    relay.OnDrag(e);
    EXPECT_EQ(before, 1) << "the handler it found stays";
    // These calls must not reach the destroyed panel.
    relay.OnBeginDrag(e);
    relay.OnEndDrag(e);
    relay.OnPointerClick(e);  // the click handler stays, inert
    EXPECT_EQ(clicks, 0);

    // The opposite order: here the relay goes before the panel that subscribed to it.
    engine::GameObject& other = Place("ui/joystick.json");
    Step();
    engine::Destroy(*other.GetComponent<game::Event_OnUIEvent>());
    Step();
    engine::Destroy(other);  // the relay is gone first: nothing to take back
    Step();
}

}  // namespace
}  // namespace gametest
