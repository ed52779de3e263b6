// The result screen: the reward and its multiplier, both payouts, the coin
// flight, the level bar and the debug level controls.
#include <gtest/gtest.h>

#include "game/level/level_support.h"

using gametest::LevelTest;

namespace {

// Plays levels to the result screen by killing their waves, presses the payout buttons with advert
// answers given by hand, and compares the cash in memory, on disk and on screen. Other tests drive
// the coin flight, the level bar, the debug controls and the cash label directly through the game
// manager. Nearly all of them depend on stepped time, because payouts, sprites and labels change
// some frames after the call that starts them.
engine::RectTransform& Needle(reward::MultipleRoller& roller) {
    return *roller.gameObject().transform().Find("Needle")->gameObject().GetComponent<engine::RectTransform>();
}

}  // namespace

TEST_F(LevelTest, AdvertRewardPaysTheMultiplierShownAtThePressWithTheNextLevel) {
    struct Case {
        int levelIndex, coinLevel;
        float needleX;
        int multiple, reward;
    };
    // The rewards fit 50 + 5 x levelIndex + coinLevel: level 9 with coin level 3 gives 50 + 45 + 3
    // = 98. The multiplier falls as the needle sits farther from the centre: 5 at 10, 4 at -80, 3
    // at 150, 2 at 250. The first case thus ends with 7 + 51 x 5 = 262 cash.
    const Case cases[] = {{0, 1, 10, 5, 51}, {9, 3, 150, 3, 98}, {4, 2, -80, 4, 72}, {5, 1, 250, 2, 76}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.levelIndex));
        // The fixture's own teardown and setup run between cases, so each one starts as a separate
        // test would.
        TearDown();
        SetUp();
        StartWith([&](game::UserData& d) {
            d.LevelIndex = c.levelIndex;
            d.CoinLevel = c.coinLevel;
            d.Cash = 7;
        });
        PlayToFirstWave();
        WinLevel();
        game::GameOverUI& over = Over();
        reward::MultipleRoller& roller = *over.multipleRoller;
        EXPECT_EQ(over.RewardCoin, c.reward);
        EXPECT_EQ(over.CoinText->text, "+" + std::to_string(c.reward));
        EXPECT_TRUE(roller.IsRolling);
        StepSeconds(0.5);

        // Needle placed in the case's band; the advert answers a second later.
        Needle(roller).transform().SetLocalPosition({c.needleX, 0, 0});
        // Brings mMultiple in line with the needle just placed; the press below pays whatever
        // value stands at that moment.
        roller.Roll(0);
        ASSERT_EQ(roller.mMultiple, c.multiple);
        native->answers.rewardTiming = sdk::testing::Timing::Never;
        over.AdBtn();
        EXPECT_FALSE(roller.IsRolling);
        roller.IsRolling = true;  // even if something restarts the needle, the press's value is paid
        StepSeconds(1.0);
        Step();
        EXPECT_EQ(over.AdCoinText->text, std::to_string(c.reward * c.multiple));
        ASSERT_NE(native->rewardListener, nullptr);
        native->rewardListener->OnJavaCall("onReward", {std::string("done"), int32_t{0}, true});
        Step(31);
        // Even the smallest payout here, 76 x 2 = 152, is above the cap of 30 coins. They leave
        // one per frame, so 31 steps put all of them on screen before the first lands.
        EXPECT_EQ(Manager().TopUINode->childCount(), 30);
        // The balance changes when the flight ends, not when the advert answers, so the disk still
        // holds the starting 7.
        EXPECT_EQ(Stored()["Cash"], 7);
        StepSeconds(1.6);  // the last coin lands 29 frames + 1.5 s after the payout
        EXPECT_EQ(Set().userData.Cash, 7 + c.reward * c.multiple);
        EXPECT_EQ(Stored()["Cash"], 7 + c.reward * c.multiple);
        EXPECT_EQ(Stored()["LevelIndex"], c.levelIndex + 1);  // saved with the cash
        over.AdBtn();                                         // a second claim pays nothing
        native->rewardListener->OnJavaCall("onReward", {std::string("done"), int32_t{0}, true});
        const int loads = world->sceneLoadCount();
        StepSeconds(1.0);
        // Exactly one reload, although the reward was claimed twice: the second claim must neither
        // pay nor skip a further level.
        EXPECT_EQ(world->sceneLoadCount(), loads + 1);
        EXPECT_EQ(Set().userData.Cash, 7 + c.reward * c.multiple);
        EXPECT_EQ(Set().userData.LevelIndex, c.levelIndex + 1);
        EXPECT_FALSE(Over().Ended());  // a fresh screen for the next level
    }
}

