/*
 * Flies a fired projectile and hands its hit to the enemy. Update only marks the enemy; the
 * reaction runs later in Enemy::Update.
 */
#include "game/ball.h"

#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "game/audio_manager.h"
#include "game/enemy.h"
#include "game/extend_fun.h"
#include "game/game_set.h"
#include "game/matter.h"

namespace game {

void Ball::Update() {
    if (!ShootBool) return;
    engine::Transform& t = transform();
    if (LookAtBool) {
        t.LookAt(Pos);
        LookAtBool = false;
    }
    // The cast below starts from the new position and outreaches the step: one frame covers 2 to 7
    // units along the path, the next 4 to 9, leaving no gap.
    t.Translate({0, 0, kStep});
    if (!removalScheduled_) {
        removalScheduled_ = true;
        // The flag keeps later flight frames from scheduling further removals.
        ExtendFun::DelayDoSecond(this, kLifetime, [this] { engine::World::Current().Destroy(gameObject()); });
    }
    if (!canHit_) return;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(t.position(), t.forward(), kRayLength, kRayMask, &hit)) return;
    engine::GameObject* g = hit.gameObject();
    if (!g || !g->CompareTag(Enemy::kTag)) return;
    Enemy* e = g->GetComponent<Enemy>();
    if (!e || !e->Mark(true)) return;  // an enemy of a later wave: fly on
    GameSet& gs = GameSet::instance();
    if (AudioManager* a = gs.audioManager2.get(); a && gs.matter)
        a->PlayAudio(gs.matter->GetAudioByUrl(gs.matter->HitAudioUrl));
    canHit_ = false;
}

}  // namespace game
