// The level flow of scene 0 on the fixed clock: scene start, play, waves,
// the endings and which of them counts.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/hand.h"
#include "game/level/level_support.h"
#include "game/switch_skill.h"
#include "game/upgrade.h"

using gametest::LevelTest;

namespace {

// Names of the carousel's cells in order. An empty reference becomes "?", so it shows up as a
// mismatch in the comparison instead of being dereferenced.
std::vector<std::string> Cells(const game::SwitchSkill& s) {
    std::vector<std::string> out;
    for (auto& r : s.AllSkillUi) out.push_back(r ? r->gameObject().name() : "?");
    return out;
}

}  // namespace

// What a scene start at each level hands out, on the launch and on a reload.
TEST_F(LevelTest, SceneStartOffersTheLevelsSkinsAndSkillsOnce) {
    // The skins and skills are what the record must hold after the start; the carousel lists the
    // cells that must be shown. In the table only skills whose flag is true get a cell:
    // skill_magnet and skill_hurricane are in the record with false, so levels 2 and 3 expect an
    // empty carousel.
    struct Case {
        int levelIndex;
        std::vector<game::SkinStrData> skins;
        std::vector<game::SkillStrData> skills;
        std::vector<std::string> carousel;
    };
    const Case cases[] = {
        {0, {{"skin_default", true}}, {{"skill_electric", true}, {"skill_flame", true}}, {"Electric", "Flame"}},
        {1, {}, {{"skill_sherbet", true}}, {"Sherbet"}},
        {2, {{"skin_gold", true}}, {{"skill_magnet", false}}, {}},
        {3, {}, {{"skill_hurricane", false}}, {}},
    };
    for (const Case& c : cases) {
        for (bool reload : {false, true}) {
            SCOPED_TRACE("level " + std::to_string(c.levelIndex) + (reload ? " reload" : " launch"));
            // The fixture is rebuilt for each of the eight combinations, so skins and skills
            // granted in one pass cannot leak into the next.
            TearDown();
            SetUp();
            StartWith([&](game::UserData& d) {
                d.LevelIndex = c.levelIndex;
                // A win is on record in every pass, which leaves the level and the reload to
                // decide whether the pop-up shows.
                d.LastWin = true;
            });
            // Cleared after the launch, so the event count below covers the reloads alone: two of
            // them give 2.
            native->ClearCalls();
            if (reload) ReloadScene();
            if (reload) ReloadScene();  // a second reload of the same level adds nothing more

            EXPECT_EQ(Set().userData.AllSkinStrData, c.skins);
            EXPECT_EQ(Set().userData.AllSkillStrData, c.skills);
            // The saved record must agree with the one in memory; a skill granted twice would show
            // here as an extra entry.
            EXPECT_EQ(Stored()["AllSkillStrData"].size(), c.skills.size());
            EXPECT_EQ(Cells(*Manager().switchSkill), c.carousel);
            for (auto& cell : Manager().AllSkillUi) {
                // Goes through all the skill cells, not just the carousel's, so a cell that should
                // be hidden but is active is caught too.
                bool listed =
                    std::find(c.carousel.begin(), c.carousel.end(), cell->gameObject().name()) != c.carousel.end();
                EXPECT_EQ(cell->gameObject().activeSelf(), listed) << cell->gameObject().name();
            }
            // The pop-up is asked on reloads only; it shows from level 2 after a win.
            EXPECT_EQ(Events(reward::Jiangli::kShowingValue), reload ? 2 : 0);
            EXPECT_EQ(Manager().jiangli->gameObject().activeSelf(), reload && c.levelIndex >= 2);
        }
    }
}

// An index inside the list is played as it is. Past the end, the first two levels are left out of
// the cycle: with 6 levels, index 9 gives 2 + (9 - 2) % 4 = 5 and 1000000 gives 2 + 999998 % 4 =
// 4. With only 2 levels there is nothing to cycle, so the last one is played. A negative index
// gives 0, and an empty list gives -1.
TEST_F(LevelTest, LevelsPastTheListCycleFromTheThirdAndBadIndexesPlayTheFirst) {
    struct Case {
        int index, count, played;
    };
    const Case table[] = {{0, 6, 0},  {1, 6, 1}, {5, 6, 5}, {6, 6, 2},       {9, 6, 5}, {10, 6, 2},
                          {-3, 6, 0}, {7, 2, 1}, {3, 3, 2}, {1000000, 6, 4}, {0, 0, -1}};
    for (const Case& c : table)
        EXPECT_EQ(game::GameManager::PlayedLevelIndex(c.index, c.count), c.played) << c.index << " of " << c.count;

    // The same rule through a real scene start: 203 gives 2 + 201 % 4 = 3, hence Level3.
    for (auto [saved, name] : {std::pair{6, "Level2"}, std::pair{-1, "Level0"}, std::pair{203, "Level3"}}) {
        StartWith([index = saved](game::UserData& d) { d.LevelIndex = index; });
        ASSERT_NE(Manager().level.get(), nullptr) << saved;
        EXPECT_EQ(TheLevel().gameObject().name(), name) << saved;
        // The record keeps counting past the list; a negative index reads as the first level.
        EXPECT_EQ(Set().userData.LevelIndex, std::max(saved, 0));
    }
}

