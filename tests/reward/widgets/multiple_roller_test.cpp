// The multiplier roller: bands, bounces and the frozen state.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "reward/widgets/multiple_roller.h"

namespace {

struct Gauge {
    engine::World world;
    engine::RectTransform* needle = nullptr;
    reward::MultipleRoller* roller = nullptr;

    // Track [-300, 200]; bands 5: [0, 40), 4: [40, 120), 3: [100, 200) (overlapping 4 on [100, 120)).
    Gauge() {
        engine::GameObject& n = world.CreateObject("Needle");
        needle = &n.AddComponent<engine::RectTransform>();
        roller = &world.CreateObject("Roller").AddComponent<reward::MultipleRoller>();
        roller->Configure(needle, {-300, 200}, {0, 40}, {40, 120}, {100, 200}, 600);
    }
    float X() const { return needle->transform().localPosition().x; }
    void Place(float x) { needle->transform().SetLocalPosition({x, 7, 0}); }
};

}  // namespace

TEST(MultipleRoller, BandsByDistanceFromTheCentreLowerBoundInUpperOut) {
    Gauge g;
    struct Case {
        float x;
        int multiple;
    };
    const Case table[] = {{0, 5},   {39.9f, 5}, {40, 4},     {-40, 4},  {99, 4},   {110, 4}, {119.9f, 4},
                          {120, 3}, {-150, 3},  {199.9f, 3}, {-200, 2}, {-250, 2}, {-39, 5}};
    for (const Case& c : table) EXPECT_EQ(g.roller->MultipleAt(c.x), c.multiple) << c.x;
}

TEST(MultipleRoller, NeedleBouncesOnTheBoundsAndNeverPassesThem) {
    Gauge g;
    EXPECT_EQ(g.roller->mMultiple, 1);  // before the first rolled frame
    g.Place(150);
    g.roller->Roll(0.1f);  // 150 + 60 = 210 >= 200: stops on the right bound
    EXPECT_FLOAT_EQ(g.X(), 200);
    EXPECT_EQ(g.roller->RollDir(), -1);
    EXPECT_EQ(g.needle->transform().localPosition().y, 7);
    g.roller->Roll(1.0f / 60);
    EXPECT_FLOAT_EQ(g.X(), 190);
    g.roller->Roll(10.0f);  // a very long frame stops on the left bound
    EXPECT_FLOAT_EQ(g.X(), -300);
    EXPECT_EQ(g.roller->RollDir(), 1);
    EXPECT_EQ(g.roller->mMultiple, 2);
    g.roller->Roll(0.5f);
    EXPECT_FLOAT_EQ(g.X(), 0);
    EXPECT_EQ(g.roller->mMultiple, 5);

    // Left of the left bound while moving right: pulled in only if the step stays left of it.
    g.Place(-400);
    g.roller->Roll(0.1f);  // -340 <= -300
    EXPECT_FLOAT_EQ(g.X(), -300);
    g.Place(-320);
    g.roller->Roll(0.1f);  // -260: inside, kept
    EXPECT_FLOAT_EQ(g.X(), -260);
}

TEST(MultipleRoller, FrozenWhileNotRollingAndPausedFramesStillReport) {
    Gauge g;
    std::vector<float> heard;
    g.roller->DelRolling = [&](float m) { heard.push_back(m); };
    g.Place(50);
    g.world.StepFrames(5);
    EXPECT_FLOAT_EQ(g.X(), 50);
    EXPECT_EQ(g.roller->mMultiple, 1);
    EXPECT_TRUE(heard.empty());

    g.roller->IsRolling = true;
    g.world.clock().SetTimeScale(0);
    g.world.StepFrames(2);
    EXPECT_FLOAT_EQ(g.X(), 50);
    EXPECT_EQ(g.roller->mMultiple, 4);
    EXPECT_EQ(heard, (std::vector<float>{4, 4}));

    g.world.clock().SetTimeScale(1);
    g.world.StepFrames(6);  // 6 x 10 units
    EXPECT_NEAR(g.X(), 110, 1e-3);
    g.roller->IsRolling = false;
    const int frozen = g.roller->mMultiple;
    g.world.StepFrames(30);
    EXPECT_NEAR(g.X(), 110, 1e-3);
    EXPECT_EQ(g.roller->mMultiple, frozen);
    g.roller->IsRolling = true;  // resumes from where it stopped, same direction
    g.world.StepFrames(1);
    EXPECT_NEAR(g.X(), 120, 1e-3);
}
