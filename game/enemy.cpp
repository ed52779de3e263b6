/*
 * Runs an enemy from its walk to its death. Weapons only set flags through Mark; Update picks them
 * up on a walking enemy, stops it with HitEvent and adds the effect with SwitchHitEff. From there
 * an animation event, a delay or the magnet pull leads to RemoHitEvent or Death. The flag dead_
 * guards these entry points, because delayed calls and clip events can still arrive after the
 * enemy has died.
 */
#include "game/enemy.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/mesh.h"
#include "engine/tween/shortcuts.h"
#include "game/extend_fun.h"
#include "game/game_manager.h"
#include "game/game_set.h"
#include "game/hand.h"
#include "game/level.h"
#include "game/matter.h"
#include "game/player.h"
#include "game/scene_refs.h"

namespace game {

namespace {

// The walk flag's parameter hash, worked out once (every walking enemy sets it every frame).
int WalkFlagHash() {
    static const int kHash = engine::Animator::StringToHash(Enemy::kWalkFlag);
    return kHash;
}

// Electric stands in when there is no live player, so callers always get an element.
AllAttackEvent CurrentElement() {
    Player* p = LivePlayer();
    return p ? p->AtTag : AllAttackEvent::ElectricAt;
}

// The first material of the object's renderer (skinned or not), as this enemy's own
// copy (greying it must not grey every enemy of the template).
std::shared_ptr<engine::Material> OwnFirstMaterial(engine::Transform* t) {
    auto* r = t ? t->gameObject().GetComponent<engine::Renderer>() : nullptr;
    if (!r) return nullptr;
    // Called for its side effect: it gives this renderer its own copy, which the next line then
    // reads from slot 0.
    r->material();
    return r->sharedMaterials.empty() ? nullptr : r->sharedMaterials[0];
}

// Prefers the manager's material and otherwise builds a plain grey once. The reference may belong
// to the manager, so use it at once and do not store it.
const engine::Material& GreyMaterial() {
    GameManager* gm = LiveGameManager();
    if (gm && gm->HSMatarila) return *gm->HSMatarila;
    static const engine::Material grey = [] {
        engine::Material m("Grey");
        m.SetColor(engine::Color{0.5f, 0.5f, 0.5f, 1});
        return m;
    }();
    return grey;
}

}  // namespace

void Enemy::Describe(engine::TypeBuilder<Enemy>& t) {
    t.Field("HP", &Enemy::HP)
        .Field("IsWalk", &Enemy::IsWalk)
        .Field("HitBool", &Enemy::HitBool)
        .Field("EffPos", &Enemy::EffPos)
        .Field("Mesh", &Enemy::Mesh)
        .Field("AllMesh", &Enemy::AllMesh)
        .Field("MagnetBool", &Enemy::MagnetBool)
        .Field("IsAni", &Enemy::IsAni)
        .Field("IsAniBool", &Enemy::IsAniBool)
        .Field("BallBool", &Enemy::BallBool);
    t.Method("SwitchHitAni", &Enemy::SwitchHitAni)
        .Method("Death", &Enemy::Death)
        .Method("attack", &Enemy::attack)
        .Method("attckJS", &Enemy::attckJS);
}

void Enemy::Start() {
    Allmaterials.clear();
    // Meshes without a renderer or material are skipped, so Allmaterials can be shorter than
    // AllMesh and their indices need not match.
    for (const auto& m : AllMesh)
        if (auto mat = OwnFirstMaterial(m.get())) Allmaterials.push_back(std::move(mat));
    material = OwnFirstMaterial(Mesh.get());
    animator = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
    collider = engine::Ref<engine::Collider>(GetComponent<engine::Collider>());
}

void Enemy::Fade(const char* state) {
    if (engine::Animator* a = animator.get()) a->CrossFade(state, kFade);
}

void Enemy::Update() {
    if (dead_) return;
    if (IsWalk) {
        Player* player = LivePlayer();
        engine::Animator* anim = animator.get();
        if (player) {
            const engine::Vec3 here = transform().position();
            const engine::Vec3 target = player->transform().position();
            const engine::Vec3 d = target - here;
            // The distance includes height, while the turn below aims at the enemy's own height so
            // that it stays upright.
            if (std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) > kAttackDistance) {
                transform().LookAt({target.x, here.y, target.z});
                if (GameSet::instance().userData.LevelIndex != 0 && IsAni) {
                    if (anim) anim->SetBool(WalkFlagHash(), true);
                    transform().Translate({0, 0, kWalkStep});
                }
            } else {
                if (anim) anim->SetBool(WalkFlagHash(), false);
                // Update runs every frame, so the flag is cleared as the clip starts; otherwise
                // the fade would restart each frame and the clip could not play through.
                if (canAttack_) {
                    Fade(kAttackState);
                    canAttack_ = false;
                }
            }
        }
        // Read only while walking. HitEvent clears IsWalk, so one mark starts one reaction even
        // though HitBool stays set until RemoHitEvent.
        if (HitBool) {
            HitEvent(false, false);
            SwitchHitEff(true);
        }
    }
    // Outside the IsWalk block because the magnet reaction has already stopped the walk.
    if (MagnetBool && canBePulled_) MagnetPull();
}

