// The weapon on the shipped levels, driven by the scripted pointer: taps on
// what the player sees, the tutorial's limits on each wave, and enemies of
// waves not yet reached.
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "game/ball.h"
#include "game/hand.h"
#include "game/level/level_support.h"
#include "game/switch_skill.h"

using gametest::LevelTest;

namespace {

class WeaponInPlay : public LevelTest {
protected:
    // Main page, then the play button; the camera reaches wave 0 a second later.
    void PressPlay() {
        Manager().mainPageUI->ShowUI();
        StepSeconds(0.4);
        Click("Canvas/MainPageUI/Content/StartBtn");
        StepSeconds(0.4);
        Click("Canvas/GameUI/Content/PlayBtn");
        StepSeconds(1.1);
    }
    static engine::Vec2 ScreenOf(const engine::Vec3& world) {
        const engine::Vec3 p = engine::Camera::main()->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    game::Enemy& WaveEnemy(int wave, int i) { return *TheLevel().levelDatas.at(wave).AllEnemy.at(i); }
    game::Hand& TheHand() { return *game::Hand::LiveHandOf(&ThePlayer()); }
};

// Where on an enemy's drawn model a tap lands.
enum class Part { Hat, Body, Feet };

engine::Vec3 PointOn(game::Enemy& e, Part part) {
    switch (part) {
        case Part::Hat:
            return e.AllMesh.at(0)->position();  // the hat box on top of the head
        case Part::Body:
            return e.Mesh->position();  // the middle of the capsule
        case Part::Feet:
            return e.transform().position() + engine::Vec3{0, 0.15f, 0};
    }
    return {};
}

TEST_F(WeaponInPlay, ATapOnAnEnemysDrawnModelHitsItAtEveryDistanceOfTheLevels) {
    // Level 5: three waves of three, each met from a new stand point; the
    // enemies walk from 10 units to 5. The player can take the attacks.
    StartWith([](game::UserData& d) {
        d.LevelIndex = 5;
        d.BloodLevel = 1000;
    });
    PressPlay();
    struct Case {
        int wave, enemy;
        Part part;
        double waitFirst;  // seconds the enemies walk before the tap
    };
    const Case cases[] = {
        {.wave = 0, .enemy = 0, .part = Part::Hat, .waitFirst = 0},     // 10 units
        {.wave = 0, .enemy = 1, .part = Part::Body, .waitFirst = 0},    // about 8
        {.wave = 0, .enemy = 2, .part = Part::Body, .waitFirst = 0.5},  // 5, attacking
        {.wave = 1, .enemy = 0, .part = Part::Body, .waitFirst = 0},    // the next stand point
        {.wave = 1, .enemy = 1, .part = Part::Hat, .waitFirst = 0.5},
        {.wave = 1, .enemy = 2, .part = Part::Body, .waitFirst = 0.5},
        {.wave = 2, .enemy = 0, .part = Part::Feet, .waitFirst = 0},
        {.wave = 2, .enemy = 1, .part = Part::Hat, .waitFirst = 0},
        {.wave = 2, .enemy = 2, .part = Part::Hat, .waitFirst = 1.0},
    };
    // The wave lists drop the dead: keep every enemy from the start.
    std::vector<std::vector<engine::Ref<game::Enemy>>> waves;
    for (auto& w : TheLevel().levelDatas) waves.push_back(w.AllEnemy);
    for (const Case& c : cases) {
        SCOPED_TRACE("wave " + std::to_string(c.wave) + " enemy " + std::to_string(c.enemy) + " part " +
                     std::to_string(static_cast<int>(c.part)));
        ASSERT_EQ(TheLevel().Index, c.wave);
        game::Enemy* e = waves.at(c.wave).at(c.enemy).get();
        ASSERT_NE(e, nullptr);
        StepSeconds(c.waitFirst);
        Tap(ScreenOf(PointOn(*e, c.part)));
        for (int f = 0; f < 90 && !e->IsDead(); ++f) Step();
        EXPECT_TRUE(e->BallBool) << "the ball did not reach the tapped enemy";
        EXPECT_TRUE(e->IsDead());
        StepSeconds(c.enemy == 2 ? 1.5 : 0.1);  // a cleared wave: the camera moves on
    }
    EXPECT_TRUE(Over().Ended());
    EXPECT_TRUE(Over().GameVictor->gameObject().activeSelf());
}

TEST_F(WeaponInPlay, AnEnemyOfAWaveNotYetReachedTakesNoMark) {
    // Level 2: two enemies close, three behind them; the middle one of the
    // second wave shows through the gap of the first.
    StartWith([](game::UserData& d) {
        d.LevelIndex = 2;
        d.BloodLevel = 1000;
    });
    PressPlay();
    game::Enemy& behind = WaveEnemy(1, 1);
    engine::Ref<game::Enemy> behindRef(&behind);
    Tap(ScreenOf(PointOn(behind, Part::Body)));
    StepSeconds(3.6);
    ASSERT_TRUE(world->FindObjectsOfType<game::Ball>().empty()) << "the ball has flown its course";
    EXPECT_FALSE(behind.HitBool);
    EXPECT_FALSE(behind.BallBool);

    Manager().KillWave();  // the debug panel's kill: wave 0 is cleared
    StepSeconds(1.4);
    ASSERT_EQ(TheLevel().Index, 1);
    StepSeconds(1.0);
    ASSERT_TRUE(behindRef);
    EXPECT_FALSE(behind.IsDead()) << "a mark from before its wave killed it on arrival";
    EXPECT_TRUE(behind.IsWalk);
}

TEST_F(WeaponInPlay, AStragglerOfAClearedWaveStillTakesAMark) {
    // Level 2's first wave: two enemies, cleared by their two kills; the
    // debug kill leaves one of them standing as a straggler would (a wave
    // whose target is below its count), and it must stay a target.
    StartWith([](game::UserData& d) {
        d.LevelIndex = 2;
        d.BloodLevel = 1000;
    });
    PressPlay();
    engine::Ref<game::Enemy> straggler(&WaveEnemy(0, 1));
    EXPECT_FALSE(WaveEnemy(1, 0).Mark(true)) << "an enemy of a wave not yet reached took a mark";
    game::Enemy* first = &WaveEnemy(0, 0);
    Tap(ScreenOf(PointOn(*first, Part::Body)));
    for (int f = 0; f < 90 && !first->IsDead(); ++f) Step();
    ASSERT_TRUE(first->IsDead());
    TheLevel().levelDatas.at(0).EnemyNm = 1;  // this wave now clears with the kill it has
    for (int f = 0; f < 120 && TheLevel().Index == 0; ++f) Step();
    ASSERT_EQ(TheLevel().Index, 1);
    ASSERT_TRUE(straggler && !straggler->IsDead());
    for (int f = 0; f < 120 && TheLevel().Travelling(); ++f) Step();
    EXPECT_TRUE(straggler->Mark(true)) << "an enemy of a cleared wave refused the weapon's mark";
}

// The tutorial: wave 0 is fought by throwing only, wave 1 by holding only;
// neither a carousel slide (with its hand swap) nor a throw undoes that.
TEST_F(WeaponInPlay, TheTutorialsLimitsHoldThroughSlidesSwapsAndThrows) {
    enum class Before { Slide, ThrowAtNothing };
    enum class Attack { Hold, Tap };
    struct Case {
        const char* name;
        int wave;
        Before before;
        Attack attack;
    };
    const Case cases[] = {
        {"slide, then a hold on the throw-only wave", 0, Before::Slide, Attack::Hold},
        {"a throw, then a hold on the throw-only wave", 0, Before::ThrowAtNothing, Attack::Hold},
        {"slide, then a tap on the hold-only wave", 1, Before::Slide, Attack::Tap},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Start();
        PressPlay();
        if (c.wave == 1) {
            Tap(ScreenOf(PointOn(WaveEnemy(0, 0), Part::Body)));  // a throw clears wave 0
            StepSeconds(3.0);
            ASSERT_EQ(TheLevel().Index, 1);
            ASSERT_TRUE(Manager().NoviceTwo->gameObject().activeSelf());
        }
        game::Enemy& target = WaveEnemy(c.wave, 0);
        if (c.before == Before::Slide) {
            engine::GameObject& arrow = *Manager().switchSkill->LeftObj;
            ASSERT_TRUE(arrow.activeInHierarchy());
            Click(arrow);
            StepSeconds(1.2);  // slide and hand swap are over
            ASSERT_EQ(ThePlayer().AtTag, game::AllAttackEvent::ElectricAt);
        } else {
            Tap({540, 1900});  // the sky: the ball flies off
            StepSeconds(0.8);
        }
        const engine::Vec2 at = ScreenOf(PointOn(target, Part::Body));
        if (c.attack == Attack::Hold) {
            Press(at);
            StepSeconds(1.5);
            EXPECT_FALSE(TheHand().handAnimator()->GetBool(game::Hand::kAttackFlag));
            EXPECT_FALSE(target.HitBool) << "a beam on the throw-only wave";
            Release(at);
        } else {
            const size_t ballsBefore = world->FindObjectsOfType<game::Ball>().size();
            Tap(at);
            StepSeconds(0.6);
            EXPECT_EQ(world->FindObjectsOfType<game::Ball>().size(), ballsBefore) << "a throw on the hold-only wave";
            EXPECT_FALSE(target.HitBool);
        }
    }
}

}  // namespace
