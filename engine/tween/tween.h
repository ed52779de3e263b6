// Tweens: values that move from a start to an end over time.
//
// A Tween is created through a TweenManager (manager.h) or the shortcuts
// (shortcuts.h) and returned as a std::shared_ptr<Tween> for chaining:
//
//     DOMove(camera, pos, 1.0f)->SetEase(Ease::OutBack).OnComplete([this] { Arrive(); });
//
// Timeline of one tween: the delay (SetDelay, once), then `loops` cycles of
// `duration` seconds. The start value is read when the delay has run out (the
// first update past it), not at creation, so a delayed tween starts from
// wherever its target is by then. Callbacks, in the order they can fire during
// one update: OnStart (once, first update past the delay), OnUpdate (every
// update that moved the value, after it was applied), OnStepComplete (each
// finished cycle), OnComplete (once, after the end value was applied), OnKill
// (when killed, and after OnComplete when a finished tween is auto-killed).
//
// Target: an optional liveness token (any shared_ptr of a GameObject or a
// Component converts to it) and an id (the target's address) for
// TweenManager::Kill(target). A tween whose target has been destroyed (or is
// marked for destruction) stops at its next update, or at a Kill, Complete or
// Restart through a handle, without any callback (not even OnKill): callbacks
// usually reach the target.
//
// A tween belongs to its manager until it is killed; handles held by callers
// stay valid (IsActive() turns false) but their callbacks and value accessors
// are released at the manager's next update.
//
// Defaults: ease OutQuad (kDefaultEase), no delay, one loop, scaled time,
// absolute end value, auto-kill on completion.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/tween/ease.h"

namespace engine {

class Sequence;
class TweenManager;

enum class LoopType : uint8_t {
    Restart,  // each cycle runs start -> end
    Yoyo,     // odd cycles run end -> start
};

// What a tween animates, for liveness and kill by target.
struct TweenTarget {
    bool guarded = false;             // the token is checked (first: every update reads it)
    std::weak_ptr<const void> token;  // expired = gone
    const void* id = nullptr;         // address used by Kill(target)
    // Components and objects are also treated as gone once marked for destruction.
    const void* probe = nullptr;
    bool (*destroyed)(const void* probe) = nullptr;

    TweenTarget() = default;
    // A target known by address only (no liveness check): for plain values
    // owned by something that outlives the tween.
    static TweenTarget Id(const void* id);
    // A target kept alive by a shared_ptr (any type).
    template <class T>
    static TweenTarget Shared(const std::shared_ptr<T>& p) {
        TweenTarget t;
        t.token = p;
        t.id = static_cast<const void*>(p.get());
        t.guarded = p != nullptr;
        return t;
    }
    // A component or a game object of a World; the id is the address passed
    // (so Kill(&image) finds tweens created with Of(image)). An object not
    // owned by a shared_ptr gets an id only.
    template <class T>
    static TweenTarget Of(const T& obj);

    bool Alive() const {
        if (!guarded) return true;
        if (token.expired()) return false;
        return !(destroyed && destroyed(probe));
    }
};

class Tween : public std::enable_shared_from_this<Tween> {
public:
    using Callback = std::function<void()>;

    explicit Tween(float duration);
    virtual ~Tween();
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // ---- settings (take effect before the tween starts) ----
    Tween& SetEase(Ease ease, float overshoot = kBackOvershoot);
    Tween& SetDelay(float seconds);
    // loops: number of cycles, -1 = endless (0 reads as 1).
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // true: advances by the unscaled frame time (runs while the game is paused).
    Tween& SetUpdate(bool unscaled);
    // The end value is an offset from the start value read at start.
    Tween& SetRelative(bool relative = true);
    // Runs from the end value to the current one; the target jumps to the
    // "from" value at once. relative: the from value is current + end.
    virtual Tween& From(bool relative = false);
    Tween& SetTarget(TweenTarget target);
    // false: a finished tween stays (complete, not playing) and can Restart.
    Tween& SetAutoKill(bool autoKill);