// Follows one run through the whole tutorial, so each step relies on the state left by the one
// before. PlayGame closes weapon switching and shows the first hint at once, but play itself
// begins only when the camera reaches the first wave's position.
TEST_F(LevelTest, PlayOnTheTutorialStartsAtTheCameraArrivalWithTheAimingHint) {
    Start();
    game::GameManager& gm = Manager();
    game::Upgrade& up = *gm.upgrade;
    ASSERT_NE(ThePlayer().hand.get(), nullptr);
    gm.StartGame();
    Step();
    gm.PlayGame();
    EXPECT_FALSE(gm.CanSwitchWeapon);
    EXPECT_FALSE(gm.PlayGameUi->gameObject().activeSelf());
    EXPECT_TRUE(gm.NoviceOne->gameObject().activeSelf());
    // Hold attacks stay off in the first wave, whose hint teaches the tap; they are switched on
    // with the second hint.
    EXPECT_FALSE(ThePlayer().hand->RayBool);
    EXPECT_EQ(native->LastOf("LevelStart")->args.at(0), "1");

    // Early in the camera's move: the menu parts have already slid away or been hidden, yet play
    // has not begun.
    StepSeconds(0.25);
    EXPECT_NEAR(up.CoinBtn->localPosition().y, -1150, 1e-3);
    EXPECT_FALSE(up.gameObject().activeSelf());
    EXPECT_NEAR(gm.ShopBtn->localPosition().x, 1000, 1e-3);
    EXPECT_TRUE(gm.switchSkill->gameObject().activeSelf());
    EXPECT_NEAR(gm.switchSkill->transform().localScale().x, 1, 1e-3);
    EXPECT_FALSE(gm.PlayGameBool);

    // 1.05 s after PlayGame, enough for the camera to have arrived; the first wave walks from then
    // on.
    StepSeconds(0.8);
    EXPECT_TRUE(gm.PlayGameBool);
    EXPECT_LT(glm::distance(gm.Maincamera->position(), TheLevel().levelDatas[0].Pos->position()), 0.05f);
    for (auto& e : TheLevel().levelDatas[0].AllEnemy) EXPECT_TRUE(e->IsWalk);

    // The debug element switch is closed once play has begun.
    const game::AllAttackEvent before = ThePlayer().AtTag;
    // Setting the value without notifying leaves SwitchWeapon, called by hand, as the one thing
    // that could change the element.
    gm.dropdown->SetValueWithoutNotify(0);
    gm.SwitchWeapon();
    EXPECT_EQ(ThePlayer().AtTag, before);

    // Tutorial hints: wave 1 swaps the hint, wave 2 hides both.
    Kill(1);
    // Covers the camera's move to the next wave, which ends between 1.25 and 1.35 s after the
    // kill; the hints change with the arrival.
    StepSeconds(1.4);
    EXPECT_FALSE(gm.NoviceOne->gameObject().activeSelf());
    EXPECT_TRUE(gm.NoviceTwo->gameObject().activeSelf());
    EXPECT_TRUE(ThePlayer().hand->RayBool);
    Kill(1);
    StepSeconds(1.4);
    EXPECT_EQ(TheLevel().Index, 2);
    EXPECT_FALSE(gm.NoviceOne->gameObject().activeSelf());
    EXPECT_FALSE(gm.NoviceTwo->gameObject().activeSelf());
    // The closing wave wins: no hint shows through the result screen (the standing one sat under its buttons).
    ASSERT_TRUE(gm.ControlsHint && gm.ControlsHint->gameObject().activeInHierarchy());
    Kill(2);
    StepSeconds(1.4);
    ASSERT_TRUE(Over().Ended());
    // The hints are checked together because the result screen must hide whichever of them was
    // showing, the standing one included.
    for (auto* hint : {&gm.NoviceOne, &gm.NoviceTwo, &gm.NoviceThree, &gm.ThreeImag, &gm.ControlsHint})
        EXPECT_FALSE((*hint)->gameObject().activeSelf()) << (*hint)->gameObject().name();
}

