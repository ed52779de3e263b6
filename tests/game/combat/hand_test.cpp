// The hand weapon: taps, holds, throws, the sherbet stream, beams and balls.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "game/combat/combat_fixture.h"

namespace combattest {
namespace {

constexpr float kTemplateThreshold = 0.5f;  // TouchTime of the default skin's hands

class HandByElement : public CombatTest, public ::testing::WithParamInterface<AllAttackEvent> {
protected:
    const std::string* BallUrlOf(AllAttackEvent e) {
        const game::Matter& m = *Set().matter;
        switch (e) {
            case AllAttackEvent::ElectricAt:
                return &m.ElectricEffUrl;
            case AllAttackEvent::FlameAt:
                return &m.FlameAtUrl;
            case AllAttackEvent::Sherbet:
                return &m.SherbetUrl;
            case AllAttackEvent::MagnetAt:
                return &m.MagnetAtUrl;
            case AllAttackEvent::HurricaneAt:
                return &m.HurricaneAtUrl;
            case AllAttackEvent::RockAt:
                return &m.RockAtUrl;
        }
        return nullptr;
    }
};

TEST_P(HandByElement, FirstHoldThresholdComesFromTheTemplateThenIsOneTenth) {
    Build({.element = GetParam()});
    game::Hand* h = Hand();
    EXPECT_FLOAT_EQ(h->TouchTime, kTemplateThreshold);
    engine::Animator* anim = h->handAnimator();
    ASSERT_NE(anim, nullptr);

    HoldFor(0.4, Centre());  // below the threshold: pressed, no attack yet
    EXPECT_TRUE(h->isPressing());
    EXPECT_FALSE(anim->GetBool(game::Hand::kAttackFlag));
    StepSeconds(0.2);  // past it
    EXPECT_TRUE(anim->GetBool(game::Hand::kAttackFlag));
    EXPECT_LT(h->TouchTime, 0);
    Release(Centre());
    EXPECT_FALSE(h->isPressing());
    EXPECT_FLOAT_EQ(h->TouchTime, 0.1f);  // a hold's release resets it too, and throws nothing
    StepSeconds(0.5);
    EXPECT_TRUE(Balls().empty());

    // From now on 0.1 s makes a hold.
    HoldFor(0.12, Centre());
    EXPECT_TRUE(anim->GetBool(game::Hand::kAttackFlag));
    Release(Centre());
    Step();
    EXPECT_FALSE(anim->GetBool(game::Hand::kAttackFlag));
}

TEST_P(HandByElement, ReleaseWhileThrowingIsBlockedKeepsTheHoldNegative) {
    Build({.element = GetParam()});
    game::Hand* h = Hand();
    h->BallBool = false;  // hold-only waves of the tutorial
    HoldFor(0.6, Centre());
    Release(Centre());
    EXPECT_LT(h->TouchTime, 0);  // the next press attacks at once
    Press(Centre());
    EXPECT_TRUE(h->handAnimator()->GetBool(game::Hand::kAttackFlag));
}

TEST_P(HandByElement, TapThrowsTheElementsProjectileExceptRock) {
    Build({.element = GetParam()});
    game::Hand* h = Hand();
    Tap(Centre());
    EXPECT_FLOAT_EQ(h->TouchTime, 0.1f);
    const bool rock = GetParam() == AllAttackEvent::RockAt;
    EXPECT_EQ(h->RayBool, rock);  // a throw blocks hold attacks until the ball leaves the hand
    StepSeconds(0.5);             // the throw clip: InstantiateBall, then ShootBall
    EXPECT_TRUE(h->RayBool);
    EXPECT_TRUE(h->IsBall);
    const auto flying = Balls();
    ASSERT_EQ(flying.size(), rock ? 0u : 1u);
    if (!rock) {
        // The projectile is a copy of the element's own template.
        const std::string& url = *BallUrlOf(GetParam());
        const std::string name = url.substr(url.rfind('/') + 1, url.rfind('.') - url.rfind('/') - 1);
        EXPECT_EQ(flying[0]->gameObject().name(), name) << url;
    }
    // A tap aims under the pointer at the camera's |z| depth; rock keeps the
    // camera ray's point, 25 units from the near plane when it meets nothing.
    EXPECT_NEAR(h->throwTarget().z, rock ? 10.3 + 25 : 20, 1e-3);
    EXPECT_NEAR(h->throwTarget().y, -1.5, 1e-3);
    if (!rock) {
        EXPECT_EQ(OneShots("audio/shoot.wav"), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Elements, HandByElement,
                         ::testing::Values(AllAttackEvent::ElectricAt, AllAttackEvent::FlameAt, AllAttackEvent::Sherbet,
                                           AllAttackEvent::MagnetAt, AllAttackEvent::HurricaneAt,
                                           AllAttackEvent::RockAt),
                         [](const auto& info) { return std::to_string(static_cast<int>(info.param)); });

TEST_F(CombatTest, RockTapOnlyUpdatesTheTargetFromTheCameraRay) {
    Build({.element = AllAttackEvent::RockAt});
    game::Enemy& e = Spawn(30);
    Step();
    Tap(Centre());
    // The camera ray met the enemy: that point, not the tap depth.
    EXPECT_GT(Hand()->throwTarget().z, 29);
    EXPECT_LT(Hand()->throwTarget().z, 30);
    StepSeconds(1);
    EXPECT_TRUE(Balls().empty());
    EXPECT_FALSE(e.HitBool);
}

TEST_F(CombatTest, SecondTapBeforeInstantiateBallRetargetsOneAfterIsIgnored) {
    Build();
    game::Hand* h = Hand();
    const engine::Vec2 left = Centre() - engine::Vec2{200, 0};
    const engine::Vec2 right = Centre() + engine::Vec2{200, 0};
    Tap(left);
    const engine::Vec3 first = h->throwTarget();
    Tap(right);  // 2 frames after the first: before InstantiateBall (0.1 s into the clip)
    const engine::Vec3 second = h->throwTarget();
    EXPECT_GT(second.x, first.x);
    // Wait until the ball rides in the hand.
    for (int i = 0; i < 30 && h->IsBall; ++i) Step();
    ASSERT_FALSE(h->IsBall);
    Tap(left);  // ignored: the ball is in the hand
    EXPECT_EQ(h->throwTarget(), second);
    StepSeconds(0.5);
    auto flying = Balls();
    ASSERT_EQ(flying.size(), 1u);  // the restarted clip made one ball
    EXPECT_EQ(flying[0]->Pos, second);
    EXPECT_EQ(flying[0]->transform().parent(), balls);
}

TEST_F(CombatTest, SherbetHoldShootsEveryThreeTenthsAlongTheMuzzle) {
    Build({.element = AllAttackEvent::Sherbet});
    Press(Centre());
    // Threshold 0.5 s, then the fresh timer's 0.3 s: the first shot at 0.8 s.
    int firstShotFrame = -1;
    std::vector<int> shotFrames;
    size_t seen = 0;
    for (int f = 1; f <= 120; ++f) {
        Step();
        auto now = Balls();
        if (now.size() > seen) {
            shotFrames.push_back(f);
            seen = now.size();
        }
    }
    ASSERT_GE(shotFrames.size(), 3u);
    firstShotFrame = shotFrames[0];
    EXPECT_NEAR(firstShotFrame / 60.0, 0.8, 2.5 / 60);
    EXPECT_NEAR((shotFrames[1] - shotFrames[0]) / 60.0, 0.3, 1.5 / 60);
    EXPECT_NEAR((shotFrames[2] - shotFrames[1]) / 60.0, 0.3, 1.5 / 60);
    for (game::Ball* b : Balls()) {
        EXPECT_FALSE(b->LookAtBool);
        EXPECT_NEAR(b->transform().position().x, kMuzzle.x, 1e-3);  // straight out along +Z
        EXPECT_NEAR(b->transform().position().y, kMuzzle.y, 1e-3);
    }
    // The timer carries over a release: the next hold's first shot is not a fresh 0.3 s.
    const float left = Hand()->sherbetTimer();
    Release(Centre());
    EXPECT_FLOAT_EQ(Hand()->sherbetTimer(), left);
}

TEST_F(CombatTest, BallMovesTwoUnitsAFrameMarksOneEnemyAndIsGoneAfterThreeSeconds) {
    Build();
    game::Enemy& near = Spawn(30, 0);
    game::Enemy& far = Spawn(34, 0);
    near.IsWalk = far.IsWalk = false;
    Step();
    Tap(Centre());
    game::Ball* b = nullptr;
    for (int i = 0; i < 40 && !b; ++i) {
        Step();
        for (game::Ball* c : Balls())
            if (c->ShootBool) b = c;
    }
    ASSERT_NE(b, nullptr);
    engine::Ref<game::Ball> ref(b);
    const engine::Vec3 p0 = b->transform().position();
    Step();
    const engine::Vec3 p1 = b->transform().position();
    EXPECT_NEAR(glm::length(p1 - p0), 2.0f, 1e-3);
    StepSeconds(0.5);
    EXPECT_TRUE(near.HitBool);
    EXPECT_TRUE(near.BallBool);
    EXPECT_FALSE(far.HitBool) << "a ball marks one enemy";
    EXPECT_EQ(OneShots("audio/hit.wav"), 1);
    StepSeconds(2.4);
    EXPECT_TRUE(ref) << "still flying 2.9 s after its first flight frame";
    StepSeconds(0.2);
    EXPECT_FALSE(ref);
}

TEST_F(CombatTest, BeamIsShieldedByTheNearestColliderAndSeesThroughTheDead) {
    Build();
    game::Enemy& behindWall = Spawn(20);
    behindWall.IsWalk = false;
    engine::GameObject& wall = world->CreateObject("Wall");
    wall.transform().SetPosition({kMuzzle.x, kMuzzle.y, 10});
    wall.AddComponent<engine::BoxCollider>().SetSize({4, 4, 0.2f});
    HoldFor(0.7, Centre());
    EXPECT_FALSE(behindWall.HitBool);

    world->Destroy(wall);
    Step();
    game::Enemy& dead = Spawn(12);
    dead.IsWalk = false;
    dead.Death();
    StepSeconds(0.1);
    EXPECT_TRUE(behindWall.HitBool) << "layer 6 does not block the beam";
    EXPECT_FALSE(dead.HitBool);
}

TEST_F(CombatTest, HandAimsWithinTheLimitsAndSnapsBackOnRelease) {
    Build();
    game::Hand* h = Hand();
    HoldFor(0.6, Centre());
    for (int i = 0; i < 30; ++i) {  // drag far right and down
        engine::Input::FeedPointerMove(Centre() + engine::Vec2{40.0f * (i + 1), -40.0f * (i + 1)});
        Step();
    }
    EXPECT_FLOAT_EQ(h->x, 80);
    EXPECT_FLOAT_EQ(h->y, 80);
    Release(Centre());
    EXPECT_EQ(h->x, 0);
    EXPECT_EQ(h->y, 0);
    StepSeconds(0.2);
    const engine::Quat q = h->transform().localRotation();
    EXPECT_NEAR(std::fabs(q.w), 1, 1e-4);
}

TEST_F(CombatTest, ClampAngleWrapsOnceThenClamps) {
    EXPECT_FLOAT_EQ(game::Hand::ClampAngle(-370, -20, 80), -10);
    EXPECT_FLOAT_EQ(game::Hand::ClampAngle(400, -20, 80), 40);
    EXPECT_FLOAT_EQ(game::Hand::ClampAngle(-30, -20, 80), -20);
    EXPECT_FLOAT_EQ(game::Hand::ClampAngle(100, -20, 80), 80);
}

TEST_F(CombatTest, NothingHappensWhilePlayIsStopped) {
    Build();
    gm->PlayGameBool = false;
    HoldFor(1, Centre());
    Release(Centre());
    EXPECT_FALSE(Hand()->isPressing());
    EXPECT_FLOAT_EQ(Hand()->TouchTime, kTemplateThreshold);
}

TEST_F(CombatTest, MissingProjectileTemplateIsSkippedWithOneLogLine) {
    Build();
    Set().matter->FlameAtUrl = "fx/no_such_ball.json";
    int lines = 0;
    auto old = engine::SetLogSink([&](engine::LogLevel level, const std::string& m) {
        if (level >= engine::LogLevel::Warning && m.find("no_such_ball") != std::string::npos) ++lines;
    });
    Tap(Centre());
    StepSeconds(0.5);
    const int afterFirst = lines;
    Tap(Centre());
    StepSeconds(0.5);
    engine::SetLogSink(old);
    EXPECT_TRUE(Balls().empty());
    EXPECT_TRUE(Hand()->IsBall);  // the hand is ready again
    EXPECT_TRUE(Hand()->RayBool);
    EXPECT_GE(afterFirst, 1);
    EXPECT_EQ(lines, afterFirst) << "the miss is logged once, not per throw";
}

}  // namespace
}  // namespace combattest