    Tween& OnStart(Callback cb);
    Tween& OnUpdate(Callback cb);
    Tween& OnStepComplete(Callback cb);
    Tween& OnComplete(Callback cb);
    Tween& OnKill(Callback cb);

    // ---- control (on a tween inside a sequence these act on the outermost sequence) ----
    // Stops for good. complete: jump to the end value and fire OnComplete first.
    void Kill(bool complete = false);
    // Jumps to the end value (an endless tween: the end of its current cycle)
    // with OnUpdate and OnComplete.
    void Complete();
    void Pause();
    void Play();
    // Back to the beginning (delay included) and playing; values go back to
    // the start values read at the first start.
    void Restart();

    bool IsActive() const;    // not killed
    bool IsPlaying() const;   // active, not paused, not complete
    bool IsComplete() const;  // finished (only observable with SetAutoKill(false))
    bool IsNested() const { return parent_ != nullptr; }
    bool HasStarted() const { return started_; }

    float Duration() const { return duration_; }  // one cycle, seconds
    float Delay() const { return delay_; }
    int Loops() const { return loops_; }
    // Delay plus all cycles (an endless tween counts one cycle).
    double FullDuration() const;
    double Elapsed() const { return position_; }  // on this tween's own timeline, delay included
    int CompletedLoops() const { return loopsDone_; }
    Ease ease() const { return ease_; }
    bool unscaled() const { return unscaled_; }
    const TweenTarget& target() const { return target_; }

    // The handle of this tween, for chains that end in a setter:
    //     seq->Append(DOMoveY(t, 0, 0.3f)->SetEase(Ease::InBounce).Ptr());
    std::shared_ptr<Tween> Ptr() { return shared_from_this(); }

    // True when this tween, or one nested in it, animates `id`.
    virtual bool HasTarget(const void* id) const;

protected:
    // Reads start values (after the delay). Called once.
    virtual void Startup() {}
    // Shows the state at cycle fraction t in [0, 1] (yoyo already folded in).
    // silent: rewinding; no callbacks.
    virtual void Apply(float t, bool silent) = 0;
    // A cycle ended (sequences finish the cycle's remaining items here).
    virtual void EndLoop(int loopIndex, bool silent);
    // Back to the start values, silently.
    virtual void Rewind();
    virtual bool TargetsAlive() const { return target_.Alive(); }
    // Drops callbacks and accessors (breaks reference cycles through captures).
    virtual void ReleaseClosures();

    float EaseAt(float t) const { return Evaluate(ease_, t, overshoot_); }
    // Still running (the outermost sequence too): callbacks may have stopped it.
    bool Running() const;
    bool relative() const { return relative_; }
    LoopType loopType() const { return loopType_; }

    float duration_ = 0;
    bool isFrom_ = false;  // From() already set the start and end values

private:
    friend class TweenManager;
    friend class Sequence;
    enum class State : uint8_t { Running, Completed, Killed };
    // Frame times are floats summed in doubles: a tween of 0.3 s stepped 18 times
    // by 1/60 s must end on the 18th step, not one frame later.
    static constexpr double kTimeEps = 1e-5;