void Enemy::MagnetPull() {
    Player* player = LivePlayer();
    Hand* hand = Hand::LiveHandOf(player);
    engine::Vec3 muzzle{0, 0, 0};
    if (hand && hand->RayStartPos)
        muzzle = hand->RayStartPos->position();
    else if (player)
        muzzle = player->transform().position();  // between two hands: the player stands in
    // The offsets run along the world's z axis, not the muzzle's facing: a muzzle at (0, 1, 0)
    // pulls the enemy to (0, 1, 3) and throws it to (0, 1, 20).
    if (engine::Input::GetMouseButton(0)) engine::DOMove(transform(), muzzle + engine::Vec3{0, 0, 3}, 1);
    if (engine::Input::GetMouseButtonUp(0)) {
        engine::DOMove(transform(), muzzle + engine::Vec3{0, 0, 20}, 1);
        Death();
        MagnetBool = false;
    }
}

bool Enemy::Mark(bool byProjectile) {
    if (dead_) return false;
    GameManager* gm = LiveGameManager();
    if (Level* lv = gm ? gm->level.get() : nullptr) {
        // A wave after the current one (or the next one while the camera
        // travels to it) is not reached yet; a straggler of a cleared wave
        // still walks up and attacks, so it stays a target.
        // (While it travels, Index already names the wave it travels to.)
        const int32_t firstUnreached = lv->Travelling() ? lv->Index : lv->Index + 1;
        // With Index 2, waves from 3 on are refused while the camera stands, and from 2 on while
        // it travels. The lower bound of 0 keeps a negative Index from reaching outside the list.
        // An enemy listed in no wave can be marked.
        for (int32_t w = std::max<int32_t>(firstUnreached, 0); w < static_cast<int32_t>(lv->levelDatas.size()); ++w)
            for (const auto& ref : lv->levelDatas[w].AllEnemy)
                if (ref.get() == this) return false;
    }
    if (byProjectile) BallBool = true;
    HitBool = true;
    return true;
}

// Serves both ends of a hit: (false, false) stops the enemy and (true, true) sets it walking
// again.
void Enemy::HitEvent(bool isWalk, bool AniWalkBool) {
    if (dead_) return;
    GameManager* gm = LiveGameManager();
    if (gm && GameSet::instance().userData.LevelIndex == 0)
        if (engine::Transform* hint = gm->NoviceOne.get()) hint->gameObject().SetActive(false);
    IsWalk = isWalk;
    if (engine::Animator* a = animator.get()) a->SetBool(WalkFlagHash(), AniWalkBool);
    SwitchHitAni();
}

void Enemy::SwitchHitAni() {
    if (dead_) return;
    switch (CurrentElement()) {
        case AllAttackEvent::ElectricAt:
            Fade(kElectricHitState);
            break;
        case AllAttackEvent::FlameAt:
        case AllAttackEvent::HurricaneAt:
            Fade(kFlameHitState);
            break;
        case AllAttackEvent::Sherbet:
        case AllAttackEvent::RockAt:
            Fade(kFreezeHitState);
            // Selects Death2 when Death runs.
            IsAniBool = false;
            for (const auto& m : AllMesh)
                if (engine::Transform* t = m.get()) t->gameObject().SetActive(false);
            // If something else kills the enemy during the delay, the late call returns at the
            // dead_ check and no kill is counted twice.
            ExtendFun::DelayDoSecond(this, kFreezeDeath, [this] { Death(); });
            break;
        case AllAttackEvent::MagnetAt:
            if (BallBool) {
                Fade(kFlameHitState);
                // Keeps Update from pulling this enemy although MagnetBool is set below.
                canBePulled_ = false;
                Death();
            } else {
                Fade(kMagnetHoldState);
            }
            MagnetBool = true;
            break;
    }
}

