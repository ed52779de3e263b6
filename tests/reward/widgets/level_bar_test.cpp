// The level bar: segments, milestone spots, the fill, PassLevel's report; and when the host widgets show.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "reward/support/widget_fixture.h"
#include "reward/widgets/mmo_access.h"
#include "reward/widgets/mmo_level_bar.h"

namespace {

using reward::MMOLevelBar;
using reward::MMOLevelSpot;

// Builds a level bar by hand from bare rectangles, so that its numbers are known: a 900 wide fill,
// a spot holder and a spot template. The tests call InitBar to lay out a segment, then PassLevel
// to animate the fill, and read the result through the accessors and the small collectors here.
// Access and registration are plain fields read through the hook, so a test can switch either
// between calls.
struct Bar : reward_test::WidgetWorld {
    MMOLevelBar* bar = nullptr;
    engine::Image* fill = nullptr;
    bool accessible = true, registered = true;

    Bar() {
        reward::SetMMOAccess({.IsAccessible = [this] { return accessible; },
                              .HasRegistered = [this] { return registered; }});
        engine::RectTransform& root = Rect("LevelBar", nullptr, {0, 600}, {960, 80});
        fill = &Add<engine::Image>("Fill", &root.transform(), {0, 0}, {900, 30});
        fill->type = engine::ImageType::Filled;
        fill->fillMethod = engine::FillMethod::Horizontal;
        engine::RectTransform& spots = Rect("Spots", &root.transform());
        engine::GameObject& tpl = Rect("SpotTpl", &root.transform(), {0, 0}, {60, 60}).gameObject();
        engine::GameObject& mark = Rect("Passed", &tpl.transform(), {0, 0}, {40, 40}).gameObject();
        engine::Text& label = Add<engine::Text>("Level", &tpl.transform());
        MMOLevelSpot& spot = tpl.AddComponent<MMOLevelSpot>();
        spot.Configure(&mark, &label);
        // The template stays inactive so that it does not show as a spot itself.
        tpl.SetActive(false);
        bar = &root.gameObject().AddComponent<MMOLevelBar>();
        bar->Configure(fill, &spots.transform(), &spot);
    }
    // Runs before the base destructor, so the hook, which captures this object, is gone before the
    // world is torn down.
    ~Bar() { reward::SetMMOAccess({}); }

