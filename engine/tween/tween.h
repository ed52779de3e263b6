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
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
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
    bool guarded = false;             // the token is checked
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
    bool HasStarted() const { return f_.started; }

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
    // This tween's target, and for a tween that holds others (a sequence)
    // theirs too, through NestedAlive. Not virtual: the manager asks it of
    // every tween every frame, and most have neither to check.
    bool TargetsAlive() const {
        if (std::bit_cast<uint16_t>(checks_) == 0) return true;
        return (!checks_.guarded || target_.Alive()) && (!checks_.nested || NestedAlive());
    }
    virtual bool NestedAlive() const { return true; }
    // Drops callbacks and accessors (breaks reference cycles through captures).
    virtual void ReleaseClosures();

    float EaseAt(float t) const { return Evaluate(ease_, t, overshoot_); }
    // Ease at t in [0, 1], where the default ease needs no clamping.
    float EaseInside(float t) const {
        return ease_ == Ease::OutQuad ? detail::OutQuad(t) : Evaluate(ease_, t, overshoot_);
    }
    // Still running (the outermost sequence too): callbacks may have stopped it.
    bool Running() const;
    bool relative() const { return relative_; }
    LoopType loopType() const { return loopType_; }

    // What a manager update can show without the virtual Apply: a value
    // tween of that type (ValueTween<T>, whose Apply is final), or Other.
    enum class Shown : uint8_t { Other, Float, Int, Vec2, Vec3, Vec4, Quat, Color };

    float duration_ = 0;
    bool isFrom_ = false;  // From() already set the start and end values
    Shown shown_ = Shown::Other;

private:
    friend class TweenManager;
    friend class Sequence;
    enum class State : uint8_t { Running, Completed, Killed };
    // Frame times are floats summed in doubles: a tween of 0.3 s stepped 18 times
    // by 1/60 s must end on the 18th step, not one frame later.
    static constexpr double kTimeEps = 1e-5;

    Tween* Root();
    const Tween* Root() const;
    // A manager update: advances a running, unpaused top-level tween by the
    // frame's scaled or unscaled seconds.
    // dt: the frame's scaled and unscaled seconds. kTimePasses: both are
    // positive (most frames), so none is skipped.
    template <bool kTimePasses>
    void Step(const double (&dt)[2]);
    // Running, not paused, started, no callbacks, in no sequence: an update
    // that stays in the current cycle only has to show the new point.
    bool Plain() const {
        constexpr uint64_t kPlain = std::bit_cast<uint64_t>(Flags{State::Running, false, true, 0, false, {}});
        return std::bit_cast<uint64_t>(f_) == kPlain;
    }
    void Goto(double pos, bool silent);  // to a point of the own timeline
    // Apply(t, false) of a manager update, called directly for value tweens.
    void Show(float t);
    // Where `pos` of the own timeline falls: the cycle and the fraction into
    // it; true when that is the end (loops cycles run; frac stays as passed).
    bool CyclePoint(double pos, int loops, int* loop, double* frac) const;
    // The point Apply shows in cycle `loop` (odd yoyo cycles run backward).
    float CycleFraction(int loop, double frac) const {
        const bool backward = loopType_ == LoopType::Yoyo && (loop & 1) != 0;  // loop >= 0
        return static_cast<float>(backward ? 1.0 - frac : frac);
    }
    void Finish();
    void MarkKilled() {
        f_.state = State::Killed;
        ++listChanges_;
    }
    void KillSilently() { MarkKilled(); }
    // The callbacks live apart, made when the first is set: most tweens have
    // none, and an update then reads only the few fields below and the value
    // tween's own. f_.callbacks says which are set.
    struct Callbacks {
        Callback onStart, onUpdate, onStepComplete, onComplete, onKill;
    };
    enum CallbackBit : uint8_t { kOnStart = 1, kOnUpdate = 2, kOnStepComplete = 4, kOnComplete = 8, kOnKill = 16 };
    bool Has(CallbackBit bit) const { return (f_.callbacks & bit) != 0; }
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
    // The flags that decide whether an update may take the short way, in
    // one word (see Plain).
    struct Flags {
        State state = State::Running;
        bool paused = false;
        bool started = false;
        uint8_t callbacks = 0;     // CallbackBit set
        bool inSequence = false;   // parent_ is set
        uint8_t unused[3] = {};
    };
    static_assert(sizeof(Flags) == sizeof(uint64_t));
    Flags f_;
    bool unscaled_ = false;
    bool relative_ = false;
    bool autoKill_ = true;
    bool completeFired_ = false;  // nested: OnComplete ran in this pass of the parent
    // What TargetsAlive has to look at, both tested at once.
    struct Checks {
        bool guarded = false;  // target_.guarded
        bool nested = false;   // holds other tweens (a sequence)
    };
    static_assert(sizeof(Checks) == sizeof(uint16_t));
    Checks checks_;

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

