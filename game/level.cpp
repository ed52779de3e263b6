/*
 * Runs a level as a loop of fighting, clearing and travelling. Update compares the player's kill
 * count with the current wave's target and calls ClearWave, which advances Index and starts the
 * delayed camera move; Arrive ends the move and either wins the level or sets the next wave
 * walking. travelling_ links the three: it is raised in ClearWave, holds off the kill test in
 * Update, and falls in Arrive.
 */
#include "game/level.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/tween/shortcuts.h"
#include "game/extend_fun.h"
#include "game/game_manager.h"
#include "game/game_over_ui.h"
#include "game/game_set.h"
#include "game/hand.h"
#include "game/player.h"
#include "game/scene_refs.h"

namespace game {

namespace {

void Show(engine::Ref<engine::Transform>& t, bool on) {
    if (auto* p = t.get()) p->gameObject().SetActive(on);
}

}  // namespace

void Level::Describe(engine::TypeBuilder<Level>& t) {
    t.Field("levelDatas", &Level::levelDatas).Field("Index", &Level::Index);
}

void Level::Start() {
    if (GameManager* gm = LiveGameManager()) gm->level = engine::Ref<Level>(this);
    // The empty test has to come first, as back() on an empty vector is undefined.
    if (levelDatas.empty() || !levelDatas.back().AllEnemy.empty())
        engine::LogWarning("level '", gameObject().name(), "' does not end with a wave without enemies");
}

LevelData* Level::CurrentWave() {
    if (Index < 0 || Index >= static_cast<int>(levelDatas.size())) return nullptr;
    return &levelDatas[Index];
}

engine::TweenPtr Level::CameraRotateToLookAt(engine::Transform& camera, engine::Transform& target) {
    return engine::DOLookAt(camera, target.position() + engine::Vec3{0, 3, 0}, 3.0f);
}

// Compares addresses only and stops at the first match, because erase invalidates the iterator the
// loop would go on with.
void Level::RemoveEnemy(const Enemy* enemy) {
    for (LevelData& wave : levelDatas) {
        auto& list = wave.AllEnemy;
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (it->get() == enemy) {
                list.erase(it);
                return;
            }
        }
    }
}

void Level::Update() {
    GameManager* gm = LiveGameManager();
    if (!gm || !gm->PlayGameBool || gm->IsGameJIEBOol) return;
    Player* player = gm->player.get();
    LevelData* wave = CurrentWave();
    if (!wave) return;
    // With EnemyNm 3, two kills keep the wave going, and three or four clear it.
    if (!travelling_ && player && player->BeatNm >= wave->EnemyNm) {
        ClearWave();
        // ClearWave may have moved Index, so the old pointer would still name the cleared wave.
        wave = CurrentWave();
        if (!wave) return;
    }
    engine::Transform* cam = gm->Maincamera.get();
    if (!cam) return;
    for (auto& ref : wave->AllEnemy) {
        if (Enemy* first = ref.get(); first && !first->IsDestroyed()) {
            // Killing the previous look-at keeps one running at a time instead of a new one piling
            // up each frame.
            if (lookAt_) lookAt_->Kill();
            lookAt_ = CameraRotateToLookAt(*cam, first->transform());
            break;
        }
    }
}

void Level::ClearWave() {
    GameManager* gm = LiveGameManager();
    // With three waves, Index 1 advances to 2, while Index 2 has no successor and stays.
    if (Index + 1 >= static_cast<int>(levelDatas.size())) {
        // No wave after this one: the list lacks its closing empty wave.
        engine::LogWarning("level: last wave cleared with no closing wave; the level is won");
        if (gm)
            if (GameOverUI* over = gm->gameOverUi.get()) over->ShowUI(true);
        return;
    }
    Index += 1;
    travelling_ = true;
    if (!gm) return;
    if (auto* cam = gm->Maincamera.get()) engine::DOKill(*cam);
    ExtendFun::DelayDoSecond(this, 0.3f, [this] {
        GameManager* m = LiveGameManager();
        engine::Transform* cam = m ? m->Maincamera.get() : nullptr;
        LevelData* next = CurrentWave();
        // Without a camera or stand point the level arrives at once, so play goes on without the
        // move.
        if (!cam || !next || !next->Pos) {
            Arrive();
            return;
        }
        engine::DORotate(*cam, {0, 0, 0}, 0.3f);
        // The level may be destroyed during the one-second move; the Ref then yields null and the
        // arrival is dropped.
        engine::Ref<Level> self(this);
        engine::DOMove(*cam, next->Pos->position(), 1.0f)->OnComplete([self] {
            if (Level* l = self.get()) l->Arrive();
        });
    });
}

void Level::Arrive() {
    // Cleared before the early returns, since otherwise Update would never test kills again.
    travelling_ = false;
    GameManager* gm = LiveGameManager();
    LevelData* wave = CurrentWave();
    if (!gm || !wave) return;
    // On level index 0, waves reached by travelling allow holds and forbid throws. The first wave
    // is not affected, as Index has already been raised by then.
    if (GameSet::instance().userData.LevelIndex == 0) {
        Show(gm->NoviceOne, false);
        Show(gm->NoviceTwo, true);
        gm->HoldAllowed = true;
        gm->ThrowAllowed = false;
        if (Player* p = gm->player.get()) {
            if (Hand* h = p->hand.get()) {
                h->RayBool = true;
                h->BallBool = false;
            }
        }
        if (Index == 2) {
            Show(gm->NoviceOne, false);
            Show(gm->NoviceTwo, false);
        }
    }
    if (gm->IsGameJIEBOol) return;  // a defeat meanwhile: nothing more to win or walk
    if (wave->AllEnemy.empty()) {
        if (GameOverUI* over = gm->gameOverUi.get()) over->ShowUI(true);
        return;
    }
    for (auto& ref : wave->AllEnemy)
        if (Enemy* e = ref.get()) e->IsWalk = true;
    if (Player* p = gm->player.get()) p->BeatNm = 0;
}

}  // namespace game
