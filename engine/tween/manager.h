// TweenManager: runs the tweens of one World, in creation order, at the
// tween stage of the frame (after delayed actions, before animators).
//
// TweenManager::Of(world) creates the world's manager on first use and
// registers its update with the world; it lives as long as the world. Scaled
// tweens advance by the clock's deltaTime, unscaled ones (SetUpdate(true)) by
// unscaledDeltaTime; a frame with no time (time scale 0) leaves a tween as it
// is, without callbacks. A manager can also be made and updated by hand.
//
// Order and re-entrancy: a tween created before the tween stage of a frame
// (in an Update hook, say) makes its first step in that frame, by that
// frame's time; one created during an update (in a callback) first runs at
// the next update; a tween killed during an update is skipped
// from then on; killed tweens leave the list (and drop their closures) at the
// end of an update. When the manager goes (with its world), every tween is
// killed without callbacks, so handles kept elsewhere are inert. Main thread only.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/tween/sequence.h"
#include "engine/tween/tween.h"

namespace engine {

class World;

class TweenManager {
public:
    TweenManager() = default;
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The manager of `world` (created and registered on first use).
    static TweenManager& Of(World& world);
    // The manager of World::Current().
    static TweenManager& Current();

    // Adds a tween made by hand (a custom Tween subclass) at the end of the order.
    template <class T>
    std::shared_ptr<T> Add(std::shared_ptr<T> tween) {
        if (tween->f_.state == Tween::State::Killed || tween->parent_) ++Tween::listChanges_;  // for the next sweep
        tweens_.push_back(tween);
        return tween;
    }
    // A value tween over a getter and a setter (DOTween.To style).
    template <class T>
    std::shared_ptr<ValueTween<T>> To(typename ValueTween<T>::Getter get, typename ValueTween<T>::Setter set,
                                      const T& end, float duration, TweenTarget target = {}) {
        auto t = std::make_shared<ValueTween<T>>(std::move(get), std::move(set), end, duration);
        t->SetTarget(std::move(target));
        return Add(std::move(t));
    }
    SequencePtr CreateSequence(TweenTarget target = {});

    // One frame: scaled and unscaled seconds.
    void Update(float deltaTime, float unscaledDeltaTime);

    // Kills every running tween (and every sequence holding one) whose target
    // id is `target`; complete: each jumps to its end first. Returns how many.
    int Kill(const void* target, bool complete = false);
    int KillAll(bool complete = false);
    int Complete(const void* target);
    int Pause(const void* target);
    int Play(const void* target);
    bool IsTweening(const void* target) const;

    // Tweens not yet killed (nested ones not counted).
    size_t ActiveCount() const;

private:
    void Sweep();

    std::vector<TweenPtr> tweens_;
    std::vector<TweenPtr> dead_;  // killed in the last update, closures not yet released
    uint64_t sweptAt_ = ~uint64_t{0};  // Tween::listChanges_ at the last sweep
    bool updating_ = false;
};

}  // namespace engine