    Tween* Root();
    const Tween* Root() const;
    void Advance(double dt);             // a manager update
    void Goto(double pos, bool silent);  // to a point of the own timeline
    // Where `pos` of the own timeline falls: the cycle and the fraction into
    // it; true when that is the end (loops cycles run; frac stays as passed).
    bool CyclePoint(double pos, int loops, int* loop, double* frac) const;
    // The point Apply shows in cycle `loop` (odd yoyo cycles run backward).
    float CycleFraction(int loop, double frac) const {
        const bool backward = loopType_ == LoopType::Yoyo && (loop % 2) == 1;
        return static_cast<float>(backward ? 1.0 - frac : frac);
    }
    void Finish();
    void MarkKilled() {
        state_ = State::Killed;
        ++listChanges_;
    }
    void KillSilently() { MarkKilled(); }
    // The callbacks live apart, made when the first is set: most tweens have
    // none, and an update then reads only the few fields below and the value
    // tween's own. callbacks_ says which are set.
    struct Callbacks {
        Callback onStart, onUpdate, onStepComplete, onComplete, onKill;
    };
    enum CallbackBit : uint8_t { kOnStart = 1, kOnUpdate = 2, kOnStepComplete = 4, kOnComplete = 8, kOnKill = 16 };
    bool Has(CallbackBit bit) const { return (callbacks_ & bit) != 0; }
    void SetCallback(Callback Callbacks::*slot, Callback cb, CallbackBit bit);

    // Bumped whenever a tween is killed or moved into a sequence: a manager
    // whose tweens saw neither since its last sweep has nothing to sweep.
    static inline uint64_t listChanges_ = 0;

    // What every update reads first, together (and next to duration_).
    double position_ = 0;
    Sequence* parent_ = nullptr;
    float delay_ = 0;
    float overshoot_ = kBackOvershoot;
    int loops_ = 1;
    int loopsDone_ = 0;
    Ease ease_ = kDefaultEase;
    LoopType loopType_ = LoopType::Restart;
    State state_ = State::Running;
    uint8_t callbacks_ = 0;  // CallbackBit set
    bool unscaled_ = false;
    bool relative_ = false;
    bool autoKill_ = true;
    bool paused_ = false;
    bool started_ = false;
    bool completeFired_ = false;  // nested: OnComplete ran in this pass of the parent

    TweenTarget target_;
    std::unique_ptr<Callbacks> cb_;
};

using TweenPtr = std::shared_ptr<Tween>;

// Inline: the manager's loop runs it for every tween every frame.
inline bool Tween::CyclePoint(double pos, int loops, int* loop, double* frac) const {
    const double local = std::max(0.0, pos - delay_);
    if (duration_ <= 0) {
        *loop = loops > 0 ? loops - 1 : 0;
        return true;
    }
    if (loops > 0 && local >= static_cast<double>(duration_) * loops - kTimeEps) {
        *loop = loops - 1;
        return true;
    }
    // In [0, 1e9]: local is never negative (nor NaN) and duration_ is
    // positive, so truncation is the floor.
    const double cycles = std::min(local / duration_, 1e9);
    *loop = static_cast<int>(cycles);
    *frac = cycles - *loop;
    return false;
}

inline void Tween::Advance(double dt) {
    if (!TargetsAlive()) {
        KillSilently();
        return;
    }
    position_ += dt;
    // Most updates: a started top-level tween without callbacks, still in the
    // cycle it was in. Goto would only show the new point.
    if (started_ && callbacks_ == 0 && !parent_) {
        int loop = 0;
        double frac = 1.0;
        if (!CyclePoint(position_, loops_, &loop, &frac) && loop == loopsDone_) {
            Apply(CycleFraction(loop, frac), false);
            return;
        }
    }
    Goto(position_, false);
}

// ---- interpolation of the value types ----

template <class T>
inline T TweenLerp(const T& a, const T& b, float e) {
    if (e == 1.0f) return b;  // exact end value
    return a + (b - a) * e;
}
template <>
inline int TweenLerp<int>(const int& a, const int& b, float e) {
    if (e == 1.0f) return b;
    return static_cast<int>(std::lround(static_cast<double>(a) + (static_cast<double>(b) - a) * e));
}
template <>
inline Quat TweenLerp<Quat>(const Quat& a, const Quat& b, float e) {
    if (e == 1.0f) return b;
    if (e == 0.0f) return a;
    return glm::normalize(glm::slerp(a, b, e));  // shortest arc
}
template <>
inline Color TweenLerp<Color>(const Color& a, const Color& b, float e) {
    if (e == 1.0f) return b;
    return {a.r + (b.r - a.r) * e, a.g + (b.g - a.g) * e, a.b + (b.b - a.b) * e, a.a + (b.a - a.a) * e};
}

template <class T>
inline T TweenOffset(const T& base, const T& offset) {
    return base + offset;
}
template <>
inline Quat TweenOffset<Quat>(const Quat& base, const Quat& offset) {
    return offset * base;  // relative rotation applied after the start
}
template <>
inline Color TweenOffset<Color>(const Color& a, const Color& b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}

// A value read through a getter and written through a setter.
// Types: float, int (rounded to nearest), Vec2, Vec3, Vec4, Quat (slerp), Color.
template <class T>
class ValueTween : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;
    // Turns (start, requested end) into the end used, at start (e.g. the
    // shortest way round for Euler angles, a look-at rotation).
    using EndResolver = std::function<T(const T& start, const T& end)>;

