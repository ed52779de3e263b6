// EnemyAni: sits beside an enemy's animator and relays the end-of-hit event
// of the electric and flame hit clips to the enemy (Enemy::RemoHitEvent).
#pragma once

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "game/enemy.h"

namespace game {

class EnemyAni : public engine::Behaviour {
public:
    engine::Ref<Enemy> enemy;

    EnemyAni() { hooks = 0; }
    EnemyAni(const EnemyAni&) = default;

    void RemoHitEvent() {
        if (Enemy* e = enemy.get()) e->RemoHitEvent();
    }
    static void Describe(engine::TypeBuilder<EnemyAni>& t) {
        t.Field("enemy", &EnemyAni::enemy).Method("RemoHitEvent", &EnemyAni::RemoHitEvent);
    }
};

}  // namespace game
