// Delayed actions owned by a component: after a number of seconds of game
// (scaled) or real time, or after a number of frames. An action is cancelled
// for good when its owner's object stops being active in the hierarchy or the
// owner is destroyed before it is due (Component::ActivationEpoch);
// re-activating the object does not bring it back. Disabling a behaviour
// alone (SetEnabled(false)) does not cancel its actions: the game's timed
// sequences run on while a component is switched off. Due actions run at
// stage 5 of the frame, in the order they were scheduled.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class Schedule {
public:
    using Action = std::function<void()>;

    // Runs `fn` once `seconds` have passed (checked from the next frame on).
    // Returns an id for Cancel. A null owner means "owned by nobody".
    uint64_t After(Component* owner, float seconds, Action fn, bool unscaled = false);
    // Runs `fn` on the `frames`-th frame after this call; frames <= 0 runs it
    // at once, before After returns (and returns 0).
    uint64_t AfterFrames(Component* owner, int frames, Action fn);
    void Cancel(uint64_t id);
    void CancelAll(const Component* owner);
    size_t PendingCount() const;

    // Stage 5 of the frame. `now`/`unscaledNow` are the clock's times.
    void RunDue(double now, double unscaledNow);
    void Clear();

private:
    struct Entry {
        uint64_t id;
        Ref<Component> owner;
        bool owned;
        uint64_t epoch;
        double startTime;
        double delay;
        bool unscaled;
        int framesLeft;  // >= 0: frame-counted; -1: timed
        int64_t startFrame;
        Action fn;
    };
    std::vector<Entry> entries_;
    uint64_t nextId_ = 1;
};

// Game-code shorthands on the current world's schedule.
uint64_t DelayDoSecond(Component* owner, float seconds, std::function<void()> fn);
uint64_t DelayDoFrame(Component* owner, int frames, std::function<void()> fn);

}  // namespace engine
