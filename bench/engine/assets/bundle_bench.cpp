// Costs of the start-up path: unscrambling and opening the bundle, and
// building an object template from it (first load; later loads are cached).
#include <benchmark/benchmark.h>
#include <zip.h>

#include <string>
#include <vector>

#include "engine/assets/bundle.h"
#include "engine/core/log.h"

namespace {

const engine::ScrambleKey kKey = {0x5a, 0x3c, 0x9e, 0x17};

// Builds a zip in memory with the given number of text entries plus enemy.json, a template with 20
// children, and returns its bytes scrambled with kKey.
std::vector<uint8_t> MakeArchive(int entries, size_t entryBytes) {
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* src = zip_source_buffer_create(nullptr, 0, 0, &err);
    zip_t* za = zip_open_from_source(src, ZIP_TRUNCATE, &err);
    // zip_close gives up the archive's hold on the source; this extra reference keeps it alive so
    // the finished bytes can be read back, and zip_source_free drops it.
    zip_source_keep(src);
    std::vector<std::string> bodies;
    // libzip reads the bodies only at zip_close and does not copy them, so the strings must not
    // move before then. The extra slot is for the template.
    bodies.reserve(static_cast<size_t>(entries) + 1);
    for (int i = 0; i < entries; ++i) {
        bodies.push_back(std::string(entryBytes, static_cast<char>('a' + i % 26)));
        zip_file_add(za, ("data/e" + std::to_string(i) + ".txt").c_str(),
                     zip_source_buffer(za, bodies.back().data(), bodies.back().size(), 0), 0);
    }
    std::string tmpl = R"({"name": "Enemy", "children": [)";
    for (int i = 0; i < 20; ++i)
        tmpl += std::string(i ? "," : "") + R"({"name": "c)" + std::to_string(i) + R"(", "position": [0, 1, 0]})";
    tmpl += "]}";
    bodies.push_back(tmpl);
    zip_file_add(za, "enemy.json", zip_source_buffer(za, bodies.back().data(), bodies.back().size(), 0), 0);
    zip_close(za);
    zip_source_open(src);
    // Seeking to the end gives the archive's size for the buffer; the second seek goes back to
    // read it.
    zip_source_seek(src, 0, SEEK_END);
    std::vector<uint8_t> out(static_cast<size_t>(zip_source_tell(src)));
    zip_source_seek(src, 0, SEEK_SET);
    zip_source_read(src, out.data(), out.size());
    zip_source_close(src);
    zip_source_free(src);
    engine::ScrambleXor(out, kKey);
    return out;
}

void BM_OpenScrambledBundle(benchmark::State& state) {
    auto bytes = MakeArchive(static_cast<int>(state.range(0)), 4096);
    for (auto _ : state) {
        auto b = engine::AssetBundle::OpenScrambled(bytes, kKey);
        benchmark::DoNotOptimize(b);
    }
    // Counts the uncompressed text, not the archive's bytes: 16 entries make 65,536 bytes per
    // iteration.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0) * 4096);
}
BENCHMARK(BM_OpenScrambledBundle)->Arg(16)->Arg(256);

void BM_FirstTemplateLoad(benchmark::State& state) {
    auto bytes = MakeArchive(4, 64);
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh bundle for each iteration, opened off the clock, keeps an earlier iteration's
        // cached template from being measured.
        auto b = engine::AssetBundle::OpenScrambled(bytes, kKey);
        state.ResumeTiming();
        benchmark::DoNotOptimize(b->LoadTemplate("enemy.json"));
    }
}
BENCHMARK(BM_FirstTemplateLoad);

}  // namespace