TEST_F(LevelTest, NoThanksPaysThePlainRewardOnceAndAsksAnInterstitialEachTap) {
    StartWith([](game::UserData& d) {
        d.LevelIndex = 9;
        d.CoinLevel = 3;
    });
    PlayToFirstWave();
    WinLevel();
    native->ClearCalls();
    Sound().Clear();
    Over().NoThanksBtn();
    Step(12);
    // This payout flies 10 coins for a reward of 98, so the number of coins does not tell the
    // amount paid.
    EXPECT_EQ(Manager().TopUINode->childCount(), 10);
    Over().NoThanksBtn();
    // The second tap asks for another advert and plays the sound again, yet the cash below is 98,
    // not 196.
    EXPECT_EQ(native->CountOf("showInterstitialAd"), 2u);
    EXPECT_EQ(OneShots(Set().matter->addCashAudioUrl), 2);
    StepSeconds(1.6);
    EXPECT_EQ(Set().userData.Cash, 98);
    EXPECT_EQ(Stored()["LevelIndex"], 10);
    // The advert button comes after the plain payout has landed, so this claim must add nothing to
    // the 98.
    Over().AdBtn();
    native->rewardListener->OnJavaCall("onReward", {std::string("done"), int32_t{0}, true});
    StepSeconds(1.1);
    EXPECT_EQ(Set().userData.Cash, 98);
    EXPECT_EQ(TheLevel().gameObject().name(), "Level2");  // 10 cycles back to the third template
}

