#include "game/enemy.h"

#include <cmath>

#include "game/game_manager.h"
#include "game/game_set.h"
#include "game/level.h"
#include "game/player.h"

namespace game {

void Enemy::Update() {
    if (dead_) return;
    if (HP <= 0) {
        Death();
        return;
    }
    if (!IsWalk) return;
    GameManager* gm = GameSet::instance().gameManager.get();
    Player* player = gm && !gm->IsDestroyed() ? gm->player.get() : nullptr;
    if (!player) return;
    engine::Vec3 here = transform().position();
    engine::Vec3 to = player->transform().position() - here;
    to.y = 0;
    const float distance = std::sqrt(to.x * to.x + to.z * to.z);
    if (distance <= kStopDistance) return;
    const float step = std::min(kWalkStep, distance - kStopDistance);
    transform().SetPosition(here + to * (step / distance));
}

void Enemy::Death() {
    if (dead_) return;
    dead_ = true;
    IsWalk = false;
    gameObject().SetTag(kDeadTag);
    gameObject().SetLayer(kDeadLayer);
    GameManager* gm = GameSet::instance().gameManager.get();
    if (!gm || gm->IsDestroyed()) return;
    gm->AllKillNm += 1;
    if (Player* p = gm->player.get()) p->BeatNm += 1;
    if (Level* lv = gm->level.get()) lv->RemoveEnemy(this);
}

}  // namespace game
