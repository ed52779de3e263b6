// Sequence: a timeline of tweens and callbacks that plays as one tween.
//
//     auto seq = TweenManager::Current().CreateSequence();
//     seq->Append(DOLocalMoveY(label, -100, 0.3f)).AppendInterval(0.8f).Append(DOLocalMoveY(label, 0, 0.3f));
//
// A tween added to a sequence leaves its manager's list and is driven by the
// sequence: its own SetUpdate and pause state are ignored, an endless tween
// counts one cycle, its delay and loops are part of its length. Build the
// whole sequence before its first update (the frame it was created in);
// items added after it has started are refused. Nested tweens read their
// start values when the sequence first reaches them, so a tween that follows
// another on the same property starts where that one ended.
//
// Items at the same time run in the order they were added; a callback placed
// at time t runs after the tweens that end at t and before those that start
// at t when they were added in that order (Append, AppendCallback, Append).
//
// Loops and Yoyo apply to the whole timeline; playing backwards (Yoyo) runs
// the callbacks it passes again. Its ease (default Linear) maps the
// sequence's own time. If any nested tween's target is gone, the whole
// sequence stops without callbacks, like a single tween.
#pragma once

#include <memory>
#include <vector>

#include "engine/tween/tween.h"

namespace engine {

class Sequence : public Tween {
public:
    Sequence();

    // At the end of the timeline.
    Sequence& Append(const TweenPtr& tween);
    // At the start time of the tween added last (Append, Join, Insert, Prepend).
    Sequence& Join(const TweenPtr& tween);
    // At `atSeconds` from the timeline's start.
    Sequence& Insert(float atSeconds, const TweenPtr& tween);
    // At the start; everything else moves later by its length.
    Sequence& Prepend(const TweenPtr& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(Callback cb);
    Sequence& InsertCallback(float atSeconds, Callback cb);

    size_t ItemCount() const { return items_.size(); }
    bool HasTarget(const void* id) const override;

protected:
    void Apply(float t, bool silent) override;
    void EndLoop(int loopIndex, bool silent) override;
    void Rewind() override;
    bool NestedAlive() const override;
    void ReleaseClosures() override;

private:
    struct Item {
        double at = 0;      // start on the timeline, seconds
        double length = 0;  // the tween's full length (0 for a callback)
        TweenPtr tween;     // or
        Callback callback;
    };
    bool CanAdd(const TweenPtr& tween) const;
    void Place(Item item);
    void Shift(double seconds);
    void RenderTo(double t, bool silent);

    std::vector<Item> items_;  // ordered by `at`, stable
    double lastAt_ = 0;
    double prev_ = -1;  // last rendered time; -1 = nothing yet this cycle
};

using SequencePtr = std::shared_ptr<Sequence>;

}  // namespace engine