// Each hint names the attack its wave allows: taps throw, holds fire.
TEST_F(LevelTest, TutorialHintsSayWhatTheControlsDo) {
    Start();
    // The checks below look for English words, so the language is fixed for the length of this
    // test.
    gametest::InLanguage english("English");
    auto label = [&](const std::string& path) { return world->Find(path)->GetComponent<engine::Text>()->text; };
    Manager().gameUI->gameObject().SetActive(true);
    const std::string standing = label("Canvas/GameUI/Content/Hint");
    Manager().NoviceOne->gameObject().SetActive(true);
    Manager().NoviceTwo->gameObject().SetActive(true);
    const std::string throwOnly = label("Canvas/GameUI/Content/NoviceOne/Label");
    const std::string holdOnly = label("Canvas/GameUI/Content/NoviceTwo/Label");
    EXPECT_NE(standing.find("Tap"), std::string::npos) << standing;
    EXPECT_NE(standing.find("hold"), std::string::npos) << standing;
    EXPECT_NE(throwOnly.find("Tap"), std::string::npos) << throwOnly;
    // A hint must also not mention the attack its wave does not allow, hence the searches that
    // have to find nothing.
    EXPECT_EQ(throwOnly.find("Drag"), std::string::npos) << throwOnly;
    EXPECT_NE(holdOnly.find("Hold"), std::string::npos) << holdOnly;
    // Leaving out the first letter matches both "Release" and "release".
    EXPECT_EQ(holdOnly.find("elease"), std::string::npos) << holdOnly;
}

// On this level the arrival of the camera does not start play. The enemies are set walking but not
// animated, and PlayGameBool stays false until the carousel's arrow is clicked.
TEST_F(LevelTest, PlayOnTheStandStillLevelWaitsForTheArrow) {
    StartWith([](game::UserData& d) {
        d.LevelIndex = 1;
        // Seeded by hand because a start at level 1 grants only its own skill. With the earlier
        // ones the carousel has a cell to the left of the current element, which the arrow needs.
        d.AllSkillStrData = {{"skill_electric", true}, {"skill_flame", true}};  // the tutorial's skills
    });
    game::GameManager& gm = Manager();
    // Entry 2 of the debug list is HurricaneAt. Switching through it changes the player's element
    // but not the saved one, which stays FlameAt.
    gm.dropdown->SetValueWithoutNotify(2);
    gm.SwitchWeapon();
    EXPECT_EQ(ThePlayer().AtTag, game::AllAttackEvent::HurricaneAt);  // still switchable while waiting
    EXPECT_EQ(Set().userData.SaveAtTag, game::AllAttackEvent::FlameAt);
    PlayToFirstWave();
    EXPECT_TRUE(gm.NoviceThree->gameObject().activeSelf());
    EXPECT_TRUE(gm.ThreeImag->gameObject().activeSelf());
    EXPECT_FALSE(gm.CanPlay);
    EXPECT_FALSE(gm.PlayGameBool);
    for (auto& e : TheLevel().levelDatas[0].AllEnemy) {
        EXPECT_TRUE(e->IsWalk);
        EXPECT_FALSE(e->IsAni);
    }
    // Kills do not clear a wave before play runs.
    Kill(3);
    // Long enough for a cleared wave to bring the camera to the next one, so an Index still at 0
    // shows that the kills were not acted on.
    StepSeconds(2);
    EXPECT_EQ(TheLevel().Index, 0);
    // The hint's arrow: the shipped carousel has a cell left of the saved element.
    engine::GameObject& arrow = *gm.switchSkill->LeftObj;
    ASSERT_TRUE(arrow.activeInHierarchy());
    Click(arrow);
    EXPECT_TRUE(gm.PlayGameBool);
    EXPECT_FALSE(gm.NoviceThree->gameObject().activeSelf());
    EXPECT_FALSE(gm.ThreeImag->gameObject().activeSelf());
    // No enemy is killed after the click: the three earlier kills were kept and clear the wave as
    // soon as play runs, and the level then ends.
    StepSeconds(1.4);
    EXPECT_TRUE(Over().Ended());
}

