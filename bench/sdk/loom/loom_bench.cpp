// Main-thread queue: cost of an empty frame's drain and of moving reports
// from another thread to the main thread.
#include <benchmark/benchmark.h>

#include <thread>

#include "engine/core/world.h"
#include "sdk/loom.h"

namespace {

void BM_EmptyDrain(benchmark::State& state) {
    engine::World world;
    Loom::Initialize();
    Loom* loom = Loom::Current();
    for (auto _ : state) loom->Drain();
}
BENCHMARK(BM_EmptyDrain);

void BM_QueueAndDrain(benchmark::State& state) {
    engine::World world;
    Loom::Initialize();
    Loom* loom = Loom::Current();
    const int n = static_cast<int>(state.range(0));
    int ran = 0;
    const LoomAction count = [&ran](const std::any&) { ++ran; };
    for (auto _ : state) {
        std::thread producer([&] {
            for (int i = 0; i < n; ++i) Loom::QueueOnMainThread(count, i);
        });
        producer.join();
        loom->Drain();
    }
    benchmark::DoNotOptimize(ran);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_QueueAndDrain)->Arg(16)->Arg(1024);

}  // namespace
