// 1,000 root-motion agents walking on a baked 100 x 100 m mesh with
// obstacles, and the bake of that mesh.
//
// Figures: BM_BakeMesh reports the bake time; BM_AgentsFrame reports one frame
// of the whole World (agents' steering, navigation system, animators and root
// motion) and "per_agent", the time per agent per frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/nav/agent.h"
#include "engine/nav/navmesh.h"
#include "navagent/root_motion_nav_mesh_agent.h"

namespace {

using engine::Vec3;

const char* kController = R"({
  "parameters": [ { "name": "Locomotion", "type": "float" } ],
  "states": [ { "name": "Locomotion", "clip": { "length": 1, "loop": true,
      "rootMotion": { "velocity": [0, 0, 1.5], "scaleParameter": "Locomotion" } } } ]
})";

// A 100 x 100 m floor with a grid of 2 x 2 m pillars and a few long walls.
engine::NavMeshSource Level() {
    engine::NavMeshSource src;
    src.AddQuad({-50, 0, -50}, {50, 0, 50});
    for (int i = -4; i <= 4; ++i)
        for (int j = -4; j <= 4; ++j)
            if ((i + j) % 2 == 0) src.AddBox({i * 10.0f + 5, 1, j * 10.0f + 5}, {2, 2, 2});
    src.AddBox({-20, 1, 0}, {20, 2, 1});
    src.AddBox({20, 1, -25}, {1, 2, 30});
    return src;
}

void BM_BakeMesh(benchmark::State& state) {
    const engine::NavMeshSource src = Level();
    int polys = 0;
    for (auto _ : state) {
        auto mesh = engine::NavMesh::Bake(src);
        if (!mesh)
            state.SkipWithError("bake failed");
        else
            polys = mesh->PolygonCount();
        benchmark::DoNotOptimize(mesh);
    }
    state.counters["polygons"] = polys;
}
BENCHMARK(BM_BakeMesh)->Unit(benchmark::kMillisecond);

struct Crowd {
    engine::World world;
    std::shared_ptr<engine::NavMesh> mesh;
    std::vector<Vec3> goals;
    std::vector<navagent::RootMotionNavMeshAgent*> movers;
    size_t nextGoal = 0;
    int arrivals = 0;

    void SendOn(navagent::RootMotionNavMeshAgent* m) {
        const Vec3 g = goals[nextGoal++ % goals.size()];
        m->SetDestination(g, [this, m](bool) {
            ++arrivals;
            SendOn(m);
        });
    }

    explicit Crowd(int count) {
        mesh = engine::NavMesh::Bake(Level());
        engine::NavMesh::SetActive(world, mesh);
        auto controller = engine::AnimatorController::FromText(kController, nullptr);
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> u(-48, 48);
        auto onMesh = [&] {
            engine::NavMeshHit hit;
            while (!mesh->SamplePosition({u(rng), 0, u(rng)}, &hit, 0.5f, -1)) {
            }
            return hit.position;
        };
        for (int i = 0; i < 4096; ++i) goals.push_back(onMesh());
        for (int i = 0; i < count; ++i) {
            engine::GameObject& g = world.CreateObject("Agent" + std::to_string(i));
            g.transform().SetPosition(onMesh());
            g.AddComponent<engine::NavMeshAgent>().stoppingDistance = 0.2f;
            g.AddComponent<engine::Animator>().SetController(controller);
            movers.push_back(&g.AddComponent<navagent::RootMotionNavMeshAgent>());
        }
        // Short legs keep every agent walking: goals are drawn near each agent.
        for (auto* m : movers) SendOn(m);
        world.StepFrames(10);  // start hooks and the first steps out of the timing
    }
};

void BM_AgentsFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Crowd crowd(count);
    for (auto _ : state) crowd.world.Step();
    state.counters["per_agent"] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["arrivals"] = crowd.arrivals;
}
BENCHMARK(BM_AgentsFrame)->Arg(1000)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
