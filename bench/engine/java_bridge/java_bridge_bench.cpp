// What one Java call through the bridge costs: lookup (cached), local frame,
// value conversion, exception check.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/java/jni_bridge.h"
#include "engine/java/utf16.h"

namespace {

using namespace engine::java;

// Times two kinds of call on the current Java thread object, and the UTF-8 to UTF-16 conversion by
// itself. The call benchmarks share one bridge and one thread object, created on first use, and
// skip with an error if the object is null. The conversion benchmark touches neither.
struct Vm {
    std::shared_ptr<Bridge> bridge;
    std::shared_ptr<Object> builder;  // the calling thread's java.lang.Thread
    Vm() {
        std::string error;
        bridge = GetJniBridge({}, &error);
        // A null bridge leaves builder null as well, so testing builder alone covers both
        // failures.
        if (bridge) builder = bridge->CallStaticObject("java.lang.Thread", "currentThread", {}, &error);
    }
};

Vm& TheVm() {
    static Vm vm;
    return vm;
}

void BM_CallBooleanNoArgs(benchmark::State& state) {
    Vm& vm = TheVm();
    if (!vm.builder) return state.SkipWithError("no Java VM");
    for (auto _ : state)
        benchmark::DoNotOptimize(vm.bridge->Call(vm.builder.get(), "isDaemon", {}, ReturnKind::Boolean));
}
BENCHMARK(BM_CallBooleanNoArgs);

void BM_CallTextRoundTrip(benchmark::State& state) {
    Vm& vm = TheVm();
    if (!vm.builder) return state.SkipWithError("no Java VM");
    const std::string name = "main \xE4\xBD\xA0\xE5\xA5\xBD \xF0\x9F\x98\x80";
    for (auto _ : state) {
        // Each iteration makes two calls, text in and then text out, so the reported time is for
        // the pair.
        vm.bridge->Call(vm.builder.get(), "setName", {name}, ReturnKind::Void);
        benchmark::DoNotOptimize(vm.bridge->Call(vm.builder.get(), "getName", {}, ReturnKind::String));
    }
}
BENCHMARK(BM_CallTextRoundTrip);

void BM_Utf8ToUtf16(benchmark::State& state) {
    const std::string text(static_cast<size_t>(state.range(0)), 'a');
    for (auto _ : state) benchmark::DoNotOptimize(Utf8ToUtf16(text));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Utf8ToUtf16)->Arg(64)->Arg(4096);

}  // namespace
