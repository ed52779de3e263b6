// The currency counter: its short numbers, the change label, and the coin flight with its count-up timeline.
#include <gtest/gtest.h>

#include <vector>

#include "reward/support/widget_fixture.h"
#include "reward/widgets/res_shower.h"

namespace {

using reward::ResShower;

// Checks the number formatter directly, and the rest on a counter built in a test world. Flights
// mostly start through the ResBar, whose refresh callback records the time and shown value of each
// step, while the label, width and shake tests call the ResShower itself. Since time moves only
// when a test steps it, the recorded times can be held to one frame.
TEST(ResShower, NumForShortOverItsRanges) {
    struct Case {
        const char* name;
        int num;
        const char* text;
    };
    // The value is divided by its magnitude and cut to two decimals: 999999 gives 999.999, shown
    // as 999.99K, where rounding would give 1000K. 10050 gives 10.05, whose fraction is under 0.1
    // and is dropped. Trailing zeros are not shown, so 10500 reads 10.5K. The last row is the
    // largest 32-bit int.
    const Case cases[] = {
        {.name = "below ten thousand stays plain", .num = 9999, .text = "9999"},
        {.name = "negative stays plain", .num = -25000, .text = "-25000"},
        {.name = "ten thousand, whole", .num = 10000, .text = "10K"},
        {.name = "a fraction under 0.1 is dropped", .num = 10050, .text = "10K"},
        {.name = "thousands with a fraction", .num = 10500, .text = "10.5K"},
        {.name = "cut, never rounded up to the next magnitude", .num = 999999, .text = "999.99K"},
        {.name = "one million, whole", .num = 1000000, .text = "1M"},
        {.name = "millions with a fraction", .num = 2500000, .text = "2.5M"},
        {.name = "billions with a fraction", .num = 1250000000, .text = "1.25B"},
        {.name = "the largest count", .num = 2147483647, .text = "2.14B"},
    };
    for (const Case& c : cases) EXPECT_EQ(ResShower::NumForShort(c.num), c.text) << c.name;
}

// A counter built the way the template builds it: a background, an icon that coins land in, the value and the
// change label, and an inactive coin template.
struct Counter : reward_test::WidgetWorld {
    ResShower* shower = nullptr;
    reward::ResBar* bar = nullptr;
    engine::RectTransform* icon = nullptr;
    engine::Text* value = nullptr;
    engine::Text* change = nullptr;
    std::vector<std::pair<double, int>> refreshes;  // (seconds since the flight, shown value)
    double flightStart = 0;

