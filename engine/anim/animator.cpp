/*
 * Plays the states of a shared, read-only AnimatorController on each Animator, which keeps its own
 * parameter values. A per-World system calls Advance on the enabled ones: it moves clip time,
 * works out the root motion of the current state blended with the one fading in, fires clip
 * events, checks transitions and hands the motion to the object's receivers or its transform.
 * Event handlers may change the playing state midway, so each such change bumps stateSerial_, and
 * code that has called out compares it before going on.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

// Per-World list of animators, kept alive by the World's animator system
// (the map only holds weak references; see NavWorldState for the same idea).
struct AnimWorldState {
    std::vector<Animator*> animators;  // null = removed, compacted by the system

    // Returns the World's list, adding its system on first use. An entry whose state has expired
    // is replaced, so a new World at an old one's address gets its own list and system.
    static std::shared_ptr<AnimWorldState> For(World& world) {
        static std::map<World*, std::weak_ptr<AnimWorldState>> states;
        if (auto it = states.find(&world); it != states.end())
            if (auto s = it->second.lock()) return s;
        auto s = std::make_shared<AnimWorldState>();
        world.AddSystem(
            Stage::Animators,
            [s](float dt) {
                auto& list = s->animators;
                // The count is fixed before the walk: animators that register during it wait for
                // the next step. Indices, not iterators, because a push_back may move the storage.
                const size_t n = list.size();
                for (size_t i = 0; i < n; ++i) {
                    // A level deeper each step closer (see engine/core/prefetch.h).
                    if (i + 3 < n) PrefetchBytes(list[i + 3], sizeof(Animator));
                    if (i + 2 < n && list[i + 2]) list[i + 2]->Prefetch(0);
                    if (i + 1 < n && list[i + 1]) list[i + 1]->Prefetch(1);
                    if (list[i] && list[i]->isActiveAndEnabled()) list[i]->Advance(dt);
                }
                // Compacted only after the walk, so an animator that unregisters inside an event
                // handler leaves a null slot and shifts nobody's index.
                list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
            },
            "animators");
        states[&world] = s;
        return s;
    }
};

namespace {
constexpr int kMaxLoopsPerStep = 1000;  // a huge step fires at most this many loops of events
}

bool AnimatorStateInfo::IsName(const std::string& n) const { return Animator::StringToHash(n) == nameHash; }

// 32-bit FNV-1a. Bytes are taken as unsigned so that non-ASCII characters do not sign-extend into
// the upper bits of the hash.
int Animator::StringToHash(const std::string& name) {
    uint32_t h = 2166136261u;
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

Animator::Animator() { hooks = 0; }

// A copy shares the controller but starts in the default state with default parameter values. Its
// state_ is left empty, so it joins a World's list only through its own Awake.
Animator::Animator(const Animator& o)
    : Behaviour(o), speed(o.speed), applyRootMotion(o.applyRootMotion), controller_(o.controller_) {
    hooks = 0;
    Reset();
}

Animator::~Animator() { Unregister(); }

void Animator::Describe(TypeBuilder<Animator>& t) {
    // Takes null (no controller), an asset path or an inline object. On an error the controller
    // set before stays in place.
    t.Custom("controller",
             [](Animator& a, const Json& v, FieldContext& ctx) {
                 if (v.is_null()) {
                     a.SetController(nullptr);
                 } else if (v.is_string()) {
                     const std::string path = v.get<std::string>();
                     auto p = ctx.LoadAsset(path, std::type_index(typeid(AnimatorController)));
                     if (!p)
                         ctx.Error("no animator controller at '" + path + "'");
                     else
                         a.SetController(std::static_pointer_cast<const AnimatorController>(p));
                 } else if (v.is_object()) {
                     std::string error;
                     auto c = AnimatorController::FromJson(v, &error);
                     if (!c)
                         ctx.Error(error);
                     else
                         a.SetController(std::move(c));
                 } else {
                     ctx.Error("Animator \"controller\" must be a path or a controller object");
                 }
             })
        .Field("speed", &Animator::speed)
        .Field("applyRootMotion", &Animator::applyRootMotion);
}

void RegisterAnimTypes() { TypeRegistry::Get().Register<Animator>("Animator"); }

// The check on state_ keeps an animator from being listed twice, which would advance it twice per
// step.
void Animator::Awake() {
    if (!HasOwner() || !gameObject().world() || state_) return;
    state_ = AnimWorldState::For(*gameObject().world());
    state_->animators.push_back(this);
}

// Nulls the slot instead of erasing it because the system may be walking the list right now; it
// also runs from the destructor, so the list keeps no pointer to a dead animator.
void Animator::Unregister() {
    if (!state_) return;
    for (auto& a : state_->animators)
        if (a == this) a = nullptr;
    state_.reset();
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    Reset();
}

void Animator::Reset() {
    params_.clear();
    current_ = {};
    next_ = {};
    fadeDuration_ = fadeElapsed_ = 0;
    // Bumped before the early return, so that removing the controller also counts as a state
    // change for a step in progress.
    ++stateSerial_;
    if (!controller_) return;
    // Parameters start again from the controller's defaults; values set under the previous
    // controller are not carried over.
    for (const auto& p : controller_->parameters) params_.push_back({p.hash, p.type, p.defaultValue});
    if (!controller_->states.empty()) Begin(current_, controller_->defaultState, 0);
}

// ---- parameters ----

Animator::Param* Animator::FindParam(int hash, AnimatorParameterType type, bool warn) const {
    for (auto& p : params_)
        if (p.hash == hash) {
            // Bool and Trigger are interchangeable here, and so are Float and Int: SetBool works
            // on a Trigger, while GetFloat on a Bool warns and gets null. The first parameter with
            // the hash decides.
            const bool flag = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
            const bool pflag = p.type == AnimatorParameterType::Bool || p.type == AnimatorParameterType::Trigger;
            if (flag == pflag) return &p;
            if (warn) LogWarning("Animator: parameter of another type (hash ", hash, ")");
            return nullptr;
        }
    if (warn) LogWarning("Animator: no parameter with hash ", hash, HasOwner() ? " on " + gameObject().name() : "");
    return nullptr;
}

void Animator::SetFloat(int hash, float v) {
    if (Param* p = FindParam(hash, AnimatorParameterType::Float, true)) {
        if (!std::isfinite(v)) {
            LogWarning("Animator: ignored a non-finite parameter value");
            return;
        }
        // An Int parameter stores whole numbers even when set as a float: 2.5 becomes 3 and -2.5
        // becomes -3.
        p->value = p->type == AnimatorParameterType::Int ? std::round(v) : v;
    }
}
float Animator::GetFloat(int hash) const {
    const Param* p = FindParam(hash, AnimatorParameterType::Float, true);
    return p ? p->value : 0.0f;
}
// Integers are stored as floats, so they are exact only up to 16,777,216 in magnitude.
void Animator::SetInteger(int hash, int v) {
    if (Param* p = FindParam(hash, AnimatorParameterType::Int, true)) p->value = static_cast<float>(v);
}
int Animator::GetInteger(int hash) const {
    const Param* p = FindParam(hash, AnimatorParameterType::Int, true);
    return p ? static_cast<int>(std::lround(p->value)) : 0;
}
void Animator::SetBool(int hash, bool v) {
    if (Param* p = FindParam(hash, AnimatorParameterType::Bool, true)) p->value = v ? 1.0f : 0.0f;
}
bool Animator::GetBool(int hash) const {
    const Param* p = FindParam(hash, AnimatorParameterType::Bool, true);
    return p && p->value != 0;
}
void Animator::SetTrigger(int hash) { SetBool(hash, true); }
void Animator::ResetTrigger(int hash) { SetBool(hash, false); }
bool Animator::HasParameter(int hash) const {
    return std::any_of(params_.begin(), params_.end(), [hash](const Param& p) { return p.hash == hash; });
}

// The silent lookup used by playback. No hash or no such parameter gives 1, which is neutral as a
// speed or scale factor; a condition on a missing parameter reads 1 as well.
float Animator::ParamValue(int hash) const {
    if (hash == 0) return 1;
    for (const auto& p : params_)
        if (p.hash == hash) return p.value;
    return 1;
}

// ---- states ----

double Animator::StateRate(int index) const {
    const auto& st = controller_->states[index];
    return st.speed * (st.speedParameterHash ? ParamValue(st.speedParameterHash) : 1.0f);
}

// Negative or NaN start times become 0, but values above 1 count whole loops: 2.5 on a 2 s clip
// starts at 5 s. The cursor starts at the same time, so earlier events are skipped and one exactly
// at the start still fires.
void Animator::Begin(Playing& p, int index, float normalizedTime) {
    p.index = index;
    p.time = std::max(0.0f, normalizedTime) * static_cast<double>(controller_->states[index].clip.length);
    p.cursor = p.time;
    p.muted = false;
}

// Switches at once and drops any fade in progress. An unknown state leaves playback as it was.
void Animator::Play(int stateHash, float normalizedTime) {
    const int i = controller_ ? controller_->FindState(stateHash) : -1;
    if (i < 0) {
        LogWarning("Animator: Play of an unknown state (hash ", stateHash, ")");
        return;
    }
    Begin(current_, i, normalizedTime);
    next_ = {};
    ++stateSerial_;
}

void Animator::CrossFade(int stateHash, float duration) {
    const int i = controller_ ? controller_->FindState(stateHash) : -1;
    if (i < 0) {
        LogWarning("Animator: CrossFade to an unknown state (hash ", stateHash, ")");
        return;
    }
    // A non-finite duration turns into an immediate switch.
    StartTransition(i, std::isfinite(duration) ? duration : 0);
}

void Animator::StartTransition(int to, float duration) {
    ++stateSerial_;
    // Zero or negative durations never reach the fade, which Advance relies on when it divides by
    // fadeDuration_.
    if (duration <= 0) {
        Begin(current_, to, 0);
        next_ = {};
        return;
    }
    if (next_.index >= 0) current_ = next_;  // a fade interrupted by another: its target is left now
    // The state being left goes on moving the root but fires no more events. If a fade from A to B
    // is interrupted by C, B becomes the muted current state and A's share of the motion ends at
    // once.
    current_.muted = true;
    Begin(next_, to, 0);
    fadeDuration_ = duration;
    fadeElapsed_ = 0;
}

// During a fade this is the state being left. normalizedTime includes finished loops, so 5 s into
// a 2 s clip gives 2.5; the clip length must be above zero.
AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo() const {
    AnimatorStateInfo info;
    if (!controller_ || current_.index < 0) return info;
    const auto& st = controller_->states[current_.index];
    info.name = st.name;
    info.nameHash = st.hash;
    info.length = st.clip.length;
    info.loop = st.clip.loop;
    info.normalizedTime = static_cast<float>(current_.time / st.clip.length);
    return info;
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo() const {
    AnimatorStateInfo info;
    if (!controller_ || next_.index < 0) return info;
    const auto& st = controller_->states[next_.index];
    info.name = st.name;
    info.nameHash = st.hash;
    info.length = st.clip.length;
    info.loop = st.clip.loop;
    info.normalizedTime = static_cast<float>(next_.time / st.clip.length);
    return info;
}

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    using M = AnimatorCondition::Mode;
    // All conditions must hold; a transition without any passes this loop and depends on its exit
    // time alone.
    for (const auto& c : t.conditions) {
        const float v = ParamValue(c.hash);
        bool ok = false;
        switch (c.mode) {
            case M::If:
                ok = v != 0;
                break;
            case M::IfNot:
                ok = v == 0;
                break;
            case M::Greater:
                ok = v > c.threshold;
                break;
            case M::Less:
                ok = v < c.threshold;
                break;
            case M::Equals:
                // Both sides are rounded first, so a Float parameter at 2.4 equals a threshold of
                // 2.
                ok = std::lround(v) == std::lround(c.threshold);
                break;
            case M::NotEqual:
                ok = std::lround(v) != std::lround(c.threshold);
                break;
        }
        if (!ok) return false;
    }
    if (t.hasExitTime) {
        const auto& clip = controller_->states[current_.index].clip;
        const double nt = current_.time / clip.length;
        // On a looping clip an exit time below 1 is tested within each loop: with 0.75, a time of
        // 2.8 loops passes and 3.1 does not. Otherwise the total counts, so an exit time of 2
        // waits for two full loops. One-shot clips also run past 1, as their time is not clamped.
        if (clip.loop && t.exitTime < 1) {
            if (nt - std::floor(nt) < t.exitTime) return false;
        } else if (nt < t.exitTime) {
            return false;
        }
    }
    return true;
}

// Pass 0 tries transitions from any state (from == -1), pass 1 those of the current state. Within
// a pass the controller's order decides, and at most one transition starts per call.
bool Animator::CheckTransitions() {
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& t : controller_->transitions) {
            if (pass == 0 ? t.from != -1 : t.from != current_.index) continue;
            if (t.from == -1 && t.to == current_.index) continue;  // Any never re-enters the playing state
            if (!ConditionsHold(t)) continue;
            // Only the triggers named by the transition taken are used up; other triggers stay set
            // for later steps, and Bools keep their values.
            for (const auto& c : t.conditions)
                for (auto& p : params_)
                    if (p.hash == c.hash && p.type == AnimatorParameterType::Trigger) p.value = 0;
            StartTransition(t.to, t.duration);
            return true;
        }
    }
    return false;
}

// ---- events ----

void Animator::FireEvents(Playing& p) {
    const auto& clip = controller_->states[p.index].clip;
    const double len = clip.length;
    // Events fire in the half-open range from lo to hi, so one on the border between two steps
    // fires once, in the later step. On a 2 s loop going from 1.9 to 2.3, an event at 0.1 is
    // skipped for k = 0 and fires for k = 1 at 2.1.
    const double lo = p.cursor;
    double hi = p.time;
    // Since the cursor then stays at len + 1, later steps find hi <= lo and the end event does not
    // repeat.
    if (!clip.loop && hi >= len) hi = len + 1;  // the end of a one-shot clip is inclusive
    const uint64_t serial = stateSerial_;
    // Moved before any handler runs: p refers to current_ or next_, which a handler may replace,
    // and a later write would land on the new state.
    p.cursor = hi;
    if (clip.events.empty() || hi <= lo) return;
    const double kFirst = clip.loop ? std::floor(lo / len) : 0;
    // Loops beyond the cap are dropped, not postponed, because the cursor already stands at hi.
    const double kLast = clip.loop ? std::min(std::floor(hi / len), kFirst + kMaxLoopsPerStep) : 0;
    for (double k = kFirst; k <= kLast; ++k) {
        for (const auto& ev : clip.events) {
            const double t = k * len + ev.time;
            if (t < lo || t >= hi) continue;
            // Hold the components while calling: a handler may add or destroy some.
            const auto components = gameObject().components();
            int called = 0;
            for (const auto& c : components)
                if (TypeRegistry::Get().Invoke(*c, ev.functionName, ev.argument)) ++called;
            if (called == 0)
                LogWarning("Animator: event '", ev.functionName, "' of clip '", clip.name, "' on ", gameObject().name(),
                           " has no receiver");
            // After a handler changes state or disables the animator, the remaining events belong
            // to playback that has ended.
            if (serial != stateSerial_ || !isActiveAndEnabled()) return;
        }
    }
}

// ---- root motion ----

namespace {

// Needs at least one key, with times in ascending order. Times outside the keys hold the first or
// last value.
void SampleCurve(const std::vector<AnimatorRootMotion::Key>& keys, double t, Vec3* pos, float* yaw) {
    if (t <= keys.front().time) {
        *pos = keys.front().position;
        *yaw = keys.front().yaw;
        return;
    }
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const auto& a = keys[i - 1];
            const auto& b = keys[i];
            // No division by zero, even with two keys at one time: the earlier tests leave t above
            // a.time and not above b.time.
            const float u = static_cast<float>((t - a.time) / (b.time - a.time));
            *pos = glm::mix(a.position, b.position, u);
            *yaw = a.yaw + (b.yaw - a.yaw) * u;
            return;
        }
    }
    *pos = keys.back().position;
    *yaw = keys.back().yaw;
}

void CurveOffset(const AnimatorClip& clip, double t, Vec3* pos, float* yaw) {
    const auto& keys = clip.rootMotion.curve;
    const double len = clip.length;
    if (!clip.loop) {
        SampleCurve(keys, std::clamp(t, 0.0, len), pos, yaw);
        return;
    }
    // A loop adds the curve's end offset once per finished cycle. With a 2 s clip ending at z = 3,
    // t = 5 gives 6 plus the sample at 1 s. floor also makes negative times work.
    const double cycles = std::floor(t / len);
    Vec3 endPos, p;
    float endYaw, y;
    SampleCurve(keys, len, &endPos, &endYaw);
    SampleCurve(keys, t - cycles * len, &p, &y);
    *pos = p + endPos * static_cast<float>(cycles);
    *yaw = y + endYaw * static_cast<float>(cycles);
}

}  // namespace

// The motion between two clip times, in the object's local space. A curve, if present, replaces
// the constant velocities; taking the difference of two running offsets keeps the motion whole
// across a loop's end.
void Animator::RootDelta(const Playing& p, double t0, double t1, Vec3* pos, Vec3* euler) const {
    *pos = Vec3{0};
    *euler = Vec3{0};
    const auto& clip = controller_->states[p.index].clip;
    const auto& rm = clip.rootMotion;
    if (rm.Empty()) return;
    const float scale = rm.scaleParameterHash ? ParamValue(rm.scaleParameterHash) : 1.0f;
    if (rm.curve.empty()) {
        // A one-shot clip stops moving the root at its end: a step from 1.9 to 2.3 on a 2 s clip
        // counts 0.1 s.
        auto clampT = [&](double t) { return clip.loop ? t : std::clamp(t, 0.0, static_cast<double>(clip.length)); };
        const float dtc = static_cast<float>(clampT(t1) - clampT(t0));
        *pos = rm.velocity * (dtc * scale);
        *euler = rm.angularVelocity * (dtc * scale);
        return;
    }
    Vec3 a, b;
    float ya, yb;
    CurveOffset(clip, t0, &a, &ya);
    CurveOffset(clip, t1, &b, &yb);
    *pos = (b - a) * scale;
    *euler = Vec3{0, (yb - ya) * scale, 0};
}

// Where this step's motion would put the object. It holds only until the transform has taken the
// delta; after that the delta would count twice.
Vec3 Animator::rootPosition() const { return transform().position() + deltaPosition_; }

Quat Animator::rootRotation() const { return transform().rotation() * deltaRotation_; }

void Animator::ApplyBuiltinRootMotion() {
    Transform& tr = transform();
    tr.SetPosition(tr.position() + deltaPosition_);
    // Multiplying on the right turns about the object's own axes; normalizing stops rounding
    // errors from building up over many steps.
    tr.SetRotation(glm::normalize(tr.rotation() * deltaRotation_));
}

// Depth 0 reads only the Animator itself; depth 1 follows the owner and receiver pointers that
// depth 0 asked for. The order in the system's loop matters, or these reads would stall on memory
// themselves.
void Animator::Prefetch(int depth) const {
    if (depth == 0) {
        PrefetchBytes(params_.data(), params_.size() * sizeof(Param));
        PrefetchBytes(receivers_.data(), receivers_.size() * sizeof(MoveReceiver));
        PrefetchBytes(owner_, sizeof(GameObject));
    } else {
        if (owner_) PrefetchBytes(&owner_->transform(), sizeof(Transform));
        for (const MoveReceiver& m : receivers_) PrefetchBytes(m.receiver, 2 * kCacheLine);
    }
}

void Animator::Advance(float dt) {
    // Cleared on every call, so a paused animator reports no motion; its receivers are still
    // called below.
    deltaPosition_ = Vec3{0};
    deltaRotation_ = Quat{1, 0, 0, 0};
    velocity_ = Vec3{0};
    // A zero, negative or non-finite speed pauses playback.
    const float rate = std::isfinite(speed) && speed > 0 ? speed : 0.0f;
    if (controller_ && current_.index >= 0 && rate > 0 && dt > 0) {
        const double sdt = static_cast<double>(dt) * rate;
        Vec3 pos, euler;
        const double c0 = current_.time;
        current_.time += sdt * StateRate(current_.index);
        RootDelta(current_, c0, current_.time, &pos, &euler);
        if (next_.index >= 0) {
            const double n0 = next_.time;
            next_.time += sdt * StateRate(next_.index);
            Vec3 npos, neuler;
            RootDelta(next_, n0, next_.time, &npos, &neuler);
            // The fade follows the animator's speed but not the states' own rates: at speed 2, a
            // 0.5 s fade lasts 0.25 s.
            fadeElapsed_ += static_cast<float>(sdt);
            const float w = std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f);
            pos = glm::mix(pos, npos, w);
            euler = glm::mix(euler, neuler, w);
        }
        const Quat rot = transform().rotation();
        // Local motion is turned by the rotation from before this step's own turn.
        deltaPosition_ = rot * pos;
        // Most clips carry no yaw curve: the identity is what Euler gives for 0.
        if (euler != Vec3{0}) deltaRotation_ = Euler(euler);
        velocity_ = deltaPosition_ / dt;

        // Either call below may run a handler that starts another state; then next_ is no longer
        // the state this step advanced, and the rest of the fade work is skipped.
        const uint64_t serial = stateSerial_;
        if (!current_.muted) FireEvents(current_);
        if (serial == stateSerial_ && next_.index >= 0) FireEvents(next_);
        if (serial == stateSerial_ && next_.index >= 0 && fadeElapsed_ >= fadeDuration_) {
            // Copies time and cursor along, so the new current state carries on without repeating
            // events.
            current_ = next_;
            next_ = {};
            ++stateSerial_;
        }
        // Not tried during a fade, so triggers set meanwhile wait for its end. A transition
        // started here moves the root from the next step on, as this step's deltas are already
        // computed.
        if (controller_ && next_.index < 0 && current_.index >= 0) CheckTransitions();
        if (!isActiveAndEnabled()) return;
    }

    SendRootMotion();
}

void Animator::SendRootMotion() {
    // Root motion goes to the object's receivers, or to the transform.
    const auto& components = gameObject().components();
    // Rebuilds the cached receivers only when the change count has moved, which saves a
    // dynamic_cast per component on ordinary steps. The count is not tied to one object, so
    // changes elsewhere can also cause a rebuild.
    if (receiversAt_ != GameObject::ListChanges()) {
        receiversAt_ = GameObject::ListChanges();
        receivers_.clear();
        for (size_t i = 0; i < components.size(); ++i)
            if (auto* r = dynamic_cast<AnimatorMoveReceiver*>(components[i].get()))
                receivers_.push_back({i, r, dynamic_cast<Behaviour*>(components[i].get())});
    }
    bool handled = false;
    // Components only leave at the end of the frame; they join at the end
    // of the list. So when a receiver adds some, the walk goes on over the
    // live list from the next index, as it stands then.
    size_t next = components.size();
    for (size_t k = 0; k < receivers_.size(); ++k) {
        const MoveReceiver m = receivers_[k];  // a copy: the call may refill the list
        // Set even for a disabled receiver: its presence alone keeps the built-in motion from
        // being applied.
        handled = true;
        if (!m.behaviour || m.behaviour->isActiveAndEnabled()) m.receiver->OnAnimatorMove();
        // With receivers at 2 and 5, if the one at 2 adds another at 6, the loop below resumes at
        // 3 and reaches both 5 and 6, with no receiver called twice.
        if (receiversAt_ != GameObject::ListChanges()) {
            next = m.index + 1;
            break;
        }
    }
    // Indexing the live list (not a copy): a receiver that adds components
    // may grow it while we walk it.
    for (size_t i = next; i < components.size(); ++i) {
        Component* c = components[i].get();
        auto* r = dynamic_cast<AnimatorMoveReceiver*>(c);
        if (!r) continue;
        handled = true;
        auto* b = dynamic_cast<Behaviour*>(c);
        if (!b || b->isActiveAndEnabled()) r->OnAnimatorMove();
    }
    if (!handled && applyRootMotion && (deltaPosition_ != Vec3{0} || deltaRotation_ != Quat{1, 0, 0, 0}))
        ApplyBuiltinRootMotion();
}

}  // namespace engine
