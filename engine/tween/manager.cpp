#include "engine/tween/manager.h"

#include <algorithm>

#include "engine/core/world.h"

namespace engine {
namespace {

// World -> its manager. The manager is owned by the update registered with
// the world, so it goes with the world; its destructor drops the entry.
std::vector<std::pair<World*, TweenManager*>>& Registry() {
    static std::vector<std::pair<World*, TweenManager*>> r;
    return r;
}

}  // namespace

TweenManager::~TweenManager() {
    auto& r = Registry();
    r.erase(std::remove_if(r.begin(), r.end(), [this](const auto& e) { return e.second == this; }), r.end());
    // Handles kept by callers must not reach objects of a world that is going away.
    updating_ = true;
    for (auto& t : tweens_) {
        t->KillSilently();
        t->ReleaseClosures();
    }
}

TweenManager& TweenManager::Of(World& world) {
    for (auto& [w, m] : Registry())
        if (w == &world) return *m;
    auto mgr = std::make_shared<TweenManager>();
    Registry().emplace_back(&world, mgr.get());
    World* w = &world;
    world.AddSystem(
        Stage::Tweens, [mgr, w](float) { mgr->Update(w->clock().deltaTime(), w->clock().unscaledDeltaTime()); },
        "tweens");
    return *mgr;
}

TweenManager& TweenManager::Current() { return Of(World::Current()); }

SequencePtr TweenManager::CreateSequence(TweenTarget target) {
    auto s = std::make_shared<Sequence>();
    s->SetTarget(std::move(target));
    return Add(std::move(s));
}

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
    if (updating_) return;
    updating_ = true;
    const double scaled = deltaTime;
    const double unscaled = unscaledDeltaTime;
    // Tweens created by callbacks land past `n` and wait for the next update.
    const size_t n = tweens_.size();
    const double dt[2] = {scaled, unscaled};
    if (scaled > 0 && unscaled > 0) {
        for (size_t i = 0; i < n; ++i) tweens_[i]->Step<true>(dt);
    } else {
        for (size_t i = 0; i < n; ++i) tweens_[i]->Step<false>(dt);
    }
    Sweep();
    updating_ = false;
}

void TweenManager::Sweep() {
    // Nothing was killed or nested anywhere since the last sweep: nothing to drop.
    if (sweptAt_ == Tween::listChanges_) return;
    sweptAt_ = Tween::listChanges_;
    // Compact first, release after: dropping closures runs arbitrary
    // destructors, which must not see the list half-moved.
    size_t keep = 0;
    for (size_t i = 0; i < tweens_.size(); ++i) {
        TweenPtr& t = tweens_[i];
        if (t->parent_) continue;  // driven by its sequence now
        if (t->f_.state == Tween::State::Killed) {
            dead_.push_back(std::move(t));
            continue;
        }
        if (keep != i) tweens_[keep] = std::move(t);
        ++keep;
    }
    tweens_.resize(keep);
    for (auto& t : dead_) t->ReleaseClosures();
    dead_.clear();
}

int TweenManager::Kill(const void* target, bool complete) {
    if (!target) return 0;
    int count = 0;
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        TweenPtr t = tweens_[i];  // a callback may add tweens and move the vector
        if (t->parent_ || t->f_.state == Tween::State::Killed || !t->HasTarget(target)) continue;
        t->Kill(complete);
        ++count;
    }
    return count;
}

int TweenManager::KillAll(bool complete) {
    int count = 0;
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        TweenPtr t = tweens_[i];
        if (t->parent_ || t->f_.state == Tween::State::Killed) continue;
        t->Kill(complete);
        ++count;
    }
    return count;
}

int TweenManager::Complete(const void* target) {
    if (!target) return 0;
    int count = 0;
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        TweenPtr t = tweens_[i];
        if (t->parent_ || t->f_.state != Tween::State::Running || !t->HasTarget(target)) continue;
        t->Complete();
        ++count;
    }
    return count;
}

int TweenManager::Pause(const void* target) {
    int count = 0;
    for (auto& t : tweens_)
        if (!t->parent_ && t->f_.state == Tween::State::Running && t->HasTarget(target)) {
            t->Pause();
            ++count;
        }
    return count;
}

int TweenManager::Play(const void* target) {
    int count = 0;
    for (auto& t : tweens_)
        if (!t->parent_ && t->f_.state == Tween::State::Running && t->HasTarget(target)) {
            t->Play();
            ++count;
        }
    return count;
}

bool TweenManager::IsTweening(const void* target) const {
    for (auto& t : tweens_)
        if (!t->parent_ && t->f_.state == Tween::State::Running && !t->f_.paused && t->HasTarget(target)) return true;
    return false;
}

size_t TweenManager::ActiveCount() const {
    size_t n = 0;
    for (auto& t : tweens_)
        if (!t->parent_ && t->f_.state != Tween::State::Killed) ++n;
    return n;
}

}  // namespace engine