    std::vector<int> SpotLevels() const {
        std::vector<int> v;
        for (const auto& s : bar->Spots()) v.push_back(s->Level());
        return v;
    }
    std::vector<float> SpotXs() const {
        std::vector<float> v;
        for (const auto& s : bar->Spots()) v.push_back(s->GetComponent<engine::RectTransform>()->anchoredPosition().x);
        return v;
    }
    std::vector<int> PassedLevels() const {
        std::vector<int> v;
        for (const auto& s : bar->Spots())
            if (s->Passed()) v.push_back(s->Level());
        return v;
    }
};


TEST(MMOLevelBar, SegmentsSpotsAndFillForTheCurrentLevel) {
    struct Case {
        const char* name;
        int level;
        int start, end;
        float fill;
        std::vector<int> spots;
        std::vector<int> passed;
    };
    // The segment starts at the last multiple of the span below the level: 20 gives 0 and 21 gives
    // 20. The fill is the finished share, so level 20 gives 19 / 20 = 0.95 and level 30 gives 9 /
    // 20 = 0.45. A spot is passed only when its level is below the current one.
    const Case cases[] = {
        {.name = "first level", .level = 1, .start = 0, .end = 20, .fill = 0, .spots = {5, 10, 15, 20},
         .passed = {}},
        {.name = "last level of the first segment", .level = 20, .start = 0, .end = 20, .fill = 0.95f,
         .spots = {5, 10, 15, 20}, .passed = {5, 10, 15}},
        {.name = "first level of the second segment", .level = 21, .start = 20, .end = 40, .fill = 0,
         .spots = {25, 30, 35, 40}, .passed = {}},
        {.name = "a spot's own level is not passed yet", .level = 30, .start = 20, .end = 40, .fill = 0.45f,
         .spots = {25, 30, 35, 40}, .passed = {25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bar b;
        b.bar->InitBar(c.level, 20, 5);
        EXPECT_TRUE(b.bar->gameObject().activeSelf());
        EXPECT_EQ(b.bar->SegmentStart(), c.start);
        EXPECT_EQ(b.bar->SegmentEnd(), c.end);
        EXPECT_NEAR(b.fill->fillAmount(), c.fill, 1e-6);
        EXPECT_EQ(b.SpotLevels(), c.spots);
        EXPECT_EQ(b.PassedLevels(), c.passed);
        // The positions depend on the share of the segment, not on the level, so each row expects
        // the same four. Level 5 of 20 lies a quarter along the 900 wide fill, at -450 + 225 =
        // -225, and the spot sits 30 to the left of that, at -255.
        EXPECT_EQ(b.SpotXs(), (std::vector<float>{-255, -30, 195, 420}));
        EXPECT_EQ(b.bar->Spots().front()->LevelText()->text, std::string(MMOLevelSpot::kLevelPrefix) +
                                                                 std::to_string(c.spots.front()));
    }
}

TEST(MMOLevelBar, PassLevelFillsOverAThirdOfASecondThenReportsAReachedSpot) {
    struct Case {
        const char* name;
        int passed;
        float fill;
        bool reached;
    };
    // Here the passed level itself counts as finished, unlike in InitBar: from start 20, level 25
    // gives 5 / 20 = 0.25 and 26 gives 0.3. Level 45 would give 1.25 and is capped at 1; it is a
    // multiple of 5, but no spot of this segment carries it, so nothing is reached.
    const Case cases[] = {
        {.name = "a milestone", .passed = 25, .fill = 0.25f, .reached = true},
        {.name = "between milestones", .passed = 26, .fill = 0.3f, .reached = false},
        {.name = "past the segment: full, never re-segmented", .passed = 45, .fill = 1, .reached = false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bar b;
        b.bar->InitBar(21, 20, 5);
        // An optional tells a report of false from no report yet.
        std::optional<bool> report;
        b.bar->PassLevel(c.passed, [&](bool r) { report = r; });
        // The two waits, 0.25 s and then 0.35 s in total, lie on either side of a third of a
        // second.
        b.StepSeconds(0.25);
        EXPECT_FALSE(report.has_value());
        b.StepSeconds(0.1);
        ASSERT_TRUE(report.has_value());
        EXPECT_EQ(*report, c.reached);
        EXPECT_NEAR(b.fill->fillAmount(), c.fill, 1e-6);
        EXPECT_EQ(b.bar->SegmentStart(), 20);
    }
}

TEST(MMOLevelBar, HiddenWithoutAccessOrNameAndPassLevelAnswersAtOnce) {
    Bar b;
    b.registered = false;
    b.bar->InitBar(7, 20, 5);
    EXPECT_FALSE(b.bar->gameObject().activeSelf());
    std::optional<bool> report;
    // No frame is stepped before the check: a hidden bar must report inside the call, or a caller
    // waiting for the answer would hang.
    b.bar->PassLevel(10, [&](bool r) { report = r; });
    EXPECT_EQ(report, std::optional<bool>(false));

    b.registered = true;
    b.accessible = false;
    b.bar->InitBar(7, 20, 5);
    EXPECT_FALSE(b.bar->gameObject().activeSelf());
}

// Span and step both act as divisors, so each is tried at zero, and the span below zero as well.
TEST(MMOLevelBar, ZeroSpanOrStepGivesAnEmptyBarNotACrash) {
    for (auto [span, delta] : {std::pair{0, 5}, std::pair{20, 0}, std::pair{-3, 5}}) {
        SCOPED_TRACE(testing::Message() << "span " << span << ", step " << delta);
        Bar b;
        b.bar->InitBar(12, span, delta);
        // With span 20 and step 0 the segment itself is still valid and may be partly filled, so
        // the fill is checked only for the spans that give no segment.
        if (span <= 0) {
            EXPECT_FLOAT_EQ(b.fill->fillAmount(), 0);
        }
        EXPECT_TRUE(b.bar->Spots().empty());
        std::optional<bool> report;
        b.bar->PassLevel(13, [&](bool r) { report = r; });
        b.StepSeconds(0.5);
        EXPECT_EQ(report, std::optional<bool>(false));
    }
}

}  // namespace
