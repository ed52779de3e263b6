// Cost of one manager update with 10,000 running tweens, per tween.
// Tweens loop forever (yoyo) so every iteration updates all of them.
#include <benchmark/benchmark.h>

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