// The setter of a value tween: any callable taking a const T&, like a
// std::function<void(const T&)>, but called through one function pointer
// (Invoke: an empty one does nothing, without a test) and kept in place when it
// is small: a lambda capturing a few pointers, or a std::function. Empty
// when made from nothing, a null pointer or an empty std::function; calling
// an empty one throws std::bad_function_call, as std::function does.
template <class T>
class TweenSetter {
public:
    TweenSetter() noexcept = default;
    TweenSetter(std::nullptr_t) noexcept {}
    template <class F, std::enable_if_t<!std::is_same_v<std::decay_t<F>, TweenSetter> &&
                                            std::is_invocable_v<std::decay_t<F>&, const T&>,
                                        int> = 0>
    TweenSetter(F&& f) {  // NOLINT: converts like std::function
        using D = std::decay_t<F>;
        if constexpr (std::is_pointer_v<D> || IsFunction<D>::value)
            if (!f) return;
        if constexpr (kInPlace<D>) {
            ::new (static_cast<void*>(buf_)) D(std::forward<F>(f));
            call_ = [](void* b, const T& v) { std::invoke(*std::launder(static_cast<D*>(b)), v); };
            if constexpr (!std::is_trivially_copyable_v<D>) manage_ = &ManageInPlace<D>;
        } else {
            D* heap = new D(std::forward<F>(f));
            std::memcpy(buf_, &heap, sizeof heap);
            call_ = [](void* b, const T& v) { std::invoke(**static_cast<D**>(b), v); };
            manage_ = &ManageOnHeap<D>;
        }
    }
    TweenSetter(TweenSetter&& o) noexcept { Take(o); }
    TweenSetter& operator=(TweenSetter&& o) noexcept {
        if (this != &o) {
            Reset();
            Take(o);
        }
        return *this;
    }
    TweenSetter& operator=(std::nullptr_t) noexcept {
        Reset();
        return *this;
    }
    TweenSetter(const TweenSetter&) = delete;
    TweenSetter& operator=(const TweenSetter&) = delete;
    ~TweenSetter() { Reset(); }

    explicit operator bool() const noexcept { return call_ != &Nothing; }
    void operator()(const T& v) const {
        if (call_ == &Nothing) throw std::bad_function_call();
        call_(buf_, v);
    }
    // Calls it if set.
    void Invoke(const T& v) const { call_(buf_, v); }

private:
    template <class D>
    struct IsFunction : std::false_type {};
    template <class Sig>
    struct IsFunction<std::function<Sig>> : std::true_type {};
    static constexpr size_t kSize = 32;  // a std::function fits
    template <class D>
    static constexpr bool kInPlace = sizeof(D) <= kSize && alignof(D) <= alignof(void*) &&
                                     std::is_nothrow_move_constructible_v<D>;
    enum class Op { Move, Destroy };
    template <class D>
    static void ManageInPlace(Op op, void* dst, void* src) {
        D* from = std::launder(static_cast<D*>(src));
        if (op == Op::Move) ::new (dst) D(std::move(*from));
        from->~D();
    }
    template <class D>
    static void ManageOnHeap(Op op, void* dst, void* src) {
        if (op == Op::Move)
            std::memcpy(dst, src, sizeof(D*));
        else
            delete *static_cast<D**>(src);
    }
    void Take(TweenSetter& o) noexcept {
        if (o.call_ == &Nothing) return;
        if (o.manage_)
            o.manage_(Op::Move, buf_, o.buf_);
        else
            std::memcpy(buf_, o.buf_, kSize);
        call_ = o.call_;
        manage_ = o.manage_;
        o.call_ = &Nothing;
        o.manage_ = nullptr;
    }
    void Reset() noexcept {
        if (manage_) manage_(Op::Destroy, nullptr, buf_);
        call_ = &Nothing;
        manage_ = nullptr;
    }
    static void Nothing(void*, const T&) {}

