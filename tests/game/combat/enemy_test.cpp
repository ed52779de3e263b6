// Enemies: approach, attacks, the reactions to each element, the magnet and death.
#include <gtest/gtest.h>

#include "engine/render/mesh.h"
#include "game/combat/combat_fixture.h"
#include "game/enemy_ani.h"

namespace combattest {
namespace {

// One row of the hit table. The sign of deathAfter picks the path through the test: positive is a
// timed death, negative waits for the release, and zero means the enemy dies in the very frame
// that picks up the hit, so hitState is not checked.
struct Outcome {
    const char* name;
    AllAttackEvent element;
    bool projectile;       // the hit came from a ball (BallBool)
    const char* hitState;  // state right after the pick-up
    const char* effect;    // hit effect object name prefix, "" for none
    double deathAfter;     // seconds from the pick-up; < 0: not before release
    const char* deathState;
    bool extraMeshesHidden;
};

// The element alone does not settle the outcome: a magnet beam holds the enemy until release,
// while a magnet ball kills at once. Rock shares the reaction, delay and death of Sherbet, and
// Hurricane borrows the flame reaction without an effect of its own.
const Outcome kOutcomes[] = {
    {"Electric", AllAttackEvent::ElectricAt, false, "HitElectric", "electric_hit", 0.6, "Death1", false},
    {"Flame", AllAttackEvent::FlameAt, false, "HitFlame", "flame_hit", 0.6, "Death1", false},
    {"Hurricane", AllAttackEvent::HurricaneAt, false, "HitFlame", "", 0.6, "Death1", false},
    {"Sherbet", AllAttackEvent::Sherbet, true, "HitSherbet", "sherbet_hit", 0.4, "Death2", true},
    {"Rock", AllAttackEvent::RockAt, false, "HitSherbet", "rock_hit", 0.4, "Death2", true},
    {"MagnetBeam", AllAttackEvent::MagnetAt, false, "MagnetHold", "", -1, "Death1", false},
    {"MagnetBall", AllAttackEvent::MagnetAt, true, "Death1", "", 0, "Death1", false},
};

class EnemyOutcome : public CombatTest, public ::testing::WithParamInterface<Outcome> {};

TEST_P(EnemyOutcome, HitReactionEffectDeathAndOneKill) {
    const Outcome& o = GetParam();
    Build({.element = o.element});
    game::Enemy& e = Spawn(25);
    game::Level& level = MakeLevel({&e});
    Step();
    engine::Transform* hat = e.AllMesh.at(0).get();
    e.HitBool = true;  // what a beam or a ball does
    // Both flags are set before the frame runs, so the pick-up sees the hit and its source
    // together.
    e.BallBool = o.projectile;
    Step();
    EXPECT_FALSE(e.IsWalk) << "the hit stops it";
    if (o.deathAfter != 0) {
        EXPECT_EQ(StateOf(e), o.hitState);
    }
    if (*o.effect) {
        ASSERT_TRUE(e.Eff);
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test; the rest of the instance's name is free.
        EXPECT_EQ(e.Eff->gameObject().name().rfind(o.effect, 0), 0u) << e.Eff->gameObject().name();
        EXPECT_EQ(e.Eff->parent(), e.EffPos.get());
    } else {
        EXPECT_FALSE(e.Eff);
    }
    EXPECT_EQ(hat->gameObject().activeSelf(), !o.extraMeshesHidden);

    if (o.deathAfter < 0) {  // caught: dies on release only
        // Two seconds is well past the longest timed death in the table, 0.6 s, so surviving it
        // shows that no timer is running.
        StepSeconds(2);
        EXPECT_FALSE(e.IsDead());
        Press(Centre());
        Release(Centre());
    } else if (o.deathAfter > 0) {
        // Brackets the death time: for 0.6 the enemy must still live at about 0.45 s and be dead
        // by about 0.75 s.
        StepSeconds(o.deathAfter - 0.15);
        EXPECT_FALSE(e.IsDead()) << "too early";
        StepSeconds(0.3);
    }
    ASSERT_TRUE(e.IsDead());
    EXPECT_EQ(StateOf(e), o.deathState);
    EXPECT_EQ(e.gameObject().tag(), game::Enemy::kDeadTag);
    EXPECT_EQ(e.gameObject().layer(), 6);
    EXPECT_TRUE(level.levelDatas[0].AllEnemy.empty());
    // Grey: the body took the controller's grey (the default one here).
    auto* body = e.Mesh->gameObject().GetComponent<engine::Renderer>();
    EXPECT_NEAR(body->sharedMaterial()->color().r, 0.5f, 1e-4);

    // Nothing counts twice, whatever comes later.
    e.HitBool = true;
    // Tries the other ways into a death: a fresh hit flag, a direct call and the animation relay's
    // event. The two counters below must still read one.
    e.Death();
    if (auto* relay = e.GetComponent<game::EnemyAni>()) relay->RemoHitEvent();
    StepSeconds(2);
    EXPECT_EQ(player->BeatNm, 1);
    EXPECT_EQ(gm->AllKillNm, 1);
    // The plain reference dangles once the object is removed, so the last check goes through a
    // Ref, which turns false. The waits add up to 10.5 s, just past the removal.
    engine::Ref<game::Enemy> ref(&e);
    StepSeconds(8.5);  // removed 10 s after death
    EXPECT_FALSE(ref);
}

// The row name becomes part of the test name, so it must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Elements, EnemyOutcome, ::testing::ValuesIn(kOutcomes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CombatTest, OnlyTheDeadEnemyTurnsGrey) {
    Build();
    game::Enemy& a = Spawn(25, 0);
    game::Enemy& b = Spawn(25, 3);
    Step();
    a.Death();
    auto colour = [](game::Enemy& e) {
        return e.Mesh->gameObject().GetComponent<engine::Renderer>()->sharedMaterial()->color();
    };
    EXPECT_NEAR(colour(a).g, 0.5f, 1e-4);
    // Both enemies come from one template. Had the death recoloured a material they share, this
    // one would read 0.5 as well.
    EXPECT_GT(colour(b).g, 0.6f);
}

TEST_F(CombatTest, SwitchingElementDuringAHitNeverCountsTwoKills) {
    Build({.element = AllAttackEvent::ElectricAt});
    game::Enemy& e = Spawn(25);
    Step();
    e.HitBool = true;
    Step();
    EXPECT_EQ(StateOf(e), "HitElectric");
    player->AtTag = AllAttackEvent::Sherbet;  // the end of the hit restarts a sherbet reaction
    // Long enough for the rest of the electric hit (0.6 s) and a whole sherbet reaction (0.4 s)
    // after it, so a second kill would have time to show.
    StepSeconds(2);
    EXPECT_TRUE(e.IsDead());
    EXPECT_EQ(player->BeatNm, 1);
    EXPECT_EQ(gm->AllKillNm, 1);
}

TEST_F(CombatTest, HurricaneCurrentKeepsAnExistingHitEffect) {
    Build({.element = AllAttackEvent::FlameAt});
    game::Enemy& e = Spawn(25);
    Step();
    e.HitBool = true;
    Step();
    ASSERT_TRUE(e.Eff);
    // A separate handle to the flame effect, so the final check follows that object even if the
    // enemy's own field changes. Hurricane brings no effect, and must not remove this one either.
    engine::Ref<engine::Transform> fx = e.Eff;
    player->AtTag = AllAttackEvent::HurricaneAt;
    StepSeconds(1);
    EXPECT_TRUE(e.IsDead());
    EXPECT_TRUE(fx);
}

TEST_F(CombatTest, SurvivorOfAHitLosesBloodLevelPlus99AgainAtTheNextEnd) {
    Build({.element = AllAttackEvent::FlameAt, .bloodLevel = 3});
    game::Enemy& e = Spawn(25);
    e.HP = 150;
    Step();
    e.HitBool = true;
    Step();
    StepSeconds(0.7);
    // The damage is BloodLevel + 99 = 102, which leaves 48. The 0.7 s wait passes the end of the
    // flame hit at 0.6 s, where the loss is taken.
    EXPECT_FLOAT_EQ(e.HP, 150 - 102);
    EXPECT_FALSE(e.IsDead());
}

TEST_F(CombatTest, ApproachWalksAboveFiveUnitsAndAttacksAtFive) {
    Build();
    const engine::Vec3 p = player->transform().position();
    game::Enemy& walker = Spawn(0, p.x);
    walker.transform().SetPosition(p + engine::Vec3{0, 0, 5.01f});
    game::Enemy& attacker = Spawn(0, p.x + 40);
    attacker.transform().SetPosition(p + engine::Vec3{40, 0, 0});
    attacker.IsWalk = false;
    const engine::Vec3 before = walker.transform().position();
    Step();
    // One frame covers 0.05 units, which takes the walker from 5.01 to 4.96 and so just inside the
    // attack distance.
    EXPECT_NEAR(glm::length(walker.transform().position() - before), 0.05f, 1e-4);
    EXPECT_TRUE(walker.animator->GetBool(game::Enemy::kWalkFlag));
    Step();  // now 4.96 away: it stops and attacks
    EXPECT_NEAR(glm::length(walker.transform().position() - before), 0.05f, 1e-4);
    EXPECT_EQ(StateOf(walker), "Attack");

    game::Enemy& close = Spawn(0);
    // Five units itself already counts as attack range, and the enemy may stand on the far side of
    // the player.
    close.transform().SetPosition(p + engine::Vec3{0, 0, -5.0f});
    Step();
    const engine::Vec3 at = close.transform().position();
    Step();
    EXPECT_EQ(close.transform().position(), at);
    EXPECT_EQ(StateOf(close), "Attack");
    EXPECT_FALSE(close.animator->GetBool(game::Enemy::kWalkFlag));
}

TEST_F(CombatTest, FirstLevelEnemiesTurnToThePlayerButStand) {
    Build({.levelIndex = 0});
    game::Enemy& e = Spawn(25, 6);
    // Spawn faces it towards the player's side; turning it away first means the final facing must
    // come from the enemy's own turning.
    e.transform().SetEulerAngles({0, 0, 0});
    Step();
    const engine::Vec3 at = e.transform().position();
    StepSeconds(1);
    EXPECT_EQ(e.transform().position(), at);
    // Height is left out because only the heading is compared. A dot product above 0.999 allows an
    // error of under three degrees.
    const engine::Vec3 toPlayer = player->transform().position() - at;
    const engine::Vec3 fwd = e.transform().forward();
    EXPECT_GT(glm::dot(glm::normalize(engine::Vec3{toPlayer.x, 0, toPlayer.z}), fwd), 0.999f);
    // A hit hides the first tutorial hint.
    e.HitBool = true;
    Step();
    EXPECT_FALSE(hint->gameObject().activeSelf());
}

TEST_F(CombatTest, HeldEnemiesDoNotWalk) {
    Build();
    game::Enemy& e = Spawn(25);
    // The walk flag stays on from Spawn and the player is far beyond attack range, so clearing
    // this flag is what keeps it standing.
    e.IsAni = false;
    Step();
    const engine::Vec3 at = e.transform().position();
    StepSeconds(0.5);
    EXPECT_EQ(e.transform().position(), at);
}

TEST_F(CombatTest, FourAttacksLoseWithBloodLevelOne) {
    Build({.bloodLevel = 1});
    EXPECT_EQ(player->HP, 100);
    const engine::Vec3 p = player->transform().position();
    game::Enemy& e = Spawn(0);
    // Two units is inside attack range, so it strikes without walking first.
    e.transform().SetPosition(p + engine::Vec3{0, 0, 2});
    int flashes = 0;
    bool wasOn = false;
    int lastHp = player->HP;
    std::vector<int> hps;
    // The frame limit ends the loop even if the player never dies; the checks below then report
    // it.
    for (int f = 0; f < 60 * 6 && player->IsLive; ++f) {
        Step();
        const bool on = blood->gameObject().activeSelf();
        // Counts only the change from off to on, so a flash that spans several frames is one
        // flash.
        if (on && !wasOn) ++flashes;
        wasOn = on;
        // Records each new value and remembers it in one go. From 100 HP, four losses of 25 give
        // the list below; two hits in one frame would leave a gap in it.
        if (player->HP != lastHp) hps.push_back(lastHp = player->HP);
    }
    EXPECT_EQ(hps, (std::vector<int>{75, 50, 25, 0}));
    EXPECT_EQ(flashes, 4);
    EXPECT_FALSE(player->IsLive);
    StepSeconds(0.2);
    EXPECT_FALSE(blood->gameObject().activeSelf()) << "the flash lasts 0.1 s";
}

TEST_F(CombatTest, MagnetPullsWhileHeldAndKillsOnRelease) {
    Build({.element = AllAttackEvent::MagnetAt});
    game::Enemy& e = Spawn(25);
    e.IsWalk = false;
    Step();
    // HoldFor presses and never lifts, so the hold lasts through all the steps up to Release.
    HoldFor(0.6, Centre());  // the beam catches it
    e.IsWalk = true;         // its wave is active
    StepSeconds(0.1);
    ASSERT_TRUE(e.MagnetBool);
    EXPECT_EQ(StateOf(e), "MagnetHold");
    // The enemy is drawn to a point 3 units in front of the hand's ray start, not to the hand
    // itself.
    const engine::Vec3 pull = Hand()->RayStartPos->position() + engine::Vec3{0, 0, 3};
    StepSeconds(1.5);
    EXPECT_LT(glm::length(e.transform().position() - pull), 0.2f);
    EXPECT_FALSE(e.IsDead());
    Release(Centre());
    EXPECT_TRUE(e.IsDead());
    EXPECT_FALSE(e.MagnetBool);
    StepSeconds(1.1);
    // Letting go also throws the body forward, to 20 units in front of the ray start within about
    // a second.
    EXPECT_NEAR(e.transform().position().z, Hand()->RayStartPos->position().z + 20, 0.2f);
    EXPECT_EQ(player->BeatNm, 1);
    Press(Centre());  // a later press does nothing to it
    Release(Centre());
    EXPECT_EQ(player->BeatNm, 1);
}

TEST_F(CombatTest, MagnetPullFallsBackToThePlayerBetweenTwoHands) {
    Build({.element = AllAttackEvent::MagnetAt});
    game::Enemy& e = Spawn(25);
    Step();
    e.HitBool = true;
    Step();
    ASSERT_TRUE(e.MagnetBool);
    world->Destroy(Hand()->gameObject());  // a carousel swap: the next hand starts later
    // Checked before any frame runs: the lookup must drop the hand as soon as it is marked for
    // destruction.
    EXPECT_EQ(game::Hand::LiveHandOf(player), nullptr) << "a hand being destroyed is no hand";
    Press(Centre());
    Step();
    EXPECT_EQ(Hand(), nullptr);
    StepSeconds(1.2);
    // With no hand to give a ray start, the same 3 unit offset is taken from the player's
    // position, and the release still kills.
    const engine::Vec3 pull = player->transform().position() + engine::Vec3{0, 0, 3};
    EXPECT_LT(glm::length(e.transform().position() - pull), 0.2f);
    Release(Centre());
    EXPECT_TRUE(e.IsDead());
}

}  // namespace
}  // namespace combattest
