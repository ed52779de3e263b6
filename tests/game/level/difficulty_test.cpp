// How hard the shipped levels are, played headless by two scripted players
// on a fresh record: one aims at the nearest live enemy and taps three
// times a second (and follows the stand-still level's hint to tap the
// carousel's left arrow), the other does nothing once play has begun.
// The tapper's runs also watch the camera's way from wave to wave: it never
// passes through an enemy, live or dead.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "game/switch_skill.h"
#include "game/level/level_support.h"

using gametest::LevelTest;

namespace {

constexpr int kTapPeriod = 20;         // frames between taps: three a second at 60 frames a second
constexpr double kTimeLimit = 120;     // seconds of play before a test gives up
constexpr float kAimHeight = 0.9f;     // world units above an enemy's feet: the middle of its body

class DifficultyTest : public LevelTest {
protected:
    // Where the live enemy nearest to the player is drawn (the middle of its
    // body: a tap on an enemy throws at the spot it touches); false when
    // there is none in view.
    bool NearestEnemy(engine::Vec2* screen) {
        engine::Camera* cam = engine::Camera::main();
        game::Player* player = Manager().player.get();
        if (!cam || !player) return false;
        float best = std::numeric_limits<float>::max();
        for (game::Enemy* e : world->FindObjectsOfType<game::Enemy>()) {
            if (e->IsDestroyed() || !e->gameObject().activeInHierarchy() ||
                !e->gameObject().CompareTag(game::Enemy::kTag))
                continue;
            const engine::Vec3 at = e->transform().position() + engine::Vec3{0, kAimHeight, 0};
            const float d = glm::distance(at, player->transform().position());
            if (d >= best) continue;
            const engine::Vec3 p = cam->WorldToScreenPoint(at);
            if (p.z <= 0) continue;
            best = d;
            *screen = {p.x, p.y};
        }
        return best < std::numeric_limits<float>::max();
    }

    void Tap(engine::Vec2 p) {
        engine::Input::FeedPointerDown(p);
        Step();
        engine::Input::FeedPointerUp(p);
        Step();
    }

    // Fails when the camera's move since the last call crossed the collider
    // bounds of an enemy, live or dead (grown by the camera's own reach).
    void CheckCameraMove(int index) {
        engine::Camera* cam = engine::Camera::main();
        if (!cam) return;
        const engine::Vec3 now = cam->transform().position();
        const engine::Vec3 from = cameraWas_.value_or(now);
        cameraWas_ = now;
        const float length = glm::distance(from, now);
        for (game::Enemy* e : world->FindObjectsOfType<game::Enemy>()) {
            if (e->IsDestroyed()) continue;
            for (engine::Collider* c : e->gameObject().GetComponentsInChildren<engine::Collider>(true)) {
                engine::Bounds b = c->bounds();
                b.extents += engine::Vec3{kCameraReach, kCameraReach, kCameraReach};
                float hit = 0;
                const bool crossed =
                    length > 0 ? b.IntersectRay(engine::Ray(from, now - from), &hit) && hit <= length : b.Contains(now);
                const bool live = e->gameObject().CompareTag(game::Enemy::kTag);
                if (crossed)
                    ADD_FAILURE() << "level index " << index << ": the camera passes through "
                                  << e->gameObject().name() << (live ? "" : " (dead)") << " on its way to (" << now.x
                                  << ", " << now.y << ", " << now.z << ")";
            }
        }
    }

    // Plays level `index` from a fresh record; true when it is won.
    bool PlayLevel(int index, bool tapper) {
        // A new player's record at `index`: every scene start hands out the
        // skins and skills of its level, so the record walks up from level 0.
        StartWith([](game::UserData&) {});
        for (int k = 1; k <= index; ++k) {
            Set().userData.LevelIndex = k;
            ReloadScene();
        }
        PlayToFirstWave();
        game::GameManager& gm = Manager();
        cameraWas_.reset();
        for (int frame = 0; frame < kTimeLimit * 60 && !Over().Ended(); frame += 2) {
            if (tapper) CheckCameraMove(index);
            if (!tapper || frame % kTapPeriod != 0) {
                Step(2);
                continue;
            }
            if (gm.ThreeImag && gm.ThreeImag->gameObject().activeInHierarchy() && !gm.PlayGameBool) {
                // the stand-still level's hint: the carousel's left arrow starts play
                if (gm.switchSkill && gm.switchSkill->LeftObj && gm.switchSkill->LeftObj->activeInHierarchy())
                    Click(*gm.switchSkill->LeftObj);
                Step(2);
                continue;
            }
            engine::Vec2 target;
            if (NearestEnemy(&target))
                Tap(target);
            else
                Step(2);
        }
        EXPECT_TRUE(Over().Ended()) << "level " << index << " still running after " << kTimeLimit << " s";
        return Over().Ended() && Over().GameVictor->gameObject().activeSelf();
    }

private:
    static constexpr float kCameraReach = 0.1f;  // world units: the near plane's distance, about
    std::optional<engine::Vec3> cameraWas_;
};

TEST_F(DifficultyTest, ANearestEnemyTapperClearsTheFirstFiveLevels) {
    for (int index = 1; index <= 5; ++index) {
        SCOPED_TRACE("level index " + std::to_string(index));
        EXPECT_TRUE(PlayLevel(index, true));
        EXPECT_GT(ThePlayer().HP, 0);
    }
}

TEST_F(DifficultyTest, APlayerWhoDoesNothingLosesTheThirdLevel) {
    EXPECT_FALSE(PlayLevel(3, false));
    EXPECT_TRUE(Over().GameFail->gameObject().activeSelf());
}

}  // namespace