    Counter() {
        engine::RectTransform& bg = Rect("Bar", nullptr, {0, 800}, {300, 90});
        icon = &Rect("Icon", &bg.transform(), {-100, 0}, {64, 64});
        value = &Add<engine::Text>("Value", &bg.transform(), ResShower::kValueHome, {200, 60});
        change = &Add<engine::Text>("Change", &bg.transform(), {0, 0}, {200, 60});
        // The coin template hangs under the background, not the icon, so Coins() does not count
        // it.
        engine::GameObject& coin = Rect("Coin", &bg.transform(), {0, 0}, {40, 40}).gameObject();
        coin.SetActive(false);
        shower = &bg.gameObject().AddComponent<ResShower>();
        shower->Configure({.coinTemplate = &coin, .background = &bg, .icon = icon, .value = value, .change = change});
        bar = &bg.gameObject().AddComponent<reward::ResBar>();
        bar->Configure(shower, nullptr, nullptr, nullptr);
        // Starts the count at 100, which is why the flights below end on 100 plus the amount
        // added.
        bar->InitBar(100, true, nullptr, nullptr);
        // Set after InitBar, so that only later refreshes are recorded.
        bar->DelResRefresh = [this] { refreshes.emplace_back(Now() - flightStart, shower->Count()); };
    }
    // The start time and the empty list are set before the call, so a refresh raised inside it
    // would be recorded too.
    void Fly(int add, int final) {
        flightStart = Now();
        refreshes.clear();
        bar->FlyRes({540, 960, 0}, add, final);
    }
    int Coins() const {
        int n = 0;
        // A coin already destroyed may still be listed as a child, so it is left out.
        for (engine::Transform* c : icon->transform().children()) n += !c->gameObject().IsDestroyed();
        return n;
    }
};

TEST(ResShower, FlyResCountsUpInStepsAndEndsOnTheFinalValue) {
    struct Case {
        const char* name;
        int add;
        int coins;  // coins that fly
        int step;   // shown value added per step before the last
        engine::Color labelColour;
        const char* label;
        double lastStepAt;  // seconds after the call
    };
    // The coins number the amount added, held between 1 and 20, and each step adds the whole part
    // of amount / coins: 55 / 20 gives 2. Steps start at 1 s and follow 0.02 s apart, so twenty
    // coins end at 1 + 19 x 0.02 = 1.38 s. Only a gain above zero gets the green label.
    const Case cases[] = {
        {.name = "55: twenty coins, steps of 2", .add = 55, .coins = 20, .step = 2, .labelColour = {0, 1, 0, 0},
         .label = "+55", .lastStepAt = 1.38},
        {.name = "5: five coins, steps of 1", .add = 5, .coins = 5, .step = 1, .labelColour = {0, 1, 0, 0},
         .label = "+5", .lastStepAt = 1.08},
        {.name = "0: one coin, the final value after 1 s", .add = 0, .coins = 1, .step = 0,
         .labelColour = {1, 0, 0, 0}, .label = "+0", .lastStepAt = 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Counter k;
        k.Fly(c.add, 100 + c.add);
        // Counted before any frame is stepped: the call itself creates all the coins.
        EXPECT_EQ(k.Coins(), c.coins);
        EXPECT_EQ(k.change->text, c.label);
        EXPECT_FLOAT_EQ(k.change->color.r, c.labelColour.r);
        EXPECT_FLOAT_EQ(k.change->color.g, c.labelColour.g);
        EXPECT_FLOAT_EQ(k.change->color.a, 0);  // fades in from nothing
        k.StepSeconds(2.0);

        ASSERT_EQ(k.refreshes.size(), static_cast<size_t>(c.coins));
        // The last refresh is left out because it jumps to the final value: for 55 the nineteenth
        // step shows 138 and the twentieth 155.
        for (int i = 0; i + 1 < c.coins; ++i) EXPECT_EQ(k.refreshes[i].second, 100 + c.step * (i + 1)) << i;
        EXPECT_EQ(k.refreshes.back().second, 100 + c.add);
        EXPECT_EQ(k.value->text, std::to_string(100 + c.add));
        // The first step waits 1 s; the last lands on the first frame at or after its time.
        EXPECT_GE(k.refreshes.front().first, 1.0 - 1e-9);
        EXPECT_GE(k.refreshes.back().first, c.lastStepAt - 1e-9);
        EXPECT_LT(k.refreshes.back().first, c.lastStepAt + 1.0 / 60 + 1e-9);
        EXPECT_EQ(k.Coins(), 0);  // every coin landed and was destroyed
    }
}

TEST(ResShower, TheLatestFlightsFinalValueWinsAndNoCoinsStillEndsOnIt) {
    Counter k;
    k.Fly(55, 155);
    // The first flight's steps begin 1 s after its call, so all of them are still to come when the
    // second flight starts. None of them may leave 155 standing over 400.
    k.StepSeconds(0.5);
    k.shower->FlyRes({0, 0, 0}, 0, 0, 400);  // no coins at all: no division, the final value still arrives
    k.StepSeconds(2.0);
    EXPECT_EQ(k.shower->Count(), 400);
    EXPECT_EQ(k.value->text, "400");
}

TEST(ResShower, ChangeLabelDropsAndFadesAndARestartStartsFromHome) {
    Counter k;
    k.shower->PopResChange(-30);
    EXPECT_EQ(k.change->text, "-30");
    EXPECT_FLOAT_EQ(k.change->color.r, 1);
    // Just past the 0.3 s entry and inside the 0.8 s hold, so the label is fully dropped and
    // opaque.
    k.StepSeconds(0.35);
    engine::RectTransform* rect = k.change->rectTransform();
    EXPECT_NEAR(rect->anchoredPosition().y, ResShower::kChangeDropY, 0.01);
    EXPECT_NEAR(k.change->color.a, 1, 0.01);
    k.shower->PopResChange(7);  // a second change while the first is showing
    EXPECT_EQ(k.change->text, "+7");
    // The restart takes effect inside the call: the label is back home and transparent before a
    // frame runs, and does not carry on from where the first one stood.
    EXPECT_FLOAT_EQ(rect->anchoredPosition().y, 0);
    EXPECT_FLOAT_EQ(k.change->color.a, 0);
    k.StepSeconds(1.5);  // 0.3 + 0.8 + 0.3 and the label is gone again
    EXPECT_NEAR(rect->anchoredPosition().y, 0, 0.01);
    EXPECT_NEAR(k.change->color.a, 0, 0.01);
}

TEST(ResShower, UnfixedBackgroundFollowsTheTextWidth) {
    Counter k;
    // Configures the built counter a second time, now without a coin template or icon, which a
    // plain refresh does not need.
    k.shower->Configure({.background = k.shower->gameObject().GetComponent<engine::RectTransform>(),
                         .value = k.value, .change = k.change},
                        /*fixLength=*/false, /*useShort=*/true);
    k.shower->RefreshRes(12345678);
    EXPECT_EQ(k.value->text, "12.34M");
    // The width must come from the shortened text, 12.34M, and not from the eight digits of the
    // count.
    EXPECT_FLOAT_EQ(k.shower->gameObject().GetComponent<engine::RectTransform>()->sizeDelta.x,
                    k.value->preferredWidth() + ResShower::kBgPadding);
}

TEST(ResShower, NotEnoughCoinShakesRedThenSettlesWhiteAtHome) {
    Counter k;
    k.shower->ShowNotEnoughCoin();
    // The red is set by the call itself, before any frame.
    EXPECT_FLOAT_EQ(k.value->color.g, 0);
    k.StepSeconds(0.6);
    // Colour and position are compared exactly: the shake must end by restoring both, since any
    // offset left over would add up over repeated shakes.
    EXPECT_EQ(k.value->color, (engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(k.value->rectTransform()->anchoredPosition(), ResShower::kValueHome);
}

}  // namespace
