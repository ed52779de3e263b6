// The skill-progress pop-up in scene 0, through the game's host.
#include <gtest/gtest.h>

#include "game/level/level_support.h"
#include "game/shop.h"
#include "game/switch_skill.h"

using gametest::LevelTest;

namespace {

// Starts the game from saved records, reloads the scene so that the skill-progress pop-up may
// show, and compares the screen with the record in memory and on disk. The defaults describe a
// player who gets the pop-up: a win at level 2, the first offer, a full bar. A case overrides only
// the fields it is about. Stepping the clock places a close or an advert reward before or after
// the bar's drain.
struct Record {
    int level = 2;
    bool lastWin = true;
    int index = 0;
    float value = 1.0f;
};

}  // namespace

class JiangliTest : public LevelTest {
protected:
    // StartWith resets the world and writes a new record file, so a looped case inherits nothing
    // from the one before. It stops at the first scene, where the pop-up stays hidden; call
    // ReloadScene before expecting it.
    void Launch(const Record& r) {
        StartWith([&](game::UserData& d) {
            d.LevelIndex = r.level;
            d.LastWin = r.lastWin;
            d.JiangliIndex = r.index;
            d.JiangliValue = r.value;
        });
    }
    reward::Jiangli& Pop() { return *Manager().jiangli; }
    // Cells are counted by their attack event, so a skill listed twice gives 2 here.
    int MagnetCells() {
        int n = 0;
        for (auto& cell : Manager().switchSkill->AllSkillUi)
            n += cell->allAttackEvent == game::AllAttackEvent::MagnetAt;
        return n;
    }
    bool Shown() { return Pop().gameObject().activeSelf(); }
};