    void (*call_)(void* buf, const T& v) = &Nothing;
    void (*manage_)(Op op, void* dst, void* src) = nullptr;  // null: nothing to destroy, moved by copying bytes
    alignas(void*) mutable unsigned char buf_[kSize];
};

// A value read through a getter and written through a setter.
// Types: float, int (rounded to nearest), Vec2, Vec3, Vec4, Quat (slerp), Color.
template <class T>
class ValueTween : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = TweenSetter<T>;
    // Turns (start, requested end) into the end used, at start (e.g. the
    // shortest way round for Euler angles, a look-at rotation).
    using EndResolver = std::function<T(const T& start, const T& end)>;

    ValueTween(Getter get, Setter set, const T& end, float duration)
        : Tween(duration), end_(end), start_(end), set_(std::move(set)), get_(std::move(get)) {
        shown_ = ShownAs();
    }

    Tween& From(bool relative = false) override;
    ValueTween& SetEndResolver(EndResolver r) {
        resolve_ = std::move(r);
        return *this;
    }
    const T& startValue() const { return start_; }
    const T& endValue() const { return end_; }

protected:
    void Startup() override;
    // Final: a manager update shows the value through Tween::Show, not Apply.
    void Apply(float t, bool) final { ShowAt(t); }
    void ReleaseClosures() override;

private:
    friend class Tween;
    static constexpr Shown ShownAs() {
        if constexpr (std::is_same_v<T, float>) return Shown::Float;
        if constexpr (std::is_same_v<T, int>) return Shown::Int;
        if constexpr (std::is_same_v<T, Vec2>) return Shown::Vec2;
        if constexpr (std::is_same_v<T, Vec3>) return Shown::Vec3;
        if constexpr (std::is_same_v<T, Vec4>) return Shown::Vec4;
        if constexpr (std::is_same_v<T, Quat>) return Shown::Quat;
        if constexpr (std::is_same_v<T, Color>) return Shown::Color;
        return Shown::Other;
    }
    // t in [0, 1] (a cycle fraction).
    void ShowAt(float t) {
        set_.Invoke(TweenLerp(start_, end_, EaseInside(t)));
    }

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
void ValueTween<T>::ReleaseClosures() {
    Tween::ReleaseClosures();
    get_ = nullptr;
    set_ = nullptr;
    resolve_ = nullptr;
}

[[gnu::always_inline]] inline void Tween::Show(float t) {
    // Float first: most value tweens animate one float.
    if (shown_ == Shown::Float) return static_cast<ValueTween<float>*>(this)->ShowAt(t);
    switch (shown_) {
        case Shown::Float: return static_cast<ValueTween<float>*>(this)->ShowAt(t);
        case Shown::Int: return static_cast<ValueTween<int>*>(this)->ShowAt(t);
        case Shown::Vec2: return static_cast<ValueTween<Vec2>*>(this)->ShowAt(t);
        case Shown::Vec3: return static_cast<ValueTween<Vec3>*>(this)->ShowAt(t);
        case Shown::Vec4: return static_cast<ValueTween<Vec4>*>(this)->ShowAt(t);
        case Shown::Quat: return static_cast<ValueTween<Quat>*>(this)->ShowAt(t);
        case Shown::Color: return static_cast<ValueTween<Color>*>(this)->ShowAt(t);
        case Shown::Other: break;
    }
    Apply(t, false);
}

template <bool kTimePasses>
[[gnu::always_inline]] inline void Tween::Step(const double (&dt)[2]) {
    if (Plain()) {
        // Most updates: a started top-level tween without callbacks, still in
        // the cycle it was in. Goto would only show the new point.
        const double step = dt[unscaled_];
        if (!kTimePasses && !(step > 0)) return;
        if (!TargetsAlive()) return KillSilently();
        position_ += step;
        int loop = 0;
        double frac = 1.0;
        if (!CyclePoint(position_, loops_, &loop, &frac) && loop == loopsDone_) return Show(CycleFraction(loop, frac));
        return Goto(position_, false);
    }
    if (f_.state != State::Running || f_.paused || parent_) return;
    const double step = dt[unscaled_];
    if (!kTimePasses && !(step > 0)) return;
    if (!TargetsAlive()) return KillSilently();
    position_ += step;
    Goto(position_, false);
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
