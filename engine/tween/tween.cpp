/*
 * Runs the life cycle of a tween: configuration, start after the delay, loops, completion, restart
 * and kill. Goto is the centre: it starts the tween once, settles finished cycles, applies the
 * value and ends in Finish. A nested tween hands kill, complete, pause and restart to its root,
 * which owns the state. Callbacks may change that state, so it is tested again after they run.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>

#include "engine/tween/sequence.h"

namespace engine {
namespace {

// Negative, NaN and infinite times become 0, so later time arithmetic works on finite values.
float SaneSeconds(float s) { return std::isfinite(s) && s > 0 ? s : 0.0f; }

}  // namespace

TweenTarget TweenTarget::Id(const void* id) {
    TweenTarget t;
    t.id = id;
    return t;
}

Tween::Tween(float duration) : duration_(SaneSeconds(duration)) {}
Tween::~Tween() = default;

Tween& Tween::SetEase(Ease ease, float overshoot) {
    ease_ = ease;
    overshoot_ = overshoot;
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    // Ignored once started, because the delay is part of the time line that positions are measured
    // on.
    if (!f_.started) delay_ = SaneSeconds(seconds);
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    // A negative count becomes -1, meaning endless, and 0 becomes 1.
    loops_ = loops < 0 ? -1 : std::max(loops, 1);
    loopType_ = type;
    return *this;
}
Tween& Tween::SetUpdate(bool unscaled) {
    unscaled_ = unscaled;
    return *this;
}
Tween& Tween::SetRelative(bool relative) {
    if (!f_.started) relative_ = relative;
    return *this;
}
Tween& Tween::From(bool) { return *this; }
Tween& Tween::SetTarget(TweenTarget target) {
    target_ = std::move(target);
    // Read from target_, since the parameter has been moved from by now.
    checks_.guarded = target_.guarded;
    return *this;
}
Tween& Tween::SetAutoKill(bool autoKill) {
    autoKill_ = autoKill;
    return *this;
}
Tween& Tween::OnStart(Callback cb) {
    SetCallback(&Callbacks::onStart, std::move(cb), kOnStart);
    return *this;
}
Tween& Tween::OnUpdate(Callback cb) {
    SetCallback(&Callbacks::onUpdate, std::move(cb), kOnUpdate);
    return *this;
}
Tween& Tween::OnStepComplete(Callback cb) {
    SetCallback(&Callbacks::onStepComplete, std::move(cb), kOnStepComplete);
    return *this;
}
Tween& Tween::OnComplete(Callback cb) {
    SetCallback(&Callbacks::onComplete, std::move(cb), kOnComplete);
    return *this;
}
Tween& Tween::OnKill(Callback cb) {
    SetCallback(&Callbacks::onKill, std::move(cb), kOnKill);
    return *this;
}

// Keeps the bit in step with the slot, and allocates the callback block on the first non-empty
// callback.
void Tween::SetCallback(Callback Callbacks::*slot, Callback cb, CallbackBit bit) {
    if (!cb_) {
        if (!cb) return;
        cb_ = std::make_unique<Callbacks>();
    }
    Callback& c = (*cb_).*slot;
    c = std::move(cb);
    f_.callbacks = c ? (f_.callbacks | bit) : (f_.callbacks & ~bit);
}

Tween* Tween::Root() {
    Tween* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}
const Tween* Tween::Root() const {
    const Tween* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// Both states count: a nested tween stops when its root is killed or completed, even if its own
// state is still Running.
bool Tween::Running() const { return f_.state == State::Running && Root()->f_.state == State::Running; }
bool Tween::IsActive() const { return Root()->f_.state != State::Killed; }
bool Tween::IsPlaying() const {
    const Tween* r = Root();
    return r->f_.state == State::Running && !r->f_.paused;
}
bool Tween::IsComplete() const { return Root()->f_.state == State::Completed; }

double Tween::FullDuration() const {
    return static_cast<double>(delay_) + static_cast<double>(duration_) * (loops_ < 0 ? 1 : loops_);
}

bool Tween::HasTarget(const void* id) const { return id != nullptr && target_.id == id; }

void Tween::Kill(bool complete) {
    if (parent_) return Root()->Kill(complete);
    if (f_.state == State::Killed) return;
    if (!TargetsAlive()) return KillSilently();  // callbacks may reach the dead target
    if (complete && f_.state == State::Running) {
        Complete();
        // Completing may already have killed the tween through auto-kill, or a callback may have;
        // going on would raise onKill twice.
        if (f_.state == State::Killed) return;
    }
    MarkKilled();
    if (Has(kOnKill)) cb_->onKill();
}

void Tween::Complete() {
    if (parent_) return Root()->Complete();
    if (f_.state != State::Running) return;
    if (!TargetsAlive()) return KillSilently();
    // After two finished cycles loops_ becomes 3, so with delay 1 and duration 2 the position is 1
    // + 2 * 3 = 7. The tween stays finite from then on.
    if (loops_ < 0) loops_ = loopsDone_ + 1;  // endless: end of the current cycle
    position_ = FullDuration();
    Goto(position_, false);
}

void Tween::Pause() { Root()->f_.paused = true; }
void Tween::Play() { Root()->f_.paused = false; }

void Tween::Restart() {
    if (parent_) return Root()->Restart();
    if (f_.state == State::Killed) return;
    if (!TargetsAlive()) return KillSilently();
    Rewind();
    position_ = 0;
    f_.state = State::Running;
    f_.paused = false;
}

void Tween::Rewind() {
    // The started flag is kept, so a restart reuses the start values already captured and does not
    // call Startup again.
    if (f_.started) Apply(0.0f, true);
    loopsDone_ = 0;
    completeFired_ = false;
}

void Tween::EndLoop(int, bool) {}

void Tween::ReleaseClosures() {
    f_.callbacks = 0;
    // Moved out first: a closure's destructor finds no callbacks here.
    if (std::unique_ptr<Callbacks> c = std::move(cb_)) {
        c->onStart = nullptr;
        c->onUpdate = nullptr;
        c->onStepComplete = nullptr;
        c->onComplete = nullptr;
        c->onKill = nullptr;
    }
}

void Tween::Goto(double pos, bool silent) {
    if (!f_.started) {
        // The small tolerance keeps rounding in the summed time from holding the start back by a
        // step.
        if (pos < delay_ - kTimeEps) return;  // still in the delay
        f_.started = true;
        Startup();
        if (!silent && Has(kOnStart)) {
            cb_->onStart();
            if (!Running()) return;
        }
    }
    // Inside a sequence an endless tween counts one cycle.
    const int loops = (loops_ < 0 && parent_) ? 1 : loops_;
    int loop = 0;
    double frac = 1.0;
    const bool done = CyclePoint(pos, loops, &loop, &frac);
    // Lowering the count lets those cycles run their end-of-loop work again on the next forward
    // pass.
    if (loop < loopsDone_) loopsDone_ = loop;  // moved back (a yoyo sequence)
    while (loopsDone_ < loop) {
        EndLoop(loopsDone_, silent);
        // EndLoop and the callbacks may kill or complete the tween, and the closures may then be
        // gone, so each is followed by this test.
        if (!Running()) return;
        ++loopsDone_;
        if (!silent && Has(kOnStepComplete)) {
            cb_->onStepComplete();
            if (!Running()) return;
        }
    }
    Apply(CycleFraction(loop, frac), silent);
    if (silent || !Running()) return;
    if (Has(kOnUpdate)) {
        cb_->onUpdate();
        if (!Running()) return;
    }
    if (done)
        Finish();
    else
        completeFired_ = false;
}

void Tween::Finish() {
    if (parent_) {
        // Nested: once per pass of the parent; the parent owns the life cycle.
        if (completeFired_) return;
        completeFired_ = true;
        if (Has(kOnStepComplete)) {
            cb_->onStepComplete();
            if (!Running()) return;
        }
        if (Has(kOnComplete)) cb_->onComplete();
        return;
    }
    // Set before the callbacks, so one that calls Restart puts the state back to Running; the
    // checks below then skip the remaining completion steps and the auto-kill.
    f_.state = State::Completed;
    loopsDone_ = loops_ < 0 ? loopsDone_ + 1 : loops_;
    if (Has(kOnStepComplete)) {
        cb_->onStepComplete();
        if (f_.state != State::Completed) return;
    }
    if (Has(kOnComplete)) cb_->onComplete();
    if (f_.state == State::Completed && autoKill_) {
        MarkKilled();
        if (Has(kOnKill)) cb_->onKill();
    }
}

template class ValueTween<float>;
template class ValueTween<int>;
template class ValueTween<Vec2>;
template class ValueTween<Vec3>;
template class ValueTween<Vec4>;
template class ValueTween<Quat>;
template class ValueTween<Color>;

}  // namespace engine
