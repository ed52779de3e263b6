// Ray casts of one game frame: 200 walking enemies (capsules) and the level's
// boxes; 50 projectile rays of length 2 and one 30-unit beam per frame, all
// with the weapon's layer mask (-65: dead enemies on layer 6 are ignored).
//
// Every frame moves every enemy first, so the timings include bringing the
// collider index up to date. With Bullet installed, the same frame runs
// against a Bullet collision world holding the same shapes (its objects are
// moved with setWorldTransform + updateSingleAabb), and BM_CompareWithBullet
// reports both per-frame times and their ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh.h"

#ifdef HC_HAVE_BULLET
#include <btBulletCollisionCommon.h>
#endif

namespace {

using namespace engine;

constexpr int kEnemies = 200;
constexpr int kShortRays = 50;
constexpr float kShortLength = 2;
constexpr float kBeamLength = 30;
constexpr int kMask = -65;
constexpr float kRadius = 0.4f, kHeight = 1.8f;
constexpr int kRaySets = 64;  // frames of rays, cycled

struct Box {
    Vec3 center, size;
};

// Positions, rays and the level, shared by both engines.
struct Level {
    std::vector<Box> boxes;
    std::vector<Vec3> enemyStart;
    std::vector<bool> dead;
    struct FrameRays {
        Ray shortRays[kShortRays];
        Ray beam;
    };
    std::vector<FrameRays> rays;

    Level() {
        std::mt19937 rng(42);
        std::uniform_real_distribution<float> u(0, 1);
        boxes.push_back({{0, -0.5f, 30}, {40, 1, 80}});  // ground
        boxes.push_back({{-12, 2, 30}, {1, 4, 80}});     // walls
        boxes.push_back({{12, 2, 30}, {1, 4, 80}});
        for (int i = 0; i < 24; ++i)  // crates
            boxes.push_back({{-10 + 20 * u(rng), 0.5f, 5 + 60 * u(rng)}, Vec3{0.6f + u(rng)}});
        for (int i = 0; i < kEnemies; ++i) {
            enemyStart.push_back({-9.5f + (i % 20), 0, 10 + 5.0f * (i / 20) + u(rng)});
            dead.push_back(i % 10 == 3);
        }
        rays.resize(kRaySets);
        for (auto& f : rays) {
            for (auto& r : f.shortRays)
                r = Ray({-10 + 20 * u(rng), 0.3f + 1.5f * u(rng), 2 + 50 * u(rng)},
                        {0.2f * (u(rng) - 0.5f), 0.1f * (u(rng) - 0.5f), 1});
            f.beam = Ray({0, 1.5f, 0}, {16 * (u(rng) - 0.5f), 2 * (u(rng) - 0.5f), 30});
        }
    }
    // Enemies walk towards the player and start over at the back.
    Vec3 EnemyAt(int i, int64_t frame) const {
        Vec3 p = enemyStart[i];
        if (dead[i]) return p;
        p.z = 5 + std::fmod(p.z - 5 - 0.05f * static_cast<float>(frame) + 5000.0f, 50.0f);
        return p;
    }
};

const Level& TheLevel() {
    static const Level level;
    return level;
}

struct EngineScene {
    World world;
    std::vector<Transform*> enemies;
    int64_t frame = 0;

    EngineScene() {
        const Level& l = TheLevel();
        for (const Box& b : l.boxes) {
            GameObject& g = world.CreateObject("box");
            g.transform().SetPosition(b.center);
            g.AddComponent<BoxCollider>().SetSize(b.size);
        }
        for (int i = 0; i < kEnemies; ++i) {
            GameObject& g = world.CreateObject("enemy");
            g.transform().SetPosition(l.enemyStart[i]);
            g.SetLayer(l.dead[i] ? 6 : 0);
            auto& c = g.AddComponent<CapsuleCollider>();
            c.SetRadius(kRadius);
            c.SetHeight(kHeight);
            c.SetCenter({0, kHeight / 2, 0});
            enemies.push_back(&g.transform());
        }
    }
    void Move() {
        ++frame;
        const Level& l = TheLevel();
        for (int i = 0; i < kEnemies; ++i) enemies[i]->SetPosition(l.EnemyAt(i, frame));
    }
    int Cast() {
        const auto& f = TheLevel().rays[frame % kRaySets];
        int hits = 0;
        RaycastHit hit;
        for (const Ray& r : f.shortRays) hits += Physics::Raycast(r.origin, r.direction, kShortLength, kMask, &hit);
        hits += Physics::Raycast(f.beam.origin, f.beam.direction, kBeamLength, kMask, &hit);
        return hits;
    }
};

void BM_MoveOnly(benchmark::State& state) {
    EngineScene s;
    for (auto _ : state) s.Move();
}
BENCHMARK(BM_MoveOnly)->Unit(benchmark::kMicrosecond);

void BM_EngineFrame(benchmark::State& state) {
    EngineScene s;
    int64_t hits = 0;
    for (auto _ : state) {
        s.Move();
        hits += s.Cast();
    }
    state.counters["hits/frame"] = benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

void BM_EngineFrameStanding(benchmark::State& state) {
    EngineScene s;
    for (auto _ : state) {
        ++s.frame;  // new rays, nobody moves
        benchmark::DoNotOptimize(s.Cast());
    }
}
BENCHMARK(BM_EngineFrameStanding)->Unit(benchmark::kMicrosecond);

// A mesh collider of 65k triangles (a fine sphere), rays through and past it.
void BM_MeshCollider64k(benchmark::State& state) {
    World world;
    GameObject& g = world.CreateObject("mesh");
    g.transform().SetLocalScale({3, 2, 4});
    g.transform().SetEulerAngles({10, 20, 30});
    g.AddComponent<MeshCollider>().sharedMesh = primitives::Sphere(0.5f, 256, 128);
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> u(-2.5f, 2.5f);
    std::vector<Ray> rays;
    for (int i = 0; i < 256; ++i) rays.emplace_back(Vec3{u(rng), u(rng), -10}, Vec3{u(rng) * 0.1f, u(rng) * 0.1f, 1});
    size_t i = 0;
    int64_t hits = 0;
    RaycastHit hit;
    for (auto _ : state) hits += Physics::Raycast(rays[i++ % rays.size()], &hit, 100.0f);
    state.counters["hit ratio"] = benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MeshCollider64k)->Unit(benchmark::kNanosecond);

void BM_MeshBvhBuild64k(benchmark::State& state) {
    const auto mesh = primitives::Sphere(0.5f, 256, 128);
    for (auto _ : state) {
        TriangleBVH bvh(mesh->vertices(), mesh->triangles());
        benchmark::DoNotOptimize(bvh.nodeCount());
    }
}
BENCHMARK(BM_MeshBvhBuild64k)->Unit(benchmark::kMillisecond);

#ifdef HC_HAVE_BULLET

btVector3 Bt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }

// The same colliders in a Bullet collision world (dynamic AABB tree broadphase).
struct BulletScene {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<btCollisionObject*> enemies;

