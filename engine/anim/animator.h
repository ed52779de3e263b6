// Animator: runs an AnimatorController (controller.h) on its object.
//
// Contract:
// - Parameters are set and read by name or by hash (StringToHash(name)).
//   Unknown names log a warning and read as 0/false.
// - Each frame, at Stage::Animators (after the frame hooks, delayed actions
//   and tweens; one system per World, registered when the first Animator
//   awakes), the current state's clip advances by deltaTime * speed * the
//   state's speed; transitions are checked after the advance; a cross-fade
//   plays both states for its fixed duration (seconds), blending root motion.
// - speed 0 freezes the animator: no time, no events, no transitions, no
//   root motion (OnAnimatorMove still runs, with zero deltas).
// - Animation events: each event of the playing clip fires once each time the
//   clip's time passes it (once per loop on looping clips), in time order,
//   calling the named method on every component of the object that has one
//   (TypeRegistry::Invoke). When a cross-fade leaves a state, the events of
//   that state that were still ahead do not fire. An event that changes the
//   state (Play, CrossFade) ends the firing of the old clip's events.
// - Root motion: a clip may move the root (velocity or curve, in character
//   space). deltaPosition / deltaRotation / velocity give this frame's motion
//   (world space). If a component of the object implements
//   AnimatorMoveReceiver, its OnAnimatorMove() runs each animator step and
//   the animator applies nothing itself (the receiver may call
//   ApplyBuiltinRootMotion()); otherwise the motion is applied to the
//   transform when applyRootMotion is set.
//
// Content: { "type": "Animator", "controller": "anim/enemy.json" } (loaded
// through the content's asset loader as an AnimatorController) or the
// controller description inline as an object; "speed", "applyRootMotion".
//
// Used for the player's hands (throw clip events InstantiateBall then
// ShootBall) and enemies (attack clip events attack then attckJS), and for
// root-motion locomotion driven by a float parameter.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/controller.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"

namespace engine {

struct AnimWorldState;

// Implemented by a component that takes over root motion.
class AnimatorMoveReceiver {
public:
    virtual ~AnimatorMoveReceiver() = default;
    virtual void OnAnimatorMove() = 0;
};

struct AnimatorStateInfo {
    std::string name;
    int nameHash = 0;
    float normalizedTime = 0;  // time / length; grows past 1 (loops counted in the integer part)
    float length = 0;          // seconds
    bool loop = false;
    bool IsName(const std::string& n) const;
};

class Animator : public Behaviour {
public:
    Animator();
    Animator(const Animator& o);
    ~Animator() override;

    // 32-bit FNV-1a of the name.
    static int StringToHash(const std::string& name);

    float speed = 1;  // negative reads as 0
    bool applyRootMotion = true;

    static void Describe(TypeBuilder<Animator>& t);

    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return controller_.get(); }

    // ---- parameters ----
    void SetFloat(const std::string& name, float v) { SetFloat(StringToHash(name), v); }
    void SetFloat(int hash, float v);
    float GetFloat(const std::string& name) const { return GetFloat(StringToHash(name)); }
    float GetFloat(int hash) const;
    void SetInteger(const std::string& name, int v) { SetInteger(StringToHash(name), v); }
    void SetInteger(int hash, int v);
    int GetInteger(const std::string& name) const { return GetInteger(StringToHash(name)); }
    int GetInteger(int hash) const;
    void SetBool(const std::string& name, bool v) { SetBool(StringToHash(name), v); }
    void SetBool(int hash, bool v);
    bool GetBool(const std::string& name) const { return GetBool(StringToHash(name)); }
    bool GetBool(int hash) const;
    void SetTrigger(const std::string& name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(int hash);
    void ResetTrigger(const std::string& name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int hash);
    bool HasParameter(int hash) const;

    // ---- states ----
    // Jumps to `state` at `normalizedTime` (events from that time on fire).
    void Play(const std::string& state, float normalizedTime = 0) { Play(StringToHash(state), normalizedTime); }
    void Play(int stateHash, float normalizedTime = 0);
    // Cross-fades to `state` over `duration` seconds (0 = at once).
    void CrossFade(const std::string& state, float duration) { CrossFade(StringToHash(state), duration); }
    void CrossFade(int stateHash, float duration);
    AnimatorStateInfo GetCurrentAnimatorStateInfo() const;
    AnimatorStateInfo GetNextAnimatorStateInfo() const;  // empty name when not in transition
    bool IsInTransition() const { return next_.index >= 0; }

    // ---- root motion of the last step (world space) ----
    Vec3 deltaPosition() const { return deltaPosition_; }
    Quat deltaRotation() const { return deltaRotation_; }
    Vec3 velocity() const { return velocity_; }
    Vec3 rootPosition() const;  // the transform's position plus deltaPosition
    Quat rootRotation() const;  // the transform's rotation turned by deltaRotation
    void ApplyBuiltinRootMotion();

    // One animator step of `dt` seconds (the World's animator system calls it).
    void Advance(float dt);

    // Asks the memory system early for what a step of this animator reads
    // (see engine/core/prefetch.h): depth 0 what it points at (parameters,
    // receivers, object), depth 1 one level further (the transform and the
    // receivers). Call depth 1 a step after depth 0. Changes nothing.
    void Prefetch(int depth) const;

protected:
    void Awake() override;

private:
    struct Param {
        int hash;
        AnimatorParameterType type;
        float value;
    };
    struct Playing {
        int index = -1;      // state index; -1 = none
        double time = 0;     // seconds of clip time since the state began
        double cursor = 0;   // events at clip times >= cursor are still ahead
        bool muted = false;  // left by a cross-fade: its events no longer fire
    };

    Param* FindParam(int hash, AnimatorParameterType type, bool warn) const;
    float ParamValue(int hash) const;  // float parameter or 1 when hash is 0/unknown
    double StateRate(int index) const;
    void Reset();
    void Begin(Playing& p, int index, float normalizedTime);
    void FireEvents(Playing& p);
    void RootDelta(const Playing& p, double t0, double t1, Vec3* pos, Vec3* euler) const;
    bool CheckTransitions();
    bool ConditionsHold(const AnimatorTransition& t) const;
    void StartTransition(int to, float duration);
    void Unregister();

    std::shared_ptr<const AnimatorController> controller_;
    mutable std::vector<Param> params_;
    Playing current_;
    Playing next_;
    float fadeDuration_ = 0;
    float fadeElapsed_ = 0;
    uint64_t stateSerial_ = 0;  // bumped on every state change (events compare it)

    Vec3 deltaPosition_{0, 0, 0};
    Quat deltaRotation_{1, 0, 0, 0};
    Vec3 velocity_{0, 0, 0};

    std::shared_ptr<AnimWorldState> state_;

    // The object's root-motion receivers, found again only after objects or
    // components came or went (GameObject::ListChanges) instead of two
    // cross-casts of every component every step.
    struct MoveReceiver {
        size_t index;  // in the object's component list
        AnimatorMoveReceiver* receiver;
        Behaviour* behaviour;  // the same component; null when it is no behaviour
    };
    void SendRootMotion();
    std::vector<MoveReceiver> receivers_;
    uint64_t receiversAt_ = ~uint64_t{0};  // GameObject::ListChanges() when found
};

// Registers Animator with the TypeRegistry (idempotent).
void RegisterAnimTypes();

}  // namespace engine
