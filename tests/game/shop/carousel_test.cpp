// The weapon carousel: slides by arrow and by swipe, the element and hand
// model that follow the centred cell, and the start-up centring.
#include <gtest/gtest.h>

#include "game/shop/shop_support.h"
#include "game/switch_skill.h"

namespace gametest {
namespace {

using game::AllAttackEvent;
using E = AllAttackEvent;

// Builds the scene's carousel on a prepared record, moves it by arrow calls, raw pointer input or
// clicks, and checks cell positions, the player's element and the hand model. Make fills the
// record before the game starts and sets the player's element before play is pressed, since the
// start-up slides centre the cell of that element. Cells stand 280 apart and the one at x = 0 is
// the selected one. The table tests rebuild the whole fixture after each row, so a carousel
// reference is good for one row only.
class Carousel : public ShopSuite {
protected:
    // The scene's own carousel on a record whose unlocked skills are
    // `elements` (it lists them in catalogue order), with the player on
    // `playerTag` when play is pressed; 0.6 s later the start-up slides are done.
    game::SwitchSkill& Make(const std::vector<E>& elements, E playerTag,
                            const std::function<void(game::UserData&)>& prepare = {}) {
        StartGame([&](game::UserData& d) {
            d.LevelIndex = 5;  // a normal level that offers no skill of its own
            d.AllSkillStrData.clear();
            // The loop walks the catalogue and not `elements`, so the order in which a caller
            // writes the elements has no effect, and an element the catalogue lacks gets no cell.
            for (const auto& s : Set().matter->skillLevels)
                if (std::find(elements.begin(), elements.end(), s.attackEvent) != elements.end())
                    d.AllSkillStrData.push_back({s.ID, true});
            // This runs last so that a caller can override the values set above. The test for
            // emptiness is needed because calling an empty std::function throws.
            if (prepare) prepare(d);
        });
        // The tag is written to the live player, not to the record, so SaveAtTag keeps its own
        // value. The StartGame below is the manager's, a different method from the fixture's
        // StartGame that loaded the record.
        ThePlayer().AtTag = playerTag;
        Manager().StartGame();
        Manager().PlayGame();
        StepSeconds(0.6);
        return *Manager().switchSkill;
    }

