// A small battlefield for the weapon and enemy tests: the game booted on the
// shipped content (catalogue and bundle), without scene 0 and its level, but
// with a scene controller, both sound players, a camera, the player (whose
// start hook builds the hand of the chosen element) and enemies from the
// shipped enemy template placed where a test wants them.
//
// Geometry: the player stands at (0.07, -1.49, 1.4) facing +Z, so the muzzle
// is at kMuzzle; the camera at (0, -1.5, 10) looks along +Z. An enemy placed
// with Spawn(z) stands on the muzzle's line, its capsule across the beam.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "game/audio_manager.h"
#include "game/ball.h"
#include "game/enemy.h"
#include "game/game_manager.h"
#include "game/hand.h"
#include "game/level.h"
#include "game/matter.h"
#include "game/player.h"
#include "game/support/game_fixture.h"

namespace combattest {

using game::AllAttackEvent;

inline const engine::Vec3 kMuzzle{0.07f, -1.47f, 2.25f};
inline constexpr float kGroundY = -2.4f;  // feet of an enemy whose capsule the beam crosses
inline constexpr const char* kEnemyTemplate = "enemies/grunt.json";

struct Battle {
    AllAttackEvent element = AllAttackEvent::FlameAt;
    int levelIndex = 2;  // walking enemies
    int bloodLevel = 1;
};

class CombatTest : public gametest::GameTest {
protected:
    void Build(const Battle& b = {}) {
        world = std::make_unique<engine::World>();
        game::Boot(*world);
        Loom::Initialize();
        engine::World& w = *world;
        w.BuildBatch([&] {
            engine::GameObject& g = w.CreateObject("GameManager");
            gm = &g.AddComponent<game::GameManager>();
            for (bool first : {true, false}) {
                engine::GameObject& a = w.CreateObject(first ? "AudioManager" : "AudioManager2");
                auto& src = a.AddComponent<engine::AudioSource>();
                auto& am = a.AddComponent<game::AudioManager>();
                am.source = engine::Ref<engine::AudioSource>(&src);
                am.a = first;
            }
            engine::GameObject& cam = w.CreateObject("Main Camera");
            cam.SetTag(engine::Camera::kMainCameraTag);
            cam.transform().SetPosition({0, -1.5f, 10});
            cam.AddComponent<engine::Camera>();
            balls = &w.CreateObject("BallTans").transform();
            blood = &w.CreateObject("BloodIma").transform();
            hint = &w.CreateObject("NoviceOne").transform();
        });
        blood->gameObject().SetActive(false);
        gm->BallTans = engine::Ref<engine::Transform>(balls);
        gm->BloodIma = engine::Ref<engine::Transform>(blood);
        gm->NoviceOne = engine::Ref<engine::Transform>(hint);
        gm->PlayGameBool = true;
        // The record and catalogue are loaded by the controller's creation hook.
        auto& data = Set().userData;
        data.SaveAtTag = b.element;
        data.LevelIndex = b.levelIndex;
        data.BloodLevel = b.bloodLevel;
        Set().matter->AllLevelUrl.clear();  // no level template: the test places the enemies
        player = &w.CreateObject("Player").AddComponent<game::Player>();
        Step(10);  // the player's start hook, its 0.1 s move and the hand's start
        ASSERT_NE(Hand(), nullptr) << "no hand for element " << static_cast<int>(b.element);
    }

    // An enemy of the shipped template standing at (x, ground, z), facing -Z.
    game::Enemy& Spawn(float z, float x = kMuzzle.x, bool walking = true) {
        engine::Transform* proto = Set().matter->GetTransformByUrl(kEnemyTemplate);
        EXPECT_NE(proto, nullptr);
        engine::GameObject& g = world->Instantiate(proto->gameObject());
        g.transform().SetPosition({x, kGroundY, z});
        g.transform().SetEulerAngles({0, 180, 0});
        auto* e = g.GetComponent<game::Enemy>();
        e->IsWalk = walking;
        return *e;
    }
    // A wave list holding the enemies (deaths leave it), set as the level.
    game::Level& MakeLevel(const std::vector<game::Enemy*>& enemies) {
        auto& lv = world->CreateObject("Level").AddComponent<game::Level>();
        game::LevelData wave;
        for (auto* e : enemies) wave.AllEnemy.emplace_back(e);
        wave.EnemyNm = 1000;
        lv.levelDatas.push_back(wave);
        lv.levelDatas.push_back({});
        gm->level = engine::Ref<game::Level>(&lv);
        return lv;
    }

    game::Hand* Hand() const { return game::Hand::LiveHandOf(player); }
    engine::Vec2 Centre() const { return {engine::Input::screenWidth() / 2.0f, engine::Input::screenHeight() / 2.0f}; }
    void HoldFor(double seconds, engine::Vec2 at) {
        Press(at);
        StepSeconds(seconds);
    }

    // Projectiles created so far and still alive.
    std::vector<game::Ball*> Balls() const { return world->FindObjectsOfType<game::Ball>(); }

    // The state an enemy's animator plays or fades to.
    static std::string StateOf(const game::Enemy& e) {
        engine::Animator* a = e.animator.get();
        if (!a) return "";
        auto next = a->GetNextAnimatorStateInfo();
        return next.name.empty() ? a->GetCurrentAnimatorStateInfo().name : next.name;
    }

    game::GameManager* gm = nullptr;
    game::Player* player = nullptr;
    engine::Transform* balls = nullptr;
    engine::Transform* blood = nullptr;
    engine::Transform* hint = nullptr;
};

}  // namespace combattest
