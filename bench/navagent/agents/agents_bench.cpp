// 1,000 root-motion agents walking on a baked 100 x 100 m mesh with
// obstacles, and the bake of that mesh.
//
// Figures: BM_BakeMesh reports the bake time; BM_AgentsFrame reports one frame
// of the whole World (agents' steering, navigation system, animators and root
// motion) and "per_agent", the time per agent per frame, with the caches warm
// (the same crowd every frame). BM_AgentsFrameCold steps kColdCrowds crowds of
// 1,000 agents one frame each in turn, so a crowd's agents and mesh are out of
// the caches when its frame comes, beside the same number of Detour crowds
// (dtCrowd, path following with turn anticipation and corridor optimisation,
// no avoidance: our agents do not avoid each other either) on the same level,
// stepped the same way, and prints both per-agent times and their ratio.
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <benchmark/benchmark.h>

#include <chrono>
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

// Random points on the mesh, the same sequence for every crowd.
struct PointsOnMesh {
    const engine::NavMesh& mesh;
    std::mt19937 rng{7};
    std::uniform_real_distribution<float> u{-48, 48};

    explicit PointsOnMesh(const engine::NavMesh& m) : mesh(m) {}
    Vec3 operator()() {
        engine::NavMeshHit hit;
        while (!mesh.SamplePosition({u(rng), 0, u(rng)}, &hit, 0.5f, -1)) {
        }
        return hit.position;
    }
};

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
        PointsOnMesh onMesh(*mesh);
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

namespace {

constexpr int kColdCrowds = 8;
constexpr int kColdAgents = 1000;

// The peer: Detour's own crowd on a mesh baked from the same level, agents
// sent on to a new goal near them when they arrive, as ours are.
struct DetourPeer {
    std::shared_ptr<engine::NavMesh> mesh;
    dtCrowd* crowd = dtAllocCrowd();
    std::vector<Vec3> goals;
    size_t nextGoal = 0;
    int arrivals = 0;
    dtQueryFilter filter;

    void SendOn(int i) {
        const Vec3 g = goals[nextGoal++ % goals.size()];
        const float* ext = crowd->getQueryExtents();
        dtPolyRef ref = 0;
        float pt[3];
        const float p[3] = {g.x, g.y, g.z};
        mesh->Query()->findNearestPoly(p, ext, &filter, &ref, pt);
        if (ref) crowd->requestMoveTarget(i, ref, pt);
    }

    explicit DetourPeer(int count) {
        mesh = engine::NavMesh::Bake(Level());
        crowd->init(count, 0.6f, const_cast<dtNavMesh*>(mesh->Detour()));
        PointsOnMesh onMesh(*mesh);
        for (int i = 0; i < 4096; ++i) goals.push_back(onMesh());
        dtCrowdAgentParams params{};
        params.radius = 0.5f;
        params.height = 2.0f;
        params.maxAcceleration = 8.0f;
        params.maxSpeed = 1.5f;  // the walk clip's root motion
        params.collisionQueryRange = params.radius * 12.0f;
        params.pathOptimizationRange = params.radius * 30.0f;
        params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
        for (int i = 0; i < count; ++i) {
            const Vec3 p = onMesh();
            const float pos[3] = {p.x, p.y, p.z};
            crowd->addAgent(pos, &params);
        }
        for (int i = 0; i < count; ++i) SendOn(i);
        for (int f = 0; f < 10; ++f) Step();
    }
    ~DetourPeer() { dtFreeCrowd(crowd); }

    void Step() {
        crowd->update(1.0f / 60.0f, nullptr);
        for (int i = 0; i < crowd->getAgentCount(); ++i) {
            const dtCrowdAgent* a = crowd->getAgent(i);
            const float dx = a->npos[0] - a->targetPos[0], dz = a->npos[2] - a->targetPos[2];
            if (dx * dx + dz * dz < 0.2f * 0.2f) {
                ++arrivals;
                SendOn(i);
            }
        }
    }
};

void BM_AgentsFrameCold(benchmark::State& state) {
    std::vector<std::unique_ptr<Crowd>> ours;
    std::vector<std::unique_ptr<DetourPeer>> theirs;
    for (int i = 0; i < kColdCrowds; ++i) {
        ours.push_back(std::make_unique<Crowd>(kColdAgents));
        theirs.push_back(std::make_unique<DetourPeer>(kColdAgents));
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration oursTime{}, theirsTime{};
    int64_t frames = 0;
    size_t next = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        ours[next]->world.Step();
        const auto t1 = Clock::now();
        theirs[next]->Step();
        const auto t2 = Clock::now();
        oursTime += t1 - t0;
        theirsTime += t2 - t1;
        ++frames;
        next = (next + 1) % ours.size();
    }
    auto us = [frames](Clock::duration d) {
        return std::chrono::duration<double, std::micro>(d).count() / static_cast<double>(frames) / kColdAgents;
    };
    state.counters["per_agent_us"] = us(oursTime);
    state.counters["detour_per_agent_us"] = us(theirsTime);
    state.counters["detour/ours"] = us(theirsTime) / us(oursTime);
    int arrivals = 0, detourArrivals = 0;
    for (auto& c : ours) arrivals += c->arrivals;
    for (auto& c : theirs) detourArrivals += c->arrivals;
    state.counters["arrivals"] = arrivals;
    state.counters["detour_arrivals"] = detourArrivals;
}
BENCHMARK(BM_AgentsFrameCold)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