    // Gives the `x` field of each cell, the place it is meant to end at. LocalXs gives where the
    // transform stands now, and the two agree once the slide tweens have finished.
    static std::vector<float> Xs(const game::SwitchSkill& s) {
        std::vector<float> out;
        for (auto& c : s.AllSkillUi) out.push_back(c->x);
        return out;
    }
    static std::vector<float> LocalXs(const game::SwitchSkill& s) {
        std::vector<float> out;
        for (auto& c : s.AllSkillUi) out.push_back(c->transform().localPosition().x);
        return out;
    }
};

TEST_F(Carousel, SlideTable) {
    // `xs` lists the end position of each cell in catalogue order. In "right once" the cells start
    // at -280, 0, 280 with FlameAt centred; the press takes 280 off each, giving -560, -280, 0, so
    // Sherbet is centred and the right arrow goes, as no cell is left on that side.
    struct Case {
        const char* name;
        std::vector<E> cells;
        E start;
        std::string presses;  // L: left arrow, R: right arrow, each 0.5 s apart ('r': within the slide)
        std::vector<float> xs;
        bool left, right;
        E element;
    } cases[] = {
        // clang-format off
        {"one cell: no arrows", {E::FlameAt}, E::FlameAt, "", {0}, false, false, E::FlameAt},
        {"right once", {E::ElectricAt, E::FlameAt, E::Sherbet}, E::FlameAt, "R",
         {-560, -280, 0}, true, false, E::Sherbet},
        {"left once", {E::ElectricAt, E::FlameAt, E::Sherbet}, E::FlameAt, "L",
         {0, 280, 560}, false, true, E::ElectricAt},
        {"back again", {E::ElectricAt, E::FlameAt, E::Sherbet}, E::FlameAt, "RL",
         {-280, 0, 280}, true, true, E::FlameAt},
        {"two slides inside 0.3 s", {E::FlameAt, E::Sherbet, E::MagnetAt}, E::FlameAt, "rR",
         {-560, -280, 0}, true, false, E::MagnetAt},
        {"saved element centred at start", {E::ElectricAt, E::FlameAt, E::Sherbet}, E::Sherbet, "",
         {-560, -280, 0}, true, false, E::Sherbet},
        {"saved element left of home", {E::ElectricAt, E::FlameAt, E::Sherbet, E::MagnetAt}, E::ElectricAt, "",
         {0, 280, 560, 840}, false, true, E::ElectricAt},
        {"gaps in the unlocked list still slide one cell", {E::FlameAt, E::MagnetAt, E::RockAt}, E::FlameAt, "R",
         {-280, 0, 280}, true, true, E::MagnetAt},
        {"saved element without a cell falls back to FlameAt", {E::ElectricAt, E::FlameAt}, E::RockAt, "",
         {-280, 0}, true, false, E::FlameAt},
        {"saved element out of range falls back to FlameAt", {E::ElectricAt, E::FlameAt}, static_cast<E>(17), "",
         {-280, 0}, true, false, E::FlameAt},
        // clang-format on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game::SwitchSkill& s = Make(c.cells, c.start);
        // 'r' and 'R' press the same arrow and differ only in the wait. For "rR" the targets go
        // from 0, 280, 560 to -280, 0, 280 and, 0.1 s later, to -560, -280, 0. The second slide
        // has to count from the targets; counting from the half-moved transforms would leave the
        // cells off the 280 grid.
        for (char p : c.presses) {
            if (p == 'L') s.LeftBtn();
            if (p == 'R' || p == 'r') s.RightBtn();
            StepSeconds(p == 'r' ? 0.1 : 0.5);
        }
        Step();
        EXPECT_EQ(Xs(s), c.xs);
        EXPECT_EQ(LocalXs(s), c.xs) << "the slide tweens end on the targets";
        EXPECT_EQ(s.LeftObj->activeSelf(), c.left);
        EXPECT_EQ(s.RightObj->activeSelf(), c.right);
        EXPECT_EQ(ThePlayer().AtTag, c.element);
        for (auto& cell : s.AllSkillUi) {
            // The exact comparison with zero works because the positions are whole multiples of
            // 280, already compared exactly above.
            const bool centred = cell->x == 0;
            EXPECT_EQ(cell->Mask->activeSelf(), !centred);
            EXPECT_FLOAT_EQ(cell->transform().localScale().x, centred ? 1.0f : 0.7f);
        }
        EXPECT_EQ(Set().userData.SaveAtTag, E::FlameAt) << "the carousel never saves the element";
        // `s` is dead after this call, so the rebuild must stay last in the row. Ending on SetUp
        // leaves a fixture for gtest's own TearDown after the last row.
        TearDown();
        SetUp();
    }
}

TEST_F(Carousel, CentredCellSwapsTheModelHalfASecondLater) {
    game::SwitchSkill& s = Make({E::ElectricAt, E::FlameAt}, E::FlameAt);
    const auto flame = Materials(*ModelTemplate(0, E::FlameAt)), electric = Materials(*ModelTemplate(0, E::ElectricAt));
    // An empty set would let the loop below pass without comparing anything.
    ASSERT_FALSE(flame.empty());
    for (const void* m : flame) ASSERT_EQ(electric.count(m), 0u) << "the two models are told apart by their materials";
    ASSERT_TRUE(PlayerHolds(0, E::FlameAt));
    s.LeftBtn();
    // The checks at 0.45 s and just after 0.55 s enclose the swap.
    StepSeconds(0.45);
    EXPECT_TRUE(PlayerHolds(0, E::FlameAt)) << "the old hand is still backing off";
    StepSeconds(0.1);
    Step();
    EXPECT_TRUE(PlayerHolds(0, E::ElectricAt));
    StepSeconds(0.6);
    // A single model means the old hand is gone, and it must hold before element 0 is read.
    ASSERT_EQ(Models().size(), 1u);
    EXPECT_NEAR(Models()[0]->transform().localPosition().z, 0, 1e-4) << "the new hand moved in";
}

TEST_F(Carousel, SelectedSkinOutOfRangeReadsAsTheFirst) {
    // The index 99 lies far past the end of the skins. The swap has to look up a model for the new
    // element with that index, and is expected to use skin 0.
    game::SwitchSkill& s = Make({E::ElectricAt, E::FlameAt}, E::FlameAt, [](auto& d) { d.HandIndex = 99; });
    s.LeftBtn();
    StepSeconds(1.2);
    EXPECT_TRUE(PlayerHolds(0, E::ElectricAt));
}

TEST_F(Carousel, SwipeTable) {
    const engine::Vec2 overCarousel{540, 260};  // the carousel's row, screen pixels
    const engine::Vec2 overScene{540, 1500};
    enum class From { Carousel, Scene, RightArrow, Joystick };
    struct Case {
        const char* name;
        From press;
        engine::Vec2 delta;
        bool levelEnded;
        E element;
        bool pressOverUiAfter;
    } cases[] = {
        {"swipe right over the UI: left slide", From::Carousel, {160, 10}, false, E::ElectricAt, false},
        {"swipe left over the UI: right slide", From::Carousel, {-160, 10}, false, E::Sherbet, false},
        {"a short swipe is a tap", From::Carousel, {-30, 1}, false, E::FlameAt, false},
        {"vertical swipe", From::Carousel, {10, 160}, false, E::FlameAt, false},
        {"diagonal |dx| = |dy| clears the press", From::Carousel, {100, 100}, false, E::FlameAt, false},
        {"a press without movement", From::Carousel, {0, 0}, false, E::FlameAt, false},
        {"over the scene it belongs to the weapon", From::Scene, {-160, 10}, false, E::FlameAt, false},
        {"level ended: no switch, the press stays", From::Carousel, {-160, 10}, true, E::FlameAt, true},
        // The arrow's own click slides one cell, however the release strays.
        {"right arrow released a little left", From::RightArrow, {-6, 0}, false, E::Sherbet, false},
        {"right arrow released a little right", From::RightArrow, {6, 0}, false, E::Sherbet, false},
        {"a drag on the joystick", From::Joystick, {-160, 10}, false, E::FlameAt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // FlameAt is the second of four cells, so one slide left gives ElectricAt and one right
        // gives Sherbet. The fourth cell exposes a double slide: an arrow click also counted as a
        // swipe to the left would end on MagnetAt.
        game::SwitchSkill& s = Make({E::ElectricAt, E::FlameAt, E::Sherbet, E::MagnetAt}, E::FlameAt);
        ASSERT_EQ(ThePlayer().AtTag, E::FlameAt);
        // Raised only after Make has started the level. In the row that sets it, the swipe is
        // neither carried out nor used up, so pressOverUiNow stays true.
        Manager().IsGameJIEBOol = c.levelEnded;
        // The rect's centre is in canvas units, while the pointer is fed in screen pixels, hence
        // the scale factor.
        auto pixelOf = [](const engine::GameObject& g) {
            auto* rect = g.GetComponent<engine::RectTransform>();
            return rect->WorldRect().center() * rect->ScaleFactor();
        };
        engine::Vec2 press = overCarousel;
        if (c.press == From::Scene) press = overScene;
        if (c.press == From::RightArrow) press = pixelOf(*s.RightObj);
        if (c.press == From::Joystick) press = pixelOf(*world->Find("Canvas/GameUI/Content/Touch"));
        // Press and release each get a frame of their own, so the game sees the pointer go down
        // before it comes up somewhere else.
        engine::Input::FeedPointerDown(press);
        Step();
        engine::Input::FeedPointerUp(press + c.delta);
        Step();
        StepSeconds(0.4);
        EXPECT_EQ(ThePlayer().AtTag, c.element);
        EXPECT_EQ(s.pressOverUiNow(), c.pressOverUiAfter);
        TearDown();
        SetUp();
    }
}

// The second level waits for the arrow its hint names; the shipped catalogue
// puts a cell left of the saved element, so the arrow is there to press.
TEST_F(Carousel, SecondLevelStartsWithTheLeftArrowItsHintNames) {
    // The index counts from 0, so 1 is the second level. Make is not used here, because its own
    // unlocked list would replace the shipped one that this test is about.
    StartGame([](auto& d) { d.LevelIndex = 1; });
    Manager().mainPageUI->ShowUI();
    StepSeconds(0.4);
    Click("Canvas/MainPageUI/Content/StartBtn");
    StepSeconds(0.4);
    Click("Canvas/GameUI/Content/PlayBtn");
    StepSeconds(1.2);
    game::GameManager& gm = Manager();
    // Play was pressed 1.2 s ago, yet the level has not begun: it waits for the arrow. The click
    // below does three things at once: it starts play, hides the hint and slides the carousel by
    // one cell.
    EXPECT_FALSE(gm.PlayGameBool);
    ASSERT_TRUE(gm.NoviceThree->gameObject().activeSelf());
    game::SwitchSkill& s = *gm.switchSkill;
    ASSERT_TRUE(s.LeftObj->activeInHierarchy()) << "the hint asks for an arrow that must show";
    Click(*s.LeftObj);
    EXPECT_TRUE(gm.PlayGameBool);
    EXPECT_FALSE(gm.NoviceThree->gameObject().activeSelf());
    EXPECT_FALSE(gm.ThreeImag->gameObject().activeSelf());
    StepSeconds(0.4);
    EXPECT_EQ(ThePlayer().AtTag, E::ElectricAt) << "one cell, the one left of the saved element";
}

}  // namespace
}  // namespace gametest