TEST_F(LevelTest, CoinFlightCapsAtThirtyAndCallsOnceOrAtOnceWhenNothingFlies) {
    Start();
    game::GameManager& gm = Manager();
    engine::Transform* coin = Set().matter->GetTransformByUrl(Set().matter->CashPreUrl);
    ASSERT_NE(coin, nullptr);
    struct Case {
        int value;
        bool withTemplate;
        int coins;
    };
    for (const Case c :
         {Case{45, true, 30}, Case{3, true, 3}, Case{0, true, 0}, Case{-5, true, 0}, Case{10, false, 0}}) {
        SCOPED_TRACE(c.value);
        int calls = 0;
        int peak = 0;
        gm.FlyObj(c.withTemplate ? coin : nullptr, c.value, {100, 100, 0}, {900, 1800, 0}, [&] { ++calls; });
        if (c.coins == 0) {
            // No frame has been stepped yet: with nothing to fly, the callback runs before FlyObj
            // returns. Callers that pay in it still get their call for a zero or negative value or
            // a null template.
            EXPECT_EQ(calls, 1);
            EXPECT_EQ(gm.TopUINode->childCount(), 0);
            continue;
        }
        EXPECT_EQ(gm.TopUINode->childCount(), 1);  // the first coin at once
        int frames = 0;
        // The limit of 300 frames ends the loop if the callback never comes, and the checks below
        // then fail instead of the test hanging.
        while (calls == 0 && frames < 300) {
            Step();
            ++frames;
            peak = std::max(peak, gm.TopUINode->childCount());
        }
        // A flight lasts 90 frames and the last of 30 coins starts 29 frames late, so all are in
        // the air together and the peak equals the total.
        EXPECT_EQ(peak, c.coins);
        EXPECT_EQ(calls, 1);
        // Thirty coins take 29 + 90 = 119 frames and three take 2 + 90 = 92.
        EXPECT_NEAR(frames, (c.coins - 1) + 90, 2);  // the last coin starts count-1 frames late, flies 1.5 s
        Step(3);
        EXPECT_EQ(gm.TopUINode->childCount(), 0);
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(LevelTest, LevelBarFillsOverFiveWinsThenWraps) {
    Start();
    Manager().StartGame();
    Step();
    game::LevelBar& bar = *Manager().levelBar;
    game::UserData& d = Set().userData;
    engine::Image* nodes[] = {bar.One.get(), bar.Two.get(), bar.Three.get(), bar.For.get(), bar.Five.get()};
    EXPECT_EQ(nodes[0]->sprite, bar.Draw);
    // Each win adds a quarter; the fifth, from 1.0, wraps the saved value to 0.
    const float values[] = {0.25f, 0.5f, 0.75f, 1.0f, 0.0f};
    for (int win = 0; win < 5; ++win) {
        bar.InsBar();
        EXPECT_FLOAT_EQ(d.BarValue, values[win]);
        // InsBar changes BarValue at once, but the node gets its LS sprite only after the bar's
        // animation.
        EXPECT_NE(nodes[win]->sprite, bar.LS);
        StepSeconds(0.35);
        EXPECT_EQ(nodes[win]->sprite, bar.LS) << win;
        // After the fifth win the bar on screen stays full while BarValue is already 0; the empty
        // bar appears with the next scene.
        EXPECT_FLOAT_EQ(bar.Bar->fillAmount(), win == 4 ? 1.0f : values[win]);
    }
    EXPECT_EQ(d.BarNumber, 10);

    // The next scene start shows the saved state: labels of the new cycle.
    Set().SaveUserData();
    ReloadScene();
    Manager().StartGame();
    Step();
    game::LevelBar& next = *Manager().levelBar;
    // BarNumber is the last label of the cycle: 10 gives 10 - 4 = 6 on the first node and 10 - 1 =
    // 9 on the fourth.
    EXPECT_EQ(next.OneTex->text, "6");
    EXPECT_EQ(next.ForTex->text, "9");
    EXPECT_EQ(next.One->sprite, next.Draw);
    EXPECT_FLOAT_EQ(next.Bar->fillAmount(), 0.0f);
}

TEST_F(LevelTest, LevelBarStartShowsOnlyCycleValues) {
    struct Case {
        float value;
        int passed;   // nodes showing LS
        int current;  // node showing Draw, -1 for none
    };
    // The passed nodes are value x 4, so 0.5 marks two and makes the third current. A negative
    // value counts as 0, and 0.6, which is no quarter step, marks none.
    for (const Case c : {Case{0, 0, 0}, Case{-0.25f, 0, 0}, Case{0.5f, 2, 2}, Case{1.0f, 4, 4}, Case{0.6f, 0, -1}}) {
        SCOPED_TRACE(c.value);
        StartWith([&](game::UserData& d) { d.BarValue = c.value; });
        Manager().StartGame();
        Step();
        game::LevelBar& bar = *Manager().levelBar;
        engine::Image* nodes[] = {bar.One.get(), bar.Two.get(), bar.Three.get(), bar.For.get(), bar.Five.get()};
        for (int i = 0; i < 5; ++i) {
            // A node that is neither passed nor current is compared with itself here; the LS check
            // below is what tests it.
            auto expected = i < c.passed ? bar.LS : i == c.current ? bar.Draw : nodes[i]->sprite;
            EXPECT_EQ(nodes[i]->sprite, expected) << i;
            if (i >= c.passed && i != c.current) {
                EXPECT_NE(nodes[i]->sprite, bar.LS);
            }
        }
        EXPECT_FLOAT_EQ(bar.Bar->fillAmount(), std::max(0.0f, c.value));
    }
}

TEST_F(LevelTest, DebugLevelControlsSaveReloadAndWrapTheBar) {
    enum Op { Up, Down, Unbounded };
    struct Case {
        Op op;
        int level;
        float bar;
        int number;
        int wantLevel;
        float wantBar;
        int wantNumber;
        bool reload;
    };
    // Up and Down move the bar by a quarter with the level. Up from 1.0 wraps to 0 and raises the
    // number by 5, and Down from 0 undoes that. At 200 and at 0 they change nothing and do not
    // reload. Unbounded goes past 200 and leaves the bar alone.
    const Case cases[] = {
        {Up, 199, 0.75f, 5, 200, 1.0f, 5, true},
        {Up, 200, 0.0f, 5, 200, 0.0f, 5, false},
        {Up, 4, 1.0f, 5, 5, 0.0f, 10, true},
        {Down, 5, 0.0f, 10, 4, 1.0f, 5, true},
        {Down, 3, 0.5f, 5, 2, 0.25f, 5, true},
        {Down, 0, 0.0f, 5, 0, 0.0f, 5, false},
        {Unbounded, 200, 0.25f, 5, 201, 0.25f, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.op) + " at " + std::to_string(c.level));
        StartWith([&](game::UserData& d) {
            d.LevelIndex = c.level;
            d.BarValue = c.bar;
            d.BarNumber = c.number;
        });
        const int loads = world->sceneLoadCount();
        // ADDLevel and AddLevel differ only in letter case: the first stops at 200 and moves the
        // bar, the second does neither.
        if (c.op == Up) Manager().ADDLevel();
        if (c.op == Down) Manager().JianLevel();
        if (c.op == Unbounded) Manager().AddLevel();
        Step(2);
        EXPECT_EQ(world->sceneLoadCount(), loads + (c.reload ? 1 : 0));
        EXPECT_EQ(Stored()["LevelIndex"], c.wantLevel);
        EXPECT_FLOAT_EQ(Stored()["BarValue"].get<float>(), c.wantBar);
        EXPECT_EQ(Stored()["BarNumber"], c.wantNumber);
    }
}

TEST_F(LevelTest, CashLabelFollowsTheBalance) {
    Start();
    StepSeconds(0.3);
    ASSERT_EQ(Manager().CashLab->text, "0");
    Set().userData.Cash = 500;
    Step(2);  // about 0.03 s: the label counts toward the balance, it does not jump
    const int midway = std::stoi(Manager().CashLab->text);
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 500);
    StepSeconds(0.3);
    EXPECT_EQ(Manager().CashLab->text, "500");
    EXPECT_EQ(Manager().ShowCash, 500);
    Set().userData.Cash = 120;  // and down again
    StepSeconds(0.3);
    EXPECT_EQ(Manager().CashLab->text, "120");
}