    explicit BulletScene(const EngineScene&) {
        const Level& l = TheLevel();
        for (const Box& b : l.boxes) {
            shapes.push_back(std::make_unique<btBoxShape>(Bt(b.size * 0.5f)));
            Add(shapes.back().get(), b.center, 1);
        }
        // Bullet's capsule height is the cylinder part only.
        shapes.push_back(std::make_unique<btCapsuleShape>(kRadius, kHeight - 2 * kRadius));
        for (int i = 0; i < kEnemies; ++i)
            enemies.push_back(
                Add(shapes.back().get(), l.enemyStart[i] + Vec3{0, kHeight / 2, 0}, 1 << (l.dead[i] ? 6 : 0)));
    }
    btCollisionObject* Add(btCollisionShape* shape, const Vec3& pos, int group) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shape);
        btTransform t;
        t.setIdentity();
        t.setOrigin(Bt(pos));
        o->setWorldTransform(t);
        world.addCollisionObject(o.get(), group, -1);
        objects.push_back(std::move(o));
        return objects.back().get();
    }
    // Copies the engine's enemy poses (as a game using Bullet would each frame).
    void Sync(const EngineScene& s) {
        for (int i = 0; i < kEnemies; ++i) {
            btTransform t;
            t.setIdentity();
            t.setOrigin(Bt(s.enemies[i]->position() + Vec3{0, kHeight / 2, 0}));
            enemies[i]->setWorldTransform(t);
            world.updateSingleAabb(enemies[i]);
        }
    }
    int Cast(int64_t frame) {
        const auto& f = TheLevel().rays[frame % kRaySets];
        int hits = 0;
        auto cast = [&](const Ray& r, float len) {
            const btVector3 from = Bt(r.origin), to = Bt(r.origin + r.direction * len);
            btCollisionWorld::ClosestRayResultCallback cb(from, to);
            cb.m_collisionFilterGroup = -1;
            cb.m_collisionFilterMask = kMask;
            world.rayTest(from, to, cb);
            hits += cb.hasHit();
        };
        for (const Ray& r : f.shortRays) cast(r, kShortLength);
        cast(f.beam, kBeamLength);
        return hits;
    }
};

void BM_BulletFrame(benchmark::State& state) {
    EngineScene s;
    BulletScene b(s);
    int64_t hits = 0;
    for (auto _ : state) {
        s.Move();
        b.Sync(s);
        hits += b.Cast(s.frame);
    }
    state.counters["hits/frame"] = benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BulletFrame)->Unit(benchmark::kMicrosecond);

// Both on the same frames, interleaved. The hit counts differ slightly: our
// shapes are exact, while Bullet's convex ray test works to a tolerance and
// also reports rays that start inside a shape (about 0.5% of these rays,
// nearly all grazing a capsule or starting inside one).
void BM_CompareWithBullet(benchmark::State& state) {
    EngineScene s;
    BulletScene b(s);
    using Clock = std::chrono::steady_clock;
    Clock::duration ours{}, theirs{};
    int64_t frames = 0, hitsOurs = 0, hitsBullet = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        s.Move();  // the game's own work, counted on both sides
        const auto t1 = Clock::now();
        hitsOurs += s.Cast();
        const auto t2 = Clock::now();
        b.Sync(s);
        hitsBullet += b.Cast(s.frame);
        const auto t3 = Clock::now();
        ours += (t1 - t0) + (t2 - t1);
        theirs += (t1 - t0) + (t3 - t2);
        ++frames;
    }
    auto us = [frames](Clock::duration d) {
        return std::chrono::duration<double, std::micro>(d).count() / static_cast<double>(frames);
    };
    state.counters["engine_us"] = us(ours);
    state.counters["bullet_us"] = us(theirs);
    state.counters["bullet/engine"] = us(theirs) / us(ours);
    state.counters["hits/frame"] = static_cast<double>(hitsOurs) / static_cast<double>(frames);
    state.counters["bullet hits/frame"] = static_cast<double>(hitsBullet) / static_cast<double>(frames);
}
BENCHMARK(BM_CompareWithBullet)->Unit(benchmark::kMicrosecond)->Iterations(20000);

#endif  // HC_HAVE_BULLET

}  // namespace