TEST_F(JiangliTest, ShowsOnReloadsAfterAWinFromLevelTwoWhileOffersRemain) {
    struct Case {
        const char* name;
        Record record;
        bool shows;
    };
    const Case cases[] = {{"won at 2", {}, true},
                          {"level 1", {.level = 1}, false},
                          {"level 0", {.level = 0}, false},
                          {"lost", {.lastWin = false}, false},
                          {"list exhausted", {.index = 3}, false},
                          {"damaged index", {.index = -2}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Launch(c.record);
        EXPECT_FALSE(Shown());  // never on the first scene of a process
        EXPECT_EQ(Events(reward::Jiangli::kShowingValue), 0);
        ReloadScene();
        EXPECT_EQ(Shown(), c.shows);
        // The reload reports the event once in the hidden cases too, so this count does not depend
        // on c.shows.
        EXPECT_EQ(Events(reward::Jiangli::kShowingValue), 1);
        if (c.shows) {
            EXPECT_EQ(Pop().icon->sprite, Pop().AllIcon[0].Sprite);
        }
    }
}

TEST_F(JiangliTest, BarDrainsAStepPerShowingAndAnEmptyBarMovesTheOfferOnAtClose) {
    Launch({});
    const float expected[] = {0.75f, 0.5f, 0.25f, 0.0f};
    for (float want : expected) {
        ReloadScene();
        ASSERT_TRUE(Shown());
        StepSeconds(0.25);
        // Here want + 0.25 is the value before this showing: in the first pass 0.75 + 0.25 = 1.0
        // is still on disk at 0.25 s, and 0.75 is there by 0.55 s.
        EXPECT_FLOAT_EQ(Stored()["JiangliValue"].get<float>(), want + 0.25f);  // saved only once drained
        StepSeconds(0.3);
        EXPECT_FLOAT_EQ(Pop().Bar->fillAmount(), want);
        EXPECT_FLOAT_EQ(Stored()["JiangliValue"].get<float>(), want);
        Pop().CloseBtn();
        StepSeconds(0.3);
        EXPECT_FALSE(Shown());
    }
    // The loop saw 0.0 stored before the fourth close, so the close, not the drain, moves the
    // index from 0 to 1 and refills the bar.
    EXPECT_EQ(Stored()["JiangliIndex"], 1);
    EXPECT_FLOAT_EQ(Stored()["JiangliValue"].get<float>(), 1.0f);
    ReloadScene();
    EXPECT_EQ(Pop().icon->sprite, Pop().AllIcon[1].Sprite);
}

TEST_F(JiangliTest, QuickCloseCancelsTheDrainOfItsOwnOffer) {
    struct Case {
        const char* name;
        Record record;
        int wantIndex;
        float wantValue;
    };
    const Case cases[] = {
        {"bar not empty", {.value = 0.5f}, 0, 0.5f},       // nothing saved, no late drain
        {"empty bar moves on", {.value = 0.0f}, 1, 1.0f},  // the next offer starts full
        {"last offer moves past the list", {.index = 2, .value = -0.02f}, 3, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Launch(c.record);
        ReloadScene();
        ASSERT_TRUE(Shown());
        StepSeconds(0.1);
        Pop().CloseBtn();
        EXPECT_FALSE(Pop().DrainPending());
        // Long enough for an undisturbed drain to have saved; one that outlived the close would
        // leave 0.25 in the first case instead of 0.5.
        StepSeconds(1.0);
        EXPECT_EQ(Stored()["JiangliIndex"], c.wantIndex);
        EXPECT_FLOAT_EQ(Stored()["JiangliValue"].get<float>(), c.wantValue);
        EXPECT_EQ(Set().userData.JiangliIndex, c.wantIndex);
    }
}

TEST_F(JiangliTest, AdvertGrantsTheSkillAndReloadsWithoutThePopUp) {
    Launch({.value = 0.5f});
    ReloadScene();
    ASSERT_TRUE(Shown());
    StepSeconds(0.1);  // granted before the drain ends: the drain must not land afterwards
    // Never keeps the test double from answering by itself, so the reward arrives exactly when the
    // listener is called below.
    native->answers.rewardTiming = sdk::testing::Timing::Never;
    Pop().adBtn();
    ASSERT_NE(native->rewardListener, nullptr);
    EXPECT_EQ(native->LastOf("showRewardAd")->args.at(0), "Get_SkillProgress");
    const int loads = world->sceneLoadCount();
    native->rewardListener->OnJavaCall("onReward", {std::string("done"), int32_t{0}, true});
    Step(3);
    EXPECT_EQ(world->sceneLoadCount(), loads + 1);
    const auto stored = Stored();
    // A stored false holds the pop-up back on this reload, as in the "lost" case of the first
    // test.
    EXPECT_EQ(stored["LastWin"], false);
    EXPECT_EQ(stored["JiangliIndex"], 1);
    EXPECT_FLOAT_EQ(stored["JiangliValue"].get<float>(), 1.0f);
    // Level 2 offered the magnet locked; the grant unlocks that state, it adds none.
    int magnetStates = 0;
    for (const auto& st : stored["AllSkillStrData"])
        if (st["SkillID"] == "skill_magnet") {
            ++magnetStates;
            EXPECT_EQ(st["Unlocked"], true);
        }
    EXPECT_EQ(magnetStates, 1);
    EXPECT_FALSE(Shown());
    StepSeconds(1.0);
    EXPECT_FLOAT_EQ(Set().userData.JiangliValue, 1.0f);
    // The granted skill is in the carousel of the reloaded level, once.
    EXPECT_EQ(MagnetCells(), 1);
}

TEST_F(JiangliTest, ARecordWithTwoStatesOfASkillListsItOnceInTheCarousel) {
    StartWith([](game::UserData& d) {
        d.LevelIndex = 2;
        d.AllSkillStrData = {{"skill_flame", true}, {"skill_magnet", true}, {"skill_magnet", true}};
    });
    EXPECT_EQ(MagnetCells(), 1);
    EXPECT_EQ(Manager().switchSkill->AllSkillUi.size(), 2u);
}