void Enemy::SwitchHitEff(bool on) {
    const AllAttackEvent element = CurrentElement();
    if (!on) {
        if (element == AllAttackEvent::HurricaneAt) return;
        if (engine::Transform* e = Eff.get(); e && !e->gameObject().IsDestroyed())
            engine::World::Current().Destroy(e->gameObject());
        return;
    }
    const auto& matter = GameSet::instance().matter;
    if (!matter) return;
    // Each case sets the path or returns, so it is not null at the lookup. A new element needs a
    // case here, or the lookup would dereference null.
    const std::string* path = nullptr;
    switch (element) {
        case AllAttackEvent::ElectricAt:
            path = &matter->ElectricHitEffUrl;
            break;
        case AllAttackEvent::FlameAt:
            path = &matter->FlameHitEffUrl;
            break;
        case AllAttackEvent::Sherbet:
            path = &matter->SherbetHitEffUrl;
            break;
        case AllAttackEvent::RockAt:
            path = &matter->RockHitEffUrl;
            break;
        case AllAttackEvent::MagnetAt:
        case AllAttackEvent::HurricaneAt:
            return;
    }
    engine::Transform* proto = matter->GetTransformByUrl(*path);
    if (!proto) return;  // the resource cache logged the miss
    engine::GameObject& fx = engine::World::Current().Instantiate(proto->gameObject());
    fx.transform().SetParent(EffPos.get(), true);
    // SetParent was asked to keep the world pose, so the local pose is reset afterwards to sit
    // exactly on the mount point.
    fx.transform().SetLocalPosition({0, 0, 0});
    fx.transform().SetLocalRotation(engine::Quat{1, 0, 0, 0});
    fx.transform().SetLocalScale({1, 1, 1});
    Eff = engine::Ref<engine::Transform>(&fx.transform());
}

void Enemy::RemoHitEvent() {
    if (dead_) return;
    SwitchHitEff(false);
    // Cleared before walking resumes, or the next Update would take the old mark for a new hit.
    // This also drops marks made during the reaction.
    HitBool = false;
    HitEvent(true, true);
    // With the default 100 hit points, BloodLevel 0 leaves 1 and BloodLevel 1 leaves 0, which
    // kills.
    HP -= static_cast<float>(GameSet::instance().userData.BloodLevel + 99);
    if (HP <= 0) Death();
}

void Enemy::Death() {
    if (dead_) return;
    // Set first, so any further call to Death returns at once. Fade has no such check and can
    // still start the death state.
    dead_ = true;
    gameObject().SetTag(kDeadTag);
    gameObject().SetLayer(kDeadLayer);
    IsWalk = false;
    const engine::Material& grey = GreyMaterial();
    for (const auto& m : AllMesh)
        if (auto mat = OwnFirstMaterial(m.get())) mat->CopyPropertiesFromMaterial(grey);
    if (auto mat = OwnFirstMaterial(Mesh.get())) mat->CopyPropertiesFromMaterial(grey);
    Fade(IsAniBool ? kDeathState1 : kDeathState2);
    ExtendFun::DelayDoSecond(this, kRemoveAfter, [this] { engine::World::Current().Destroy(gameObject()); });
    GameManager* gm = LiveGameManager();
    // Without a manager the enemy still greys and is removed, but no kill is counted and no wave
    // is updated.
    if (!gm) return;
    if (Player* p = gm->player.get()) p->BeatNm += 1;
    gm->AllKillNm += 1;
    if (Level* lv = gm->level.get()) lv->RemoveEnemy(this);
}

void Enemy::attack() {
    if (dead_) return;
    // The damage lands when the clip raises the event; the distance is not checked again.
    if (Player* p = LivePlayer()) p->HP -= kAttackDamage;
    GameManager* gm = LiveGameManager();
    engine::Transform* flash = gm ? gm->BloodIma.get() : nullptr;
    if (!flash) return;
    flash->gameObject().SetActive(true);
    // The callback holds a Ref rather than the raw pointer, so it can tell if the flash object
    // went away in the meantime.
    engine::Ref<engine::Transform> keep(flash);
    ExtendFun::DelayDoSecond(this, 0.1f, [keep] {
        if (engine::Transform* f = keep.get()) f->gameObject().SetActive(false);
    });
}

void Enemy::attckJS() { canAttack_ = true; }

}  // namespace game
