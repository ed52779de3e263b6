/*
 * Builds a timeline of tweens and callbacks sorted by start time, then plays it by moving a
 * playhead. The building calls go through Place, which keeps the order, while duration_ tracks the
 * end of the timeline and lastAt_ the start of the latest tween for Join. During play, Apply and
 * EndLoop turn progress into a time and pass it to RenderTo, which compares it with the previous
 * one in prev_ to find the items crossed. Building has to be finished before the sequence starts.
 */
#include "engine/tween/sequence.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine {

Sequence::Sequence() : Tween(0) {
    SetEase(Ease::Linear);
    checks_.nested = true;
}

bool Sequence::CanAdd(const TweenPtr& tween) const {
    if (HasStarted()) {
        LogError("tween: a sequence cannot change once it has started");
        return false;
    }
    // The parent check keeps a tween from being driven by two sequences, and the self check keeps
    // a sequence from holding a shared pointer to itself.
    if (!tween || tween.get() == this || tween->parent_ || !tween->IsActive()) {
        LogError("tween: a sequence takes a live tween that is in no other sequence");
        return false;
    }
    return true;
}

void Sequence::Place(Item item) {
    if (item.tween) {
        item.tween->parent_ = this;
        item.tween->f_.inSequence = true;
        ++listChanges_;  // its manager drops it from its own list
    }
    // upper_bound lands after items with an equal start, so items at the same time keep the order
    // they were added in.
    auto pos =
        std::upper_bound(items_.begin(), items_.end(), item.at, [](double at, const Item& it) { return at < it.at; });
    items_.insert(pos, std::move(item));
}

void Sequence::Shift(double seconds) {
    for (auto& it : items_) it.at += seconds;
    lastAt_ += seconds;
    duration_ = static_cast<float>(duration_ + seconds);
}

Sequence& Sequence::Append(const TweenPtr& tween) {
    if (!CanAdd(tween)) return *this;
    // Appending 1 s, an interval of 0.5 s and then a 2 s tween puts the second tween at 1.5 and
    // the end at 3.5; a Join after that also starts at 1.5.
    const double at = duration_;
    const double length = tween->FullDuration();
    Place({at, length, tween, nullptr});
    lastAt_ = at;
    duration_ = static_cast<float>(at + length);
    return *this;
}

Sequence& Sequence::Join(const TweenPtr& tween) { return Insert(static_cast<float>(lastAt_), tween); }

Sequence& Sequence::Insert(float atSeconds, const TweenPtr& tween) {
    if (!CanAdd(tween)) return *this;
    const double at = std::isfinite(atSeconds) ? std::max(0.0f, atSeconds) : 0.0;
    const double length = tween->FullDuration();
    Place({at, length, tween, nullptr});
    lastAt_ = at;
    // A tween that ends inside the existing timeline leaves the length as it was.
    duration_ = static_cast<float>(std::max<double>(duration_, at + length));
    return *this;
}

Sequence& Sequence::Prepend(const TweenPtr& tween) {
    if (!CanAdd(tween)) return *this;
    const double length = tween->FullDuration();
    // Shifting comes first; done after Place, it would move the new tween as well.
    Shift(length);
    Place({0, length, tween, nullptr});
    lastAt_ = 0;
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (HasStarted() || !std::isfinite(seconds) || seconds <= 0) return *this;
    duration_ += seconds;
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (HasStarted() || !std::isfinite(seconds) || seconds <= 0) return *this;
    Shift(seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(Callback cb) { return InsertCallback(duration_, std::move(cb)); }

Sequence& Sequence::InsertCallback(float atSeconds, Callback cb) {
    if (HasStarted() || !cb) return *this;
    const double at = std::isfinite(atSeconds) ? std::max(0.0f, atSeconds) : 0.0;
    Place({at, 0, nullptr, std::move(cb)});
    // lastAt_ stays untouched, so a Join after a callback still lines up with the last tween.
    duration_ = static_cast<float>(std::max<double>(duration_, at));
    return *this;
}

bool Sequence::HasTarget(const void* id) const {
    if (Tween::HasTarget(id)) return true;
    for (const auto& it : items_)
        if (it.tween && it.tween->HasTarget(id)) return true;
    return false;
}

bool Sequence::NestedAlive() const {
    for (const auto& it : items_)
        if (it.tween && !it.tween->TargetsAlive()) return false;
    return true;
}

void Sequence::RenderTo(double t, bool silent) {
    // Before the first render prev is -1, which lets callbacks placed at time 0 pass the prev < at
    // test.
    const double prev = prev_;
    prev_ = t;
    if (t >= prev) {
        for (size_t i = 0; i < items_.size(); ++i) {
            Item& it = items_[i];
            if (it.tween) {
                const double end = it.at + it.length;
                if (t < it.at || prev >= end) continue;  // not reached yet, or done earlier
                // Capping at the length makes a step that jumps past a tween's end still land it
                // on its end.
                it.tween->Goto(std::min(t - it.at, it.length), silent);
            } else if (!silent && prev < it.at && it.at <= t) {
                it.callback();
            }
            // An item may have killed this sequence, in which case the remaining items must not
            // run.
            if (!Running()) return;
        }
    } else {
        // Backward play visits items last to first, so later tweens are undone before the earlier
        // ones they followed.
        for (size_t i = items_.size(); i-- > 0;) {
            Item& it = items_[i];
            if (it.tween) {
                const double end = it.at + it.length;
                if (t > end || prev <= it.at) continue;
                it.tween->Goto(std::max(0.0, t - it.at), silent);
            } else if (!silent && t <= it.at && it.at < prev) {
                it.callback();
            }
            if (!Running()) return;
        }
    }
}

void Sequence::Apply(float t, bool silent) {
    // Easing that overshoots is clamped to the timeline: a fraction of 1.1 on a 2 s sequence
    // renders at 2.0.
    const double eased = std::clamp(static_cast<double>(EaseAt(t)), 0.0, 1.0) * duration_;
    RenderTo(eased, silent);
}

void Sequence::EndLoop(int loopIndex, bool silent) {
    // Loop indices count from 0 here, so under Yoyo the odd ones run backward and finish at time
    // 0.
    const bool backward = loopType() == LoopType::Yoyo && (loopIndex % 2) == 1;
    RenderTo(backward ? 0.0 : duration_, silent);
    if (!Running()) return;
    if (loopType() == LoopType::Restart) {
        for (size_t i = items_.size(); i-- > 0;)
            if (items_[i].tween) items_[i].tween->Rewind();
        // Without this reset the next cycle would look like a move backward from the end. Yoyo
        // keeps prev_, since it turns round where it stands.
        prev_ = -1;
    }
}

void Sequence::Rewind() {
    for (size_t i = items_.size(); i-- > 0;)
        if (items_[i].tween) items_[i].tween->Rewind();
    prev_ = -1;
    loopsDone_ = 0;
    completeFired_ = false;
}

void Sequence::ReleaseClosures() {
    // Nested tweens are no longer in a manager's list once swept, so the sequence has to release
    // and kill them itself.
    Tween::ReleaseClosures();
    for (auto& it : items_) {
        if (it.tween) {
            it.tween->ReleaseClosures();
            it.tween->KillSilently();
        }
        it.callback = nullptr;
    }
}

}  // namespace engine