// Clearing a wave happens in two stages. Index moves on at the kill that meets the target, while
// the walking of the next wave and the reset of BeatNm wait for the camera. The last wave has no
// enemies, so arriving there is the victory.
TEST_F(LevelTest, NextWaveWalksOnlyWhenTheCameraArrivesAndTheEmptyWaveWins) {
    StartWith([](game::UserData& d) { d.LevelIndex = 2; });
    PlayToFirstWave();
    game::Level& lv = TheLevel();
    Kill(2);
    EXPECT_EQ(lv.Index, 1);
    EXPECT_EQ(ThePlayer().BeatNm, 2);  // reset on arrival, not at the kill
    // This step and the next bracket the arrival: nothing has changed after 1.25 s, everything has
    // after 1.35 s.
    StepSeconds(1.25);
    for (auto& e : lv.levelDatas[1].AllEnemy) EXPECT_FALSE(e->IsWalk);
    EXPECT_EQ(ThePlayer().BeatNm, 2);
    StepSeconds(0.1);
    for (auto& e : lv.levelDatas[1].AllEnemy) EXPECT_TRUE(e->IsWalk);
    EXPECT_EQ(ThePlayer().BeatNm, 0);
    EXPECT_LT(glm::distance(Manager().Maincamera->position(), lv.levelDatas[1].Pos->position()), 0.05f);
    // AllKillNm is the level's total and keeps the 2 kills, while BeatNm starts again with each
    // wave. The tolerance of 0 makes this an exact match.
    EXPECT_NEAR(Manager().AllKillNm, 2, 0);

    Kill(3);
    StepSeconds(1.25);
    // Index already points at the empty wave here, but the win has to wait for the camera like any
    // other wave.
    EXPECT_FALSE(Over().Ended());
    StepSeconds(0.1);
    ASSERT_TRUE(Over().Ended());
    EXPECT_TRUE(Over().GameVictor->gameObject().activeSelf());
    EXPECT_FALSE(Manager().PlayGameBool);
    EXPECT_TRUE(Manager().IsGameJIEBOol);
    // LevelEnds(0) counts recorded victories and LevelEnds(1) recorded defeats.
    EXPECT_EQ(LevelEnds(0), 1);
    EXPECT_EQ(Stored()["LastWin"], true);
    EXPECT_EQ(lv.Index, 2);
}

TEST_F(LevelTest, EqualTargetsAndKillsPastTheTargetAdvanceOneWaveAtATime) {
    StartWith([](game::UserData& d) { d.LevelIndex = 3; });  // targets 2 of 3, 2 of 2, 4 of 4
    PlayToFirstWave();
    game::Level& lv = TheLevel();
    // The 3 kills would also meet the next wave's target of 2. They must move Index by one only,
    // and the count has to be back at 0 before wave 1 is judged.
    Kill(3);  // one kill more than the target, in one frame
    EXPECT_EQ(lv.Index, 1);
    StepSeconds(1.4);
    EXPECT_EQ(lv.Index, 1);  // equal target 2: no skip past wave 1
    EXPECT_EQ(ThePlayer().BeatNm, 0);
    EXPECT_EQ(lv.levelDatas[0].AllEnemy.size(), 0u);
    EXPECT_EQ(lv.levelDatas[1].AllEnemy.size(), 2u);
    Kill(2);
    StepSeconds(1.4);
    EXPECT_EQ(lv.Index, 2);
    Kill(4);
    StepSeconds(1.4);
    EXPECT_EQ(lv.Index, 3);
    ASSERT_TRUE(Over().Ended());
    // More time after the ending must neither record a second victory nor move Index any further.
    StepSeconds(2);
    EXPECT_EQ(LevelEnds(0), 1);
    EXPECT_EQ(lv.Index, 3);
}

// An enemy that outlives its wave must be taken out of the list it belongs to, not out of the wave
// that Index points at by then.
TEST_F(LevelTest, ADeadEnemyLeavesItsOwnWave) {
    StartWith([](game::UserData& d) { d.LevelIndex = 3; });
    PlayToFirstWave();
    game::Level& lv = TheLevel();
    lv.levelDatas[0].EnemyNm = 2;  // a wave cleared before its last enemy falls
    // Fetched before the kills, because dead enemies leave AllEnemy and the positions in it shift.
    game::Enemy* straggler = lv.levelDatas[0].AllEnemy[2].get();
    Kill(2);
    StepSeconds(1.4);
    ASSERT_EQ(lv.Index, 1);
    ASSERT_EQ(lv.levelDatas[0].AllEnemy.size(), 1u);
    straggler->Death();
    straggler->Death();  // runs once
    // Wave 0 loses its last entry and wave 1 keeps both of its own, although wave 1 is the current
    // one.
    EXPECT_EQ(lv.levelDatas[0].AllEnemy.size(), 0u);
    EXPECT_EQ(lv.levelDatas[1].AllEnemy.size(), 2u);
    EXPECT_EQ(straggler->gameObject().layer(), game::Enemy::kDeadLayer);
    EXPECT_EQ(straggler->gameObject().tag(), game::Enemy::kDeadTag);
    // Two kills plus the straggler: the second Death call must not count again, or this would be
    // 4.
    EXPECT_EQ(Manager().AllKillNm, 3);
}