    ValueTween(Getter get, Setter set, const T& end, float duration)
        : Tween(duration), end_(end), start_(end), set_(std::move(set)), get_(std::move(get)) {}

    Tween& From(bool relative = false) override;
    ValueTween& SetEndResolver(EndResolver r) {
        resolve_ = std::move(r);
        return *this;
    }
    const T& startValue() const { return start_; }
    const T& endValue() const { return end_; }

protected:
    void Startup() override;
    void Apply(float t, bool silent) override;
    void ReleaseClosures() override;

private:
    // The values and the setter first: an update reads nothing else here.
    T end_;
    T start_;
    Setter set_;
    Getter get_;
    EndResolver resolve_;
};

template <class T>
Tween& ValueTween<T>::From(bool relative) {
    if (HasStarted() || isFrom_ || !get_) return *this;
    const T current = get_();
    start_ = relative ? TweenOffset(current, end_) : end_;
    end_ = current;
    isFrom_ = true;
    set_(start_);
    return *this;
}

template <class T>
void ValueTween<T>::Startup() {
    if (isFrom_ || !get_) return;
    start_ = get_();
    if (relative())
        end_ = TweenOffset(start_, end_);
    else if (resolve_)
        end_ = resolve_(start_, end_);
}

template <class T>
void ValueTween<T>::Apply(float t, bool) {
    if (set_) set_(TweenLerp(start_, end_, EaseAt(t)));
}

template <class T>
void ValueTween<T>::ReleaseClosures() {
    Tween::ReleaseClosures();
    get_ = nullptr;
    set_ = nullptr;
    resolve_ = nullptr;
}

extern template class ValueTween<float>;
extern template class ValueTween<int>;
extern template class ValueTween<Vec2>;
extern template class ValueTween<Vec3>;
extern template class ValueTween<Vec4>;
extern template class ValueTween<Quat>;
extern template class ValueTween<Color>;

template <class T>
TweenTarget TweenTarget::Of(const T& obj) {
    TweenTarget t;
    t.id = static_cast<const void*>(&obj);
    if constexpr (std::is_base_of_v<Component, T>) {
        const Component& c = obj;
        t.token = c.weak_from_this();
        t.probe = &c;
        t.destroyed = [](const void* p) {
            auto* comp = static_cast<const Component*>(p);
            return comp->IsDestroyed() || (comp->HasOwner() && comp->gameObject().IsDestroyed());
        };
    } else if constexpr (std::is_base_of_v<GameObject, T>) {
        const GameObject& g = obj;
        t.token = g.weak_from_this();
        t.probe = &g;
        t.destroyed = [](const void* p) { return static_cast<const GameObject*>(p)->IsDestroyed(); };
    } else {
        static_assert(std::is_base_of_v<Component, T> || std::is_base_of_v<GameObject, T>,
                      "TweenTarget::Of takes a Component or a GameObject; use Shared() or Id() otherwise");
    }
    t.guarded = !t.token.expired();
    return t;
}

}  // namespace engine
