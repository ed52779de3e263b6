/*
 * Turns the pointer into attacks. Update separates a hold from a tap with the TouchTime countdown:
 * a hold runs HoldAttack and turns the hand, while a tap reaches Release, which picks a target and
 * sets the throw trigger. The throw itself has two further steps, InstantiateBall to put a ball at
 * the muzzle and ShootBall to launch it at throwTarget_. RayBool and IsBall are cleared on the way
 * and set again in ShootBall, so a throw has to finish there before another attack can start.
 */
#include "game/hand.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/time/clock.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/events.h"
#include "game/audio_manager.h"
#include "game/ball.h"
#include "game/enemy.h"
#include "game/game_manager.h"
#include "game/game_set.h"
#include "game/matter.h"
#include "game/player.h"
#include "game/resource_manager.h"
#include "game/scene_refs.h"

namespace game {

namespace {

// With no live player the element falls back to ElectricAt, so callers need no null check.
AllAttackEvent CurrentElement() {
    Player* p = LivePlayer();
    return p ? p->AtTag : AllAttackEvent::ElectricAt;
}

// The result points into the Matter, so it must not outlive that catalogue. A value outside the
// enumeration gives null, which SwitchBall treats as nothing to load.
const std::string* BallPathOf(const Matter& m, AllAttackEvent e) {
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

// The projectile template at `path`, or null: a path the bundle lacks is
// logged once by the bundle, a template without a Ball once here.
Ball* BallTemplate(const std::string& path) {
    auto proto = ResourceManager::Instance()->LoadRes<engine::GameObject>(path);
    if (!proto) return nullptr;
    Ball* b = proto->GetComponent<Ball>();
    static std::set<std::string> warned;
    if (!b && warned.insert(path).second)
        engine::LogWarning("Hand: template '", path, "' is no projectile; not thrown");
    return b;
}

Ball* NewBall(const std::string& path) {
    Ball* proto = BallTemplate(path);
    if (!proto) return nullptr;
    // Creates a separate instance, so changes to the returned ball do not touch the loaded
    // template.
    return &engine::World::Current().Instantiate(*proto);
}

void PlayOn(const engine::Ref<AudioManager>& player, const std::string& path) {
    auto& gs = GameSet::instance();
    if (AudioManager* a = player.get(); a && gs.matter) a->PlayAudio(gs.matter->GetAudioByUrl(path));
}

}  // namespace

void Hand::Describe(engine::TypeBuilder<Hand>& t) {
    t.Field("AtEff", &Hand::AtEff)
        .Field("AtEffPos", &Hand::AtEffPos)
        .Field("RayStartPos", &Hand::RayStartPos)
        .Field("TouchTime", &Hand::TouchTime)
        .Field("BallBool", &Hand::BallBool)
        .Field("IsBall", &Hand::IsBall)
        .Field("RayBool", &Hand::RayBool)
        .Field("BallPos", &Hand::BallPos)
        .Field("yMinLimit", &Hand::yMinLimit)
        .Field("yMaxLimit", &Hand::yMaxLimit)
        .Field("xMinLimit", &Hand::xMinLimit)
        .Field("xMaxLimit", &Hand::xMaxLimit)
        .Field("xSpeed", &Hand::xSpeed)
        .Field("ySpeed", &Hand::ySpeed)
        .Field("x", &Hand::x)
        .Field("y", &Hand::y);
    t.Method("InstantiaAtEff", &Hand::InstantiaAtEff)
        .Method("InstantiateBall", &Hand::InstantiateBall)
        .Method("ShootBall", &Hand::ShootBall)
        .Method("PlayAudio", &Hand::PlayAudio)
        .Method("StopAudio", &Hand::StopAudio)
        .Method("ShootBallAudio", &Hand::ShootBallAudio);
}

// Returns a hand only if it and its game object still exist, so callers can use the result after a
// single null check.
Hand* Hand::LiveHandOf(const Player* player) {
    if (!player) return nullptr;
    Hand* h = player->hand.get();
    if (!h || h->IsDestroyed() || !h->HasOwner() || h->gameObject().IsDestroyed()) return nullptr;
    return h;
}

// Corrects by one turn at most, then limits the result: -370 becomes -10 before the limits apply.
// std::clamp requires min to be no greater than max, so the limit fields must keep that order.
float Hand::ClampAngle(float angle, float min, float max) {
    if (angle < -360) angle += 360;
    if (angle > 360) angle -= 360;
    return std::clamp(angle, min, max);
}

void Hand::Awake() { handAnimator_ = engine::Ref<engine::Animator>(GetComponent<engine::Animator>()); }

void Hand::Start() {
    // Publishes this hand on the player, which is where LiveHandOf looks for it.
    if (Player* p = LivePlayer()) p->hand = engine::Ref<Hand>(this);
    InstantiaAtEff();
}

// Uses the first catalogue entry whose tag matches the current element and ignores later ones. The
// sound is stored before the effect is looked up, so a missing effect template still leaves the
// clip for PlayAudio.
void Hand::InstantiaAtEff() {
    auto& gs = GameSet::instance();
    if (!gs.matter) return;
    const AllAttackEvent element = CurrentElement();
    for (const AtEffData& d : gs.matter->atEffDatas) {
        if (d.tag != element) continue;
        audio = gs.matter->GetAudioByUrl(d.audioClipUrl);
        engine::Transform* proto = gs.matter->GetTransformByUrl(d.EffUrl);
        if (!proto) return;  // the bundle logged the miss
        engine::GameObject& eff = engine::World::Current().Instantiate(proto->gameObject());
        // Parented before the local pose is set, so the zero offset and rest rotation are relative
        // to AtEffPos.
        eff.transform().SetParent(AtEffPos.get(), true);
        eff.transform().SetLocalRotation(engine::Quat{1, 0, 0, 0});
        eff.transform().SetLocalPosition({0, 0, 0});
        AtEff = engine::Ref<engine::Transform>(&eff.transform());
        return;
    }
}

void Hand::SwtchEff(bool on) {
    // Update asks for the same state frame after frame; SetActive is called only when the state
    // really changes.
    if (engine::Transform* e = AtEff.get(); e && e->gameObject().activeSelf() != on) e->gameObject().SetActive(on);
}

void Hand::SwitchBall() {
    auto& gs = GameSet::instance();
    if (!gs.matter) return;
    const std::string* path = BallPathOf(*gs.matter, CurrentElement());
    if (!path) return;
    // If no ball can be created, the ball reference keeps its earlier value.
    if (Ball* b = NewBall(*path)) ball = engine::Ref<Ball>(b);
}

void Hand::Update() {
    GameManager* gm = LiveGameManager();
    // While play is stopped or the pointer is over UI, nothing below runs, including the release
    // handling.
    if (!gm || !gm->PlayGameBool || engine::EventSystem::IsPointerOverUI()) return;
    const AllAttackEvent element = CurrentElement();
    const float dt = engine::Time::deltaTime();
    engine::Animator* anim = handAnimator_.get();

    if (engine::Input::GetMouseButton(0) && RayBool && gm->HoldAllowed) {
        isPressing_ = true;
        TouchTime -= dt;
        // TouchTime is the time left before a press counts as a hold. From 0.1 s with frames of
        // 0.016 s, six frames leave 0.004 s and the seventh starts the attack.
        if (TouchTime <= 0) {
            HoldAttack(element, dt);
            // The angles accumulate from frame to frame: an axis value of 1 with xSpeed 100 adds 2
            // to x. Horizontal movement drives x, which is passed as the second Euler angle, and
            // vertical movement drives y, the first.
            x += engine::Input::GetAxis("Mouse X") * xSpeed * 0.02f;
            y -= engine::Input::GetAxis("Mouse Y") * ySpeed * 0.02f;
            // The stored angles are limited, not just the rotation, so movement past a limit does
            // not build up and have to be undone on the way back.
            y = ClampAngle(y, static_cast<float>(yMinLimit), static_cast<float>(yMaxLimit));
            x = ClampAngle(x, static_cast<float>(xMinLimit), static_cast<float>(xMaxLimit));
            transform().SetLocalRotation(engine::Euler(y, x, 0));
        }
    } else {
        if (anim) anim->SetBool(kAttackFlag, false);
        SwtchEff(false);
        engine::DOLocalRotateQuaternion(transform(), engine::Quat{1, 0, 0, 0}, 0.1f);
        // The next hold starts from the rest pose that the tween returns to. TouchTime is left
        // alone here because Release, called below, still needs it to tell a tap from a hold.
        x = y = 0;
    }

    if (engine::Input::GetMouseButtonUp(0)) Release(element, gm->ThrowAllowed);
}

// Called on each frame of a hold once the delay has run out. Sherbet throws separate balls at
// intervals; the other elements show the effect and mark the enemy the beam hits.
void Hand::HoldAttack(AllAttackEvent element, float dt) {
    engine::Animator* anim = handAnimator_.get();
    if (anim) anim->SetBool(kAttackFlag, true);
    if (element == AllAttackEvent::Sherbet) {
        sherbetTimer_ -= dt;
        if (sherbetTimer_ > 0) return;
        // Restarts from the full period, so time overshot in a long frame is dropped and one call
        // creates at most one ball. This happens before the template is loaded, so a missing
        // template is also retried only once per period.
        sherbetTimer_ = kSherbetPeriod;
        auto& gs = GameSet::instance();
        GameManager* gm = LiveGameManager();
        engine::Transform* muzzle = RayStartPos.get();
        Ball* b = gs.matter ? NewBall(gs.matter->SherbetUrl) : nullptr;
        if (!b) return;
        // Attached to the scene's ball parent and not to the hand, so later hand movement does not
        // carry the ball along.
        b->transform().SetParent(gm ? gm->BallTans.get() : nullptr, true);
        b->LookAtBool = false;
        if (muzzle) {
            // This ball gets no target point, unlike one launched by ShootBall; it takes the
            // muzzle's position and rotation instead.
            b->transform().SetPosition(muzzle->position());
            b->transform().SetRotation(muzzle->rotation());
        }
        // Set last, once parent and pose are in place.
        b->ShootBool = true;
        return;
    }
    SwtchEff(true);
    engine::Transform* muzzle = RayStartPos.get();
    if (!muzzle) return;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(muzzle->position(), muzzle->forward(), kBeamLength, kRayMask, &hit)) return;
    engine::GameObject* g = hit.gameObject();
    // Only the object returned by this one ray is considered, so a hit on anything without the
    // enemy tag ends the attempt for this frame.
    if (!g || !g->CompareTag(Enemy::kTag)) return;
    if (Enemy* e = g->GetComponent<Enemy>()) e->Mark(false);
}

void Hand::Release(AllAttackEvent element, bool throwAllowed) {
    isPressing_ = false;
    // IsBall is false between InstantiateBall and ShootBall, which keeps a second tap from
    // starting another throw while a ball is waiting at the muzzle.
    if (!IsBall || !BallBool || !throwAllowed) return;
    engine::Camera* cam = engine::Camera::main();
    const engine::Vec3 mouse = engine::Input::mousePosition();
    bool pointsAtSomething = false;
    engine::RaycastHit hit;
    if (cam) {
        // Dead enemies (layer 6) are no target: the pointer aims through them.
        const engine::Ray ray = cam->ScreenPointToRay(mouse);
        pointsAtSomething =
            engine::Physics::Raycast(ray, &hit, engine::kInfinity, engine::Physics::kDefaultRaycastLayers & kRayMask);
        throwTarget_ = pointsAtSomething ? hit.point : ray.origin + ray.direction * 25.0f;
    }
    // Time left on the countdown means the button came up before the hold began, so this was a
    // tap. RockAt is excluded and sets no throw trigger here.
    if (TouchTime > 0 && element != AllAttackEvent::RockAt) {
        // Blocks the hold attack in Update until ShootBall sets it again, so beam and throw do not
        // overlap.
        RayBool = false;
        if (pointsAtSomething) {
            // The ball leaves from the muzzle, below and ahead of the camera:
            // aimed at a point on the pointer's ray short of the target it
            // would cross that ray there and pass over the target. Aim at the
            // surface the pointer shows, a little inside it, so the straight
            // flight from the muzzle meets it at any distance.
            throwTarget_ = hit.point - hit.normal * kAimInset;
        } else if (cam) {
            // With nothing under the pointer, the target lies as far from the camera as the camera
            // is from z = 0: a camera at z = -10 gives a depth of 10.
            const float depth = std::fabs(cam->transform().position().z);
            throwTarget_ = cam->ScreenToWorldPoint({mouse.x, mouse.y, depth});
        }
        if (engine::Animator* anim = handAnimator_.get()) anim->SetTrigger(kThrowTrigger);
    }
    // Gives the next press its full 0.1 s before it becomes a hold.
    TouchTime = 0.1f;
}

void Hand::InstantiateBall() {
    IsBall = false;
    SwitchBall();
    Ball* b = ball.get();
    if (!b) return;
    // The ball follows the muzzle until ShootBall moves it to another parent.
    b->transform().SetParent(RayStartPos.get(), true);
    b->transform().SetLocalPosition({0, 0, 0});
    // This sets the world rotation, while the line above sets a local position, so the ball's
    // orientation does not depend on how the hand is turned.
    b->transform().SetRotation(engine::Quat{1, 0, 0, 0});
}

// Sound and vibration do not depend on a ball being there. The target chosen in Release is handed
// over before ShootBool is set.
void Hand::ShootBall() {
    auto& gs = GameSet::instance();
    if (gs.matter) PlayOn(gs.audioManager, gs.matter->ShootAudioUrl);
    gs.Shake(AllShake::tips);
    if (Ball* b = ball.get(); b && !b->IsDestroyed()) {
        GameManager* gm = LiveGameManager();
        b->transform().SetParent(gm ? gm->BallTans.get() : nullptr, true);
        b->Pos = throwTarget_;
        b->transform().SetRotation(engine::Quat{1, 0, 0, 0});
        b->ShootBool = true;
    }
    // The hand lets go of the launched ball, so another call cannot launch it again.
    ball.reset();
    // Both flags are restored even when there was no ball; otherwise a missing template would
    // leave the hand unable to attack.
    IsBall = true;
    RayBool = true;
}

void Hand::PlayAudio() {
    // True from the first held frame in Update until Release, so the attack sound is not started
    // after the button is up.
    if (!isPressing_) return;
    GameSet& gs = GameSet::instance();
    gs.Shake(AllShake::btn);
    if (AudioManager* a = gs.audioManager.get()) a->PlayAudio(audio);
}

// Stops the source of the shared effects player, which ShootBall also uses, so it is not limited
// to this hand's attack clip.
void Hand::StopAudio() {
    AudioManager* a = GameSet::instance().audioManager.get();
    if (engine::AudioSource* s = a ? a->source.get() : nullptr) s->Stop();
}

}  // namespace game
