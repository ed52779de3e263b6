/*
 * Keeps delayed callbacks in one list and runs them from RunDue, by elapsed time or by a countdown
 * of passes. Cancelling only empties an entry's callback; RunDue removes emptied entries at the
 * end of its pass, so indices hold while callbacks cancel others.
 */
#include "engine/schedule/schedule.h"

#include <algorithm>

#include "engine/core/world.h"

namespace engine {

namespace {
template <class Entry>
Entry MakeEntry(uint64_t id, Component* owner, Schedule::Action fn) {
    World* w = World::CurrentOrNull();
    Entry e{};
    e.id = id;
    e.owner = owner ? Ref<Component>(owner) : Ref<Component>();
    // Tells an entry that never had an owner from one whose owner reference has since become null;
    // RunDue drops only the latter.
    e.owned = owner != nullptr;
    e.epoch = owner ? owner->ActivationEpoch() : 0;
    e.startFrame = w ? w->clock().frameCount() : 0;
    e.fn = std::move(fn);
    return e;
}
}  // namespace

uint64_t Schedule::After(Component* owner, float seconds, Action fn, bool unscaled) {
    World* w = World::CurrentOrNull();
    Entry e = MakeEntry<Entry>(nextId_++, owner, std::move(fn));
    e.startTime = w ? (unscaled ? w->clock().unscaledTime() : w->clock().time()) : 0;
    e.delay = seconds;
    e.unscaled = unscaled;
    // A negative count marks a timed entry; RunDue picks the clock test by this sign.
    e.framesLeft = -1;
    entries_.push_back(std::move(e));
    return entries_.back().id;
}

// A count of zero or less runs the callback before returning and queues nothing, so the returned 0
// stands for no entry.
uint64_t Schedule::AfterFrames(Component* owner, int frames, Action fn) {
    if (frames <= 0) {
        if (fn) fn();
        return 0;
    }
    Entry e = MakeEntry<Entry>(nextId_++, owner, std::move(fn));
    e.framesLeft = frames;
    entries_.push_back(std::move(e));
    return entries_.back().id;
}

void Schedule::Cancel(uint64_t id) {
    for (auto& e : entries_)
        if (e.id == id) e.fn = nullptr;
}

// Entries scheduled without an owner are not matched, even when `owner` is null.
void Schedule::CancelAll(const Component* owner) {
    for (auto& e : entries_)
        if (e.owned && e.owner.get() == owner) e.fn = nullptr;
}

size_t Schedule::PendingCount() const {
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.fn != nullptr; }));
}

void Schedule::RunDue(double now, double unscaledNow) {
    World* w = World::CurrentOrNull();
    int64_t frame = w ? w->clock().frameCount() : 0;
    // Entries scheduled during this pass wait for the next frame.
    size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        Entry& e = entries_[i];
        if (!e.fn) continue;
        if (e.owned) {
            Component* o = e.owner.get();
            if (!o || o->IsDestroyed() || o->ActivationEpoch() != e.epoch) {
                e.fn = nullptr;  // the owner went away: cancelled for good
                continue;
            }
        }
        // An entry cannot run in the frame that created it, and its countdown does not start
        // there: with one pass per frame, 2 frames asked for in frame 10 run in frame 12.
        if (e.startFrame >= frame) continue;
        bool due;
        if (e.framesLeft >= 0) {
            due = --e.framesLeft <= 0;
        } else {
            double t = e.unscaled ? unscaledNow : now;
            // The small tolerance keeps rounding from pushing a delay that has just elapsed into
            // the next pass.
            due = t - e.startTime + 1e-6 >= e.delay;
        }
        if (!due) continue;
        // The callback is moved out and its slot emptied before the call, so growth of the list
        // cannot move it while it runs, and PendingCount no longer includes it.
        Action fn = std::move(entries_[i].fn);
        entries_[i].fn = nullptr;
        fn();  // may push to entries_: re-index, never hold a reference across
    }
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.fn; }),
                   entries_.end());
}

void Schedule::Clear() { entries_.clear(); }

uint64_t DelayDoSecond(Component* owner, float seconds, std::function<void()> fn) {
    return World::Current().schedule().After(owner, seconds, std::move(fn));
}

uint64_t DelayDoFrame(Component* owner, int frames, std::function<void()> fn) {
    return World::Current().schedule().AfterFrames(owner, frames, std::move(fn));
}

}  // namespace engine
