// Plane splits of icospheres (1,280 to 1,310,720 triangles, with uvs,
// normals and tangents) and a 1000 x 1000 height field cut nearly flat, eight
// seeded planes each, both halves capped. Per mesh: triangles per second of
// the split and of each phase; the floor, one core copying the same vertex
// and index data once (what any split must at least write); and where CGAL
// is present its closed-volume clip of both halves on the same meshes and
// planes. The table at the end gives all three per mesh, the ratios, and
// how the split's time grows with the mesh (t ~ n^k, k from the smallest to
// the largest icosphere).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <cstring>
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

// The floor: the mesh's vertex and index data copied once by one core into
// buffers already paged in.
void BM_CopyFloor(benchmark::State& state, const Subject* s) {
    const MeshInfo& m = s->mesh;
    std::vector<SplitMesh::Vec3> vertices(m.vertices.size()), normals(m.normals.size());
    std::vector<SplitMesh::Vec2> uvs(m.uvs.size());
    std::vector<SplitMesh::Vec4> tangents(m.tangents.size());
    std::vector<int32_t> triangles(m.triangles.size());
    auto copy = [](auto& to, const auto& from) {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(from[0]));
        benchmark::DoNotOptimize(to.data());
    };
    for (auto _ : state) {
        copy(vertices, m.vertices);
        copy(uvs, m.uvs);
        copy(normals, m.normals);
        copy(tangents, m.tangents);
        copy(triangles, m.triangles);
        benchmark::ClobberMemory();
    }
    const double tris = double(m.TriangleCount()) * double(state.iterations());
    state.SetItemsProcessed(static_cast<int64_t>(tris));
    state.counters["tris_per_s"] = benchmark::Counter(tris, benchmark::Counter::kIsRate);
}

// Both halves: the mesh clipped by the plane and, from a fresh copy, by the
// plane turned round.
void BM_CgalClip(benchmark::State& state, Subject* s) {
    if (!s->cgal) s->cgal = SplitBench::ToCgal(s->mesh);
    size_t clips = 0;
    for (auto _ : state) {
        double seconds = 0;
        for (const Plane& p : s->planes) {
            for (const Vec3& normal : {p.normal, -p.normal}) {
                const double t = SplitBench::CgalClipSeconds(*s->cgal, p.point, normal);
                if (t < 0) state.SkipWithError("CGAL clip failed");
                seconds += std::fabs(t);
            }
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
        benchmark::RegisterBenchmark(("CopyFloor/" + s.name).c_str(), BM_CopyFloor, &s)
            ->Unit(benchmark::kMillisecond);
        if (SplitBench::CgalAvailable())
            benchmark::RegisterBenchmark(("CgalClip/" + s.name).c_str(), BM_CgalClip, &s)
                ->UseManualTime()
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    // Seconds of one cut (both halves), or of one copy for the floor.
    auto perCut = [&](const std::string& name, double cutsPerIteration) {
        auto it = reporter.seconds.find(name);
        return it == reporter.seconds.end() ? -1.0 : it->second / cutsPerIteration;
    };
    std::printf("\n%-24s %12s %12s %12s %12s %12s\n", "mesh (per cut)", "split Mtri/s", "floor Mtri/s",
                "split/floor", "CGAL Mtri/s", "CGAL/split");
    for (const Subject& s : subjects) {
        const double tris = double(s.mesh.TriangleCount());
        const double ours = perCut("Split/" + s.name, double(s.planes.size()));
        const double floor = perCut("CopyFloor/" + s.name, 1);
        const double peer = perCut("CgalClip/" + s.name + "/iterations:1/manual_time", double(s.planes.size()));
        if (ours <= 0) continue;
        std::printf("%-24s %12.1f", s.name.c_str(), tris / ours * 1e-6);
        if (floor > 0)
            std::printf(" %12.1f %12.2f", tris / floor * 1e-6, ours / floor);
        else
            std::printf(" %12s %12s", "-", "-");
        if (peer > 0)
            std::printf(" %12.2f %12.1f\n", tris / peer * 1e-6, peer / ours);
        else
            std::printf(" %12s %12s\n", "-", "-");
    }
    const Subject& small = subjects.front();
    const Subject& large = subjects[subjects.size() - 2];  // the largest icosphere
    const double tSmall = perCut("Split/" + small.name, double(small.planes.size()));
    const double tLarge = perCut("Split/" + large.name, double(large.planes.size()));
    if (tSmall > 0 && tLarge > 0)
        std::printf("growth: t ~ n^%.3f from %zu to %zu triangles\n",
                    std::log(tLarge / tSmall) /
                        std::log(double(large.mesh.TriangleCount()) / double(small.mesh.TriangleCount())),
                    small.mesh.TriangleCount(), large.mesh.TriangleCount());
    if (!SplitBench::CgalAvailable()) std::printf("CGAL not found at configure time: no peer.\n");
    benchmark::Shutdown();
    return 0;
}
