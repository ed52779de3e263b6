// Plane splits of icospheres (1,280 to 1,310,720 triangles) and a 1000 x 1000
// height field cut nearly flat, eight seeded planes each: triangles per second
// per phase and whole, and where CGAL is present its closed-volume clip on
// the same meshes and planes, with our time over CGAL's printed at the end.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>

#include "cgal_peer.h"
#include "meshsplit/plane_cut.h"
#include "meshsplit/primitives.h"

namespace {

using SplitMesh::CutByPlane;
using SplitMesh::CutStatus;
using SplitMesh::CutTimings;
using SplitMesh::MeshInfo;
using SplitMesh::Vec3;

struct Plane {
    Vec3 point, normal;
};

struct Subject {
    std::string name;
    MeshInfo mesh;
    std::vector<Plane> planes;
    std::shared_ptr<SplitBench::CgalMesh> cgal;
};

Subject MakeIcoSphere(int subdivisions) {
    Subject s;
    s.mesh = SplitMesh::Primitives::IcoSphere(subdivisions);
    s.name = "icosphere/" + std::to_string(s.mesh.TriangleCount());
    std::mt19937 rng(1000 + subdivisions);
    std::uniform_real_distribution<float> u(-1, 1);
    for (int k = 0; k < 8; ++k) s.planes.push_back({Vec3(u(rng), u(rng), u(rng)) * 0.5f, {u(rng), u(rng), u(rng)}});
    return s;
}

Subject MakeHeightField() {
    Subject s;
    s.mesh = SplitMesh::Primitives::HeightField(1000, 10.0f, [](float x, float z) {
        return 0.2f * std::sin(x * 1.3f) * std::cos(z * 0.9f) + 0.05f * std::sin(x * 7.1f + z * 5.3f);
    });
    s.name = "heightfield/" + std::to_string(s.mesh.TriangleCount());
    std::mt19937 rng(77);
    std::uniform_real_distribution<float> u(-1, 1);
    for (int k = 0; k < 8; ++k)
        s.planes.push_back({{5 + 4 * u(rng), 0.05f * u(rng), 5 + 4 * u(rng)}, {0.02f * u(rng), 1, 0.02f * u(rng)}});
    return s;
}

std::vector<Subject>& Subjects() {
    static std::vector<Subject> all;
    return all;
}

void BM_Split(benchmark::State& state, const Subject* s) {
    CutTimings timings;
    size_t cuts = 0;
    for (auto _ : state) {
        for (const Plane& p : s->planes) {
            SplitMesh::CutOptions options;
            options.timings = &timings;
            auto r = CutByPlane(s->mesh, p.point, p.normal, options);
            if (r.status != CutStatus::Split) state.SkipWithError("a plane did not split the mesh");
            benchmark::DoNotOptimize(r);
            ++cuts;
        }
    }
    const double tris = double(s->mesh.TriangleCount()) * double(cuts);
    state.SetItemsProcessed(static_cast<int64_t>(tris));
    state.counters["classify_split_tris_per_s"] = tris / timings.classifyAndSplit;
    state.counters["weld_tris_per_s"] = tris / timings.weld;
    state.counters["cap_tris_per_s"] = tris / timings.cap;
    state.counters["tris_per_s"] = benchmark::Counter(tris, benchmark::Counter::kIsRate);
}

void BM_CgalClip(benchmark::State& state, Subject* s) {
    if (!s->cgal) s->cgal = SplitBench::ToCgal(s->mesh);
    size_t clips = 0;
    for (auto _ : state) {
        double seconds = 0;
        for (const Plane& p : s->planes) {
            const double t = SplitBench::CgalClipSeconds(*s->cgal, p.point, p.normal);
            if (t < 0) state.SkipWithError("CGAL clip failed");
            seconds += std::fabs(t);
            ++clips;
        }
        state.SetIterationTime(seconds);
    }
    const double tris = double(s->mesh.TriangleCount()) * double(clips);
    state.SetItemsProcessed(static_cast<int64_t>(tris));
    state.counters["tris_per_s"] = benchmark::Counter(tris, benchmark::Counter::kIsRate);
}

// Keeps the real time per iteration of every run for the ratio table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && !r.error_occurred)
                seconds[r.benchmark_name()] = r.real_accumulated_time / double(r.iterations);
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    auto& subjects = Subjects();
    for (int k = 3; k <= 8; ++k) subjects.push_back(MakeIcoSphere(k));
    subjects.push_back(MakeHeightField());
    for (Subject& s : subjects) {
        benchmark::RegisterBenchmark(("Split/" + s.name).c_str(), BM_Split, &s)->Unit(benchmark::kMillisecond);
        if (SplitBench::CgalAvailable())
            benchmark::RegisterBenchmark(("CgalClip/" + s.name).c_str(), BM_CgalClip, &s)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (!SplitBench::CgalAvailable()) {
        std::printf("\nCGAL not found at configure time: no peer ratios.\n");
        return 0;
    }
    std::printf("\n%-26s %14s %14s %12s\n", "mesh (8 planes)", "ours ms", "CGAL ms", "ours / CGAL");
    for (const Subject& s : subjects) {
        auto ours = reporter.seconds.find("Split/" + s.name);
        auto peer = reporter.seconds.find("CgalClip/" + s.name + "/manual_time");
        if (ours == reporter.seconds.end() || peer == reporter.seconds.end()) continue;
        std::printf("%-26s %14.2f %14.2f %12.4f\n", s.name.c_str(), ours->second * 1e3, peer->second * 1e3,
                    ours->second / peer->second);
    }
    benchmark::Shutdown();
    return 0;
}
