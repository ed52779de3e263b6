// Shortcuts over transforms and over getter/setter values.
#include <gtest/gtest.h>

#include "tween_fixture.h"

namespace engine {
namespace {

using testing::TweenWorld;

// Exercises the tween shortcuts on the fixture's World at 60 frames per second. Most tests set a
// start value, create a tween, step whole frames and compare the value on the way and at the end,
// so a duration of 0.5 s is spent after 30 frames. Mid-way vectors go through a per-axis
// tolerance, while several end values are compared exactly because a tween must land on its
// target. The punch offsets are also read straight from the tween object, without a World.
void ExpectVecNear(const Vec3& a, const Vec3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// The false passed to SetParent keeps the local position at zero, so the child starts at world
// (10, 0, 0). Half way to (0, 4, 0) is (5, 2, 0). At the end the local position is ((0 - 10) / 2,
// 4 / 2, 0) = (-5, 2, 0), because the parent's scale of 2 divides the offset.
TEST_F(TweenWorld, MoveIsInWorldSpaceUnderAParent) {
    GameObject& parent = world.CreateObject("Parent");
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetLocalScale(Vec3(2));
    tr.SetParent(&parent.transform(), false);
    DOMove(tr, {0, 4, 0}, 0.5f)->SetEase(Ease::Linear);
    Frames(15);
    ExpectVecNear(tr.position(), {5, 2, 0});
    Frames(15);
    ExpectVecNear(tr.position(), {0, 4, 0});
    ExpectVecNear(tr.localPosition(), {-5, 2, 0});
}

TEST_F(TweenWorld, SingleAxisMovesLeaveTheOtherAxesToOthers) {
    tr.SetLocalPosition({140, 7, 0});
    DOLocalMoveX(tr, 270, 0.2f);
    DOLocalMoveY(tr, -1, 0.4f);
    // After 0.2 s the X tween is done and the Y tween is half way through its 0.4 s.
    Frames(12);
    EXPECT_EQ(tr.localPosition().x, 270.0f);
    EXPECT_GT(tr.localPosition().y, -1.0f);
    Frames(12);
    // X must still be 270 although Y went on for 12 frames: a Y tween that wrote back a whole
    // stored vector would return X to 140.
    EXPECT_EQ(tr.localPosition(), Vec3(270, -1, 0));
}

TEST_F(TweenWorld, RotateTakesTheShortWayRound) {
    tr.SetLocalEulerAngles({0, 350, 0});
    DOLocalRotate(tr, {0, 10, 0}, 1.0f)->SetEase(Ease::Linear);
    Frames(30);
    // Half way is 0 (through north), never 180.
    EXPECT_LT(glm::length(tr.localRotation() * kForward - kForward), 1e-3f);
    Frames(30);
    // Directions are compared rather than angles, because 10 and 370 degrees are the same
    // rotation.
    ExpectVecNear(tr.localRotation() * kForward, Euler(0, 10, 0) * kForward);
}

TEST_F(TweenWorld, RotateToZeroEulerFromAnyStart) {
    tr.SetEulerAngles({30, 200, 10});
    DORotate(tr, {0, 0, 0}, 0.3f);
    Frames(18);
    // Forward alone would miss a roll left about the view axis, so up is checked too.
    ExpectVecNear(tr.forward(), kForward);
    ExpectVecNear(tr.up(), kUp);
}

TEST_F(TweenWorld, LookAtEndsFacingThePointReadAtStart) {
    tr.SetPosition({0, 0, 0});
    const Vec3 point{0, 3, 5};
    DOLookAt(tr, point, 3.0f);
    Frames(90);
    const Vec3 half = tr.forward();
    Frames(90);
    ExpectVecNear(tr.forward(), glm::normalize(point));
    EXPECT_GT(half.y, 0.0f);  // on the way up
    // The default ease is in use, so the middle is only bounded: above level, below the final
    // height of 3 / sqrt(34), about 0.51.
    EXPECT_LT(half.y, glm::normalize(point).y);
}

TEST_F(TweenWorld, ScaleUniformThenBack) {
    tr.SetLocalScale(Vec3(0));
    auto seq = tweens.CreateSequence();
    // Both tweens are created while the scale is 0. Frame 12 must land on 1.1 before the second
    // one takes over for its 6 frames.
    seq->Append(DOScale(tr, 1.1f, 0.2f)).Append(DOScale(tr, 1.0f, 0.1f));
    Frames(12);
    EXPECT_EQ(tr.localScale(), Vec3(1.1f));
    Frames(6);
    EXPECT_EQ(tr.localScale(), Vec3(1.0f));
}

TEST_F(TweenWorld, PathRunsAtConstantSpeedThroughItsPoints) {
    tr.SetPosition({0, 0, 0});
    // The current position is the first point of the path and is not listed. Segments measure 1, 2
    // and 3 units, so equal time per segment would fail the first check: 0.2 s would then reach
    // only x = 0.5.
    DOPath(tr, {{1, 0, 0}, {1, 2, 0}, {1, 2, 3}}, 1.2f)->SetEase(Ease::Linear);  // 6 units, 5 per second
    Frames(12);                                                                  // 0.2 s: 1 unit
    ExpectVecNear(tr.position(), {1, 0, 0});
    Frames(18);  // 0.5 s: 2.5 units
    ExpectVecNear(tr.position(), {1, 1.5f, 0});
    Frames(30);  // 1.0 s: 5 units
    ExpectVecNear(tr.position(), {1, 2, 2});
    Frames(12);
    EXPECT_EQ(tr.position(), Vec3(1, 2, 3));
}

TEST_F(TweenWorld, JumpArcsAboveTheLine) {
    tr.SetLocalPosition({0, 0, 0});
    // Two jumps of height 2 share 1 s, so each takes 30 frames and peaks at its 15th.
    DOLocalJump(tr, {10, 0, 0}, 2.0f, 2, 1.0f)->SetEase(Ease::Linear);
    Frames(15);  // top of the first jump
    ExpectVecNear(tr.localPosition(), {2.5f, 2, 0});
    Frames(15);  // landing between the jumps
    ExpectVecNear(tr.localPosition(), {5, 0, 0});
    Frames(30);
    EXPECT_EQ(tr.localPosition(), Vec3(10, 0, 0));
}

TEST_F(TweenWorld, PunchScaleSwingsAndReturnsToTheStart) {
    tr.SetLocalScale(Vec3(1));
    float most = 1, least = 1;
    // Extremes are gathered on each update, since the end equals the start and would not show
    // whether the scale moved at all.
    DOPunchScale(tr, Vec3(1.2f), 0.3f, 10, 1)->OnUpdate([&] {
        most = std::max(most, tr.localScale().x);
        least = std::min(least, tr.localScale().x);
    });
    Frames(18);
    EXPECT_EQ(tr.localScale(), Vec3(1));
    EXPECT_NEAR(most, 2.2f, 0.05f);  // the first swing reaches start + punch
    EXPECT_LT(least, 1.0f);          // and it swings back past the start
}

TEST(PunchTween, SwingsDecayAndEndAtZero) {
    PunchTween<Vec2> p([] { return Vec2(0); }, [](const Vec2&) {}, Vec2(0, 15), 0.5f, 10, 1);
    const auto& off = p.offsets();
    ASSERT_EQ(off.size(), 5u);  // 10 vibrations x 0.5 s
    EXPECT_EQ(off.front(), Vec2(0, 15));
    EXPECT_EQ(off.back(), Vec2(0));
    // The first offset is the full punch and the last is zero, so the loop covers those between: 1
    // and 3 point down, 2 points up, each smaller than the one before.
    for (size_t i = 1; i + 1 < off.size(); ++i) {
        EXPECT_LT(std::abs(off[i].y), std::abs(off[i - 1].y) + 1e-4f);
        EXPECT_EQ(off[i].y < 0, i % 2 == 1);
    }
    EXPECT_EQ(p.ends().back(), 1.0f);
}

TEST_F(TweenWorld, NumberTweensCountTowardsTheirTarget) {
    int cash = 0;
    std::string label;
    bool idle = false;
    DOTweenInt([&] { return cash; }, [&](const int& v) { cash = v; }, 250, 0.1f)
        ->OnUpdate([&] { label = std::to_string(cash); })
        .OnComplete([&] { idle = true; });
    Frames(6);
    EXPECT_EQ(label, "250");
    EXPECT_TRUE(idle);
}

TEST_F(TweenWorld, FillAmountIsClampedAndFadeKeepsTheColour) {
    float fill = 0.5f;
    Color color{0, 1, 0, 0};
    DOFillAmount([&] { return fill; }, [&](const float& v) { fill = v; }, 1.4f, 0.3f);
    DOFade([&] { return color; }, [&](const Color& c) { color = c; }, 1.0f, 0.3f);
    Frames(18);
    EXPECT_EQ(fill, 1.0f);
    EXPECT_EQ(color, (Color{0, 1, 0, 1}));
}

TEST_F(TweenWorld, ColourTweenWithADestroyedOwnerStops) {
    struct Tint : Component {
        Color color{1, 1, 1, 1};
    };
    auto& tint = obj.AddComponent<Tint>();
    int updates = 0;
    // Both lambdas hold a reference to the component, so neither may run once it is destroyed. The
    // target passed last ties the tween to it, although the object itself lives on.
    DOColor([&tint] { return tint.color; }, [&tint](const Color& c) { tint.color = c; }, Color{1, 0, 0, 1}, 1.0f,
            TweenTarget::Of(tint))
        ->OnUpdate([&] { ++updates; });
    Frames(2);
    world.Destroy(tint);
    Frames(10);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(tweens.Kill(&tint), 0);
}

TEST_F(TweenWorld, AnchoredJumpIn2D) {
    Vec2 anchored{0, 0};
    DOJump2D([&] { return anchored; }, [&](const Vec2& v) { anchored = v; }, {100, -50}, 300, 1, 0.3f)
        ->SetEase(Ease::Linear);
    Frames(9);
    EXPECT_NEAR(anchored.x, 50, 1e-2f);
    // The height is added to the straight line, whose middle is at y = -25, so the peak is 275 and
    // not 300.
    EXPECT_NEAR(anchored.y, -25 + 300, 1e-2f);
    Frames(9);
    EXPECT_EQ(anchored, Vec2(100, -50));
}

}  // namespace
}  // namespace engine
