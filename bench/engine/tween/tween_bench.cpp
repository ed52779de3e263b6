// Cost of one manager update with 10,000 running tweens, per tween.
// Tweens loop forever (yoyo) so every iteration updates all of them.
// BM_CompareWithHandLoop sets the float tweens beside their floor, a
// hand-written loop doing the same arithmetic on the same values (advance,
// cycle and yoyo fold, OutQuad, lerp), and prints both times and their ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/world.h"
#include "engine/tween/manager.h"
#include "engine/tween/shortcuts.h"

namespace {

constexpr int kTweens = 10000;
constexpr float kDt = 1.0f / 60.0f;

void ReportPerTween(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * kTweens);
    // Seconds per tween, printed with an SI prefix (e.g. "35ns").
    state.counters["per_tween"] =
        benchmark::Counter(kTweens, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Plain floats behind getters and setters, no target.
void BM_FloatTweens(benchmark::State& state) {
    engine::TweenManager mgr;
    std::vector<float> values(kTweens, 0.0f);
    for (int i = 0; i < kTweens; ++i) {
        float* v = &values[i];
        mgr.To<float>([v] { return *v; }, [v](const float& x) { *v = x; }, 1.0f, 0.5f + 0.0001f * i)
            ->SetLoops(-1, engine::LoopType::Yoyo);
    }
    for (auto _ : state) {
        mgr.Update(kDt, kDt);
        benchmark::DoNotOptimize(values.data());
    }
    ReportPerTween(state);
}
BENCHMARK(BM_FloatTweens);

// The floor: what a game would write by hand for these tweens.
struct HandTween {
    float* value;
    float start, end, duration;
    double position;
};

// Not inlined, so an instruction profile shows it as one function.
[[gnu::noinline]] void HandUpdate(std::vector<HandTween>& tweens, double dt) {
    for (HandTween& h : tweens) {
        h.position += dt;
        const double cycles = h.position / h.duration;
        const int loop = static_cast<int>(cycles);
        double frac = cycles - loop;
        if (loop % 2 == 1) frac = 1.0 - frac;
        const float t = static_cast<float>(frac);
        const float e = t * (2.0f - t);
        *h.value = h.start + (h.end - h.start) * e;
    }
}

void BM_CompareWithHandLoop(benchmark::State& state) {
    engine::TweenManager mgr;
    std::vector<float> values(kTweens, 0.0f), hand(kTweens, 0.0f);
    std::vector<HandTween> floor;
    for (int i = 0; i < kTweens; ++i) {
        float* v = &values[i];
        const float duration = 0.5f + 0.0001f * i;
        mgr.To<float>([v] { return *v; }, [v](const float& x) { *v = x; }, 1.0f, duration)
            ->SetLoops(-1, engine::LoopType::Yoyo);
        floor.push_back({&hand[i], 0.0f, 1.0f, duration, 0.0});
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration ours{}, theirs{};
    int64_t frames = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        mgr.Update(kDt, kDt);
        benchmark::DoNotOptimize(values.data());
        const auto t1 = Clock::now();
        HandUpdate(floor, kDt);
        benchmark::DoNotOptimize(hand.data());
        const auto t2 = Clock::now();
        ours += t1 - t0;
        theirs += t2 - t1;
        ++frames;
    }
    auto ns = [frames](Clock::duration d) {
        return std::chrono::duration<double, std::nano>(d).count() / static_cast<double>(frames) / kTweens;
    };
    state.counters["tween_ns"] = ns(ours);
    state.counters["hand_ns"] = ns(theirs);
    state.counters["tween/hand"] = ns(ours) / ns(theirs);
    // Both sides computed the same values.
    state.counters["max_diff"] = [&] {
        float d = 0;
        for (int i = 0; i < kTweens; ++i) d = std::max(d, std::abs(values[i] - hand[i]));
        return d;
    }();
}
BENCHMARK(BM_CompareWithHandLoop);

// Local moves of 10,000 root objects: target liveness check plus Transform writes.
void BM_TransformMoves(benchmark::State& state) {
    engine::World world;
    engine::TweenManager& mgr = engine::TweenManager::Of(world);
    for (int i = 0; i < kTweens; ++i) {
        engine::Transform& t = world.CreateObject("Mover").transform();
        engine::DOLocalMove(t, {static_cast<float>(i), 1, 2}, 1.0f)
            ->SetEase(engine::Ease::OutBack)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
    for (auto _ : state) mgr.Update(kDt, kDt);
    ReportPerTween(state);
}
BENCHMARK(BM_TransformMoves);

// 1,000 sequences of 10 tweens each (10,000 nested tweens).
void BM_Sequences(benchmark::State& state) {
    engine::TweenManager mgr;
    std::vector<float> values(kTweens, 0.0f);
    for (int s = 0; s < kTweens / 10; ++s) {
        auto seq = mgr.CreateSequence();
        for (int i = 0; i < 10; ++i) {
            float* v = &values[s * 10 + i];
            seq->Join(mgr.To<float>([v] { return *v; }, [v](const float& x) { *v = x; }, 1.0f, 1.0f));
        }
        seq->SetLoops(-1, engine::LoopType::Yoyo);
    }
    for (auto _ : state) {
        mgr.Update(kDt, kDt);
        benchmark::DoNotOptimize(values.data());
    }
    ReportPerTween(state);
}
BENCHMARK(BM_Sequences);

}  // namespace
