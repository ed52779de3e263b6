// One frame of 10,000 active components with a frame hook: the cost of the
// frame loop per hook call. BM_CompareWithVirtualLoop sets it beside its
// floor, a plain loop of virtual calls over the same components, and prints
// both per-frame times and their ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/tween/shortcuts.h"

namespace {

// Measures World::Step over objects whose only hook adds to a float, so nearly all the time is the
// engine's own. The step is timed alone, against direct virtual calls, beside long-running tweens,
// and around an Instantiate and Destroy pair. Each benchmark builds its own world before its timed
// loop. The first three also step once before it, which keeps the cost of starting the components
// out of the figures.
struct Spinner : engine::Behaviour {
    Spinner() { hooks = kUpdate; }
    float angle = 0;
    void Update() override { angle += 1.0f; }
};

void BM_FrameOf10kUpdateHooks(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::World world;
    for (int i = 0; i < count; ++i) world.CreateObject("S").AddComponent<Spinner>();
    world.Step();  // starts
    for (auto _ : state) world.Step();
    // kIsRate divides the total hook calls by elapsed seconds and kInvert flips that into seconds
    // per call. With 10,000 hooks, a 50 us frame gives 5e-9, printed as 5n.
    state.counters["ns_per_hook"] =
        benchmark::Counter(static_cast<double>(count) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameOf10kUpdateHooks)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The frame and the floor on the same components, interleaved.
void BM_CompareWithVirtualLoop(benchmark::State& state) {
    const int count = 10000;
    engine::World world;
    std::vector<engine::Behaviour*> plain;
    for (int i = 0; i < count; ++i) plain.push_back(&world.CreateObject("S").AddComponent<Spinner>());
    world.Step();  // starts
    using Clock = std::chrono::steady_clock;
    Clock::duration frame{}, loop{};
    int64_t frames = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        world.Step();
        const auto t1 = Clock::now();
        // The calls go through base pointers to keep the virtual dispatch. The pointers stay valid
        // because this benchmark destroys no object.
        for (engine::Behaviour* b : plain) b->Update();
        // Makes the compiler treat the angle writes as observed, so they can't be dropped or moved
        // past the second clock reading.
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        frame += t1 - t0;
        loop += t2 - t1;
        ++frames;
    }
    // Captures frames by value, so it must be created after the loop; before it, the copy would be
    // 0 and the division meaningless.
    auto us = [frames](Clock::duration d) {
        return std::chrono::duration<double, std::micro>(d).count() / static_cast<double>(frames);
    };
    state.counters["frame_us"] = us(frame);
    state.counters["virtual_loop_us"] = us(loop);
    state.counters["frame/loop"] = us(frame) / us(loop);
}
BENCHMARK(BM_CompareWithVirtualLoop)->Unit(benchmark::kMicrosecond);

// The whole frame: 10,000 hooks and 10,000 running tweens together.
void BM_FrameWithHooksAndTweens(benchmark::State& state) {
    const int count = 10000;
    engine::World world;
    std::vector<engine::Transform*> movers;
    for (int i = 0; i < count; ++i) {
        auto& g = world.CreateObject("S");
        g.AddComponent<Spinner>();
        movers.push_back(&g.transform());
    }
    auto startTweens = [&] {
        // The duration of 1e6 is far longer than the run, so the tweens are still active in every
        // timed frame.
        for (auto* t : movers) engine::DOLocalMove(*t, {1, 2, 3}, 1e6f);
    };
    startTweens();
    world.Step();
    for (auto _ : state) world.Step();
    // Divides by count, not twice count: one unit is a hook and a tween together.
    state.counters["ns_per_hook_and_tween"] =
        benchmark::Counter(static_cast<double>(count) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithHooksAndTweens)->Unit(benchmark::kMicrosecond);

void BM_InstantiateAndDestroy(benchmark::State& state) {
    engine::TypeRegistry::Get().Register<Spinner>("Spinner");
    engine::World world;
    engine::GameObject& proto = world.CreateObject("Proto");
    proto.AddComponent<Spinner>();
    for (int i = 0; i < 3; ++i) world.CreateObject("Child").transform().SetParent(&proto.transform());
    for (auto _ : state) {
        engine::GameObject& g = world.Instantiate(proto);
        world.Destroy(g);
        // The step is timed too, so the result includes a frame in which the prototype's own hook
        // can run.
        world.Step();
    }
}
BENCHMARK(BM_InstantiateAndDestroy)->Unit(benchmark::kMicrosecond);

}  // namespace