// The defeat falls on the first frame with HP below 1, so 1 lives on while 0 and -30 lose.
// Whichever ending comes first is final: healing, dying again, late kills and a direct call for
// the victory screen leave the record as it is.
TEST_F(LevelTest, HitPointsBelowOneLoseOnceAndTheFirstEndingWins) {
    struct Case {
        int hp;
        bool lost;
    };
    for (const Case c : {Case{1, false}, Case{0, true}, Case{-30, true}}) {
        SCOPED_TRACE(c.hp);
        TearDown();
        SetUp();
        StartWith([](game::UserData& d) { d.LevelIndex = 2; });
        PlayToFirstWave();
        // An enemy already destroyed is skipped by the freeze.
        game::Enemy* gone = TheLevel().levelDatas[1].AllEnemy[0].get();
        // The wave's list still holds a reference to this enemy, so the freeze on defeat comes
        // across an entry whose object is gone.
        world->Destroy(gone->gameObject());
        ThePlayer().HP = c.hp;
        Step();
        EXPECT_EQ(ThePlayer().IsLive, !c.lost);
        EXPECT_EQ(LevelEnds(1), c.lost ? 1 : 0);
        if (!c.lost) continue;
        EXPECT_TRUE(Over().GameFail->gameObject().activeSelf());
        EXPECT_FALSE(Manager().ControlsHint->gameObject().activeSelf());  // it would sit under the retry button
        EXPECT_EQ(Stored()["LastWin"], false);
        // The freeze: enemies that were walking stop when the player falls.
        for (auto& e : TheLevel().levelDatas[0].AllEnemy) EXPECT_FALSE(e->IsWalk);
        EXPECT_TRUE(Manager().PlayGameBool);  // the defeat leaves it

        // Hit points back up and down again: still one defeat. Late kills win nothing.
        ThePlayer().HP = 100;
        Step();
        ThePlayer().HP = 0;
        // Enough kills to clear the wave, had the defeat not come first.
        Kill(2);
        StepSeconds(1.5);
        // A copy, since Death removes the enemy from AllEnemy and would change the list during the
        // loop. The enemy destroyed above is still among the entries, hence the check on each
        // reference.
        std::vector<engine::Ref<game::Enemy>> late = TheLevel().levelDatas[1].AllEnemy;
        for (auto& e : late)
            if (e) e->Death();
        StepSeconds(1.5);
        // Asks for the victory screen directly, which must do nothing once the defeat stands.
        Over().ShowUI(true);
        EXPECT_EQ(LevelEnds(1), 1);
        EXPECT_EQ(LevelEnds(0), 0);
        EXPECT_EQ(Stored()["LastWin"], false);
        EXPECT_FALSE(Over().GameVictor->gameObject().activeSelf());
    }
}

// The mirror case: once the victory is recorded, neither route to a defeat may count, be it HP at
// 0 seen by the frame or Gamefail called directly.
TEST_F(LevelTest, AfterAVictoryNoDefeatIsRecorded) {
    StartWith([](game::UserData& d) { d.LevelIndex = 4; });
    PlayToFirstWave();
    WinLevel();
    ThePlayer().HP = 0;
    Step();
    Over().Gamefail();
    EXPECT_EQ(LevelEnds(1), 0);
    EXPECT_EQ(Stored()["LastWin"], true);
    EXPECT_FALSE(Over().GameFail->gameObject().activeSelf());
}

TEST_F(LevelTest, RetryAfterADefeatReloadsTheSameLevel) {
    StartWith([](game::UserData& d) {
        d.LevelIndex = 4;
        d.BarValue = 0.5f;
    });
    PlayToFirstWave();
    ThePlayer().HP = 0;
    Step();
    // The launch already loaded the scene, so the retry is measured against the count so far.
    const int loads = world->sceneLoadCount();
    Over().Reset();
    // Gives the reload requested by Reset the frames to take place before the new scene is
    // inspected.
    Step(2);
    EXPECT_EQ(world->sceneLoadCount(), loads + 1);
    EXPECT_EQ(native->CountOf("showInterstitialAd"), 1u);
    // A retry must leave the player's progress alone: same level, same bar value, and one
    // interstitial ad shown on the way.
    EXPECT_EQ(Set().userData.LevelIndex, 4);
    EXPECT_FLOAT_EQ(Set().userData.BarValue, 0.5f);
    EXPECT_EQ(TheLevel().gameObject().name(), "Level4");
}