// The debug panel is for developers: its opener shows only with --debug, a
// tap on the coin counter opens nothing, and the panel carries the skin control.
TEST_F(LevelTest, DebugPanelOpensOnlyInADebugRun) {
    for (bool debug : {false, true}) {
        SCOPED_TRACE(debug ? "--debug" : "normal run");
        TearDown();
        SetUp();
        // Set after SetUp and before Start, so the scene is built with the flag already in place.
        game::GameSettings::Get().debugControls = debug;
        Start();
        Manager().StartGame();
        StepSeconds(0.4);
        game::GameManager& gm = Manager();
        EXPECT_EQ(gm.XGQBtn->gameObject().activeInHierarchy(), debug);
        Click("Canvas/CashLab");
        EXPECT_FALSE(gm.XGQUI->gameObject().activeSelf()) << "a tap on the coin counter";
        // Called directly, past the hidden button, to show that OpenXGQ itself refuses in a normal
        // run.
        gm.OpenXGQ();
        EXPECT_EQ(gm.XGQUI->gameObject().activeSelf(), debug);
        if (!debug) continue;
        gm.CLoseXGQ();
        Click(gm.XGQBtn->gameObject());
        ASSERT_TRUE(gm.XGQUI->gameObject().activeSelf());
        auto* skin = world->Find("Canvas/GameUI/Content/XGQ/Skin")->GetComponent<engine::Dropdown>();
        ASSERT_NE(skin, nullptr);
        EXPECT_EQ(skin->options.size(), Set().matter->AllSkin.size());
        skin->SetValue(2);
        EXPECT_EQ(Set().userData.HandIndex, 2);
        EXPECT_EQ(Stored()["HandIndex"], 2);
    }
}

TEST_F(LevelTest, TwoQuickCashChangesLeaveOneCountRunningAndTheLabelAtTheLast) {
    Start();
    StepSeconds(1.0);  // the screens' entrances are over
    engine::TweenManager& tweens = engine::TweenManager::Current();
    // Taken once the entrances have ended, so a later rise in the count comes from the cash label
    // alone.
    const size_t idle = tweens.ActiveCount();
    Set().userData.Cash = 300;
    StepSeconds(0.05);  // two fixed steps of 0.02 s into the first count
    EXPECT_EQ(tweens.ActiveCount(), idle + 1);
    EXPECT_FALSE(Manager().CashIdle);
    Set().userData.Cash = 120;
    StepSeconds(0.05);  // the second change replaces the first count
    // Still one above idle: a second count running beside the first would make it idle + 2, and
    // both would write the label.
    EXPECT_EQ(tweens.ActiveCount(), idle + 1);
    StepSeconds(0.3);
    EXPECT_TRUE(Manager().CashIdle) << "no count left running";
    EXPECT_EQ(tweens.ActiveCount(), idle);
    EXPECT_EQ(Manager().CashLab->text, "120");
    EXPECT_EQ(Manager().ShowCash, 120);
}
