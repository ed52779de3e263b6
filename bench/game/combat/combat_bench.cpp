// One frame of a busy level: 200 walking enemies, 50 projectiles in flight
// (each casting its 5-unit ray every frame) and the hand's 30-unit beam.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/store/store.h"
#include "game/audio_manager.h"
#include "game/ball.h"
#include "game/boot.h"
#include "game/enemy.h"
#include "game/game_manager.h"
#include "game/game_set.h"
#include "game/hand.h"
#include "game/matter.h"
#include "game/player.h"
#include "sdk/loom.h"
#include "sdk/testing/recording_native_interface.h"

namespace {

// Assembles a playable level without real input or an audio backend, then times World::Step over
// it. The Battlefield constructor prepares process-wide state first, then the scene, then the
// projectiles and a held pointer. The benchmark steps that world and calls Refill at intervals
// with the clock paused. The walking and flying counts are read after the loop.
constexpr int kEnemies = 200;
constexpr int kBalls = 50;

// Owns the world and its temporary data directory. It also resets global input and GameSet state,
// so two instances must not be alive at once.
class Battlefield {
public:
    Battlefield() {
        char tmpl[] = "/tmp/hc-combat-bench-XXXXXX";
        dir_ = ::mkdtemp(tmpl);
        // The directory has to be set before Reload, so that preferences are read from the new
        // temporary location.
        engine::SetDataDirectory(dir_ + "/data");
        engine::Prefs::Reload();
        engine::SetLogLevel(engine::LogLevel::Error);
        engine::Input::Reset();
        engine::Input::SetScreenSize(1080, 1920);
        engine::Audio::SetBackend(nullptr);
        native_ = sdk::testing::RecordingNativeInterface::Install();
        game::GameSet::ResetForTests();

        world = std::make_unique<engine::World>();
        game::Boot(*world);
        Loom::Initialize();
        engine::World& w = *world;
        // The callback fills gm and balls_ by reference, and both are used straight after the
        // batch.
        w.BuildBatch([&] {
            gm = &w.CreateObject("GameManager").AddComponent<game::GameManager>();
            for (bool first : {true, false}) {
                engine::GameObject& a = w.CreateObject(first ? "AudioManager" : "AudioManager2");
                auto& src = a.AddComponent<engine::AudioSource>();
                auto& am = a.AddComponent<game::AudioManager>();
                am.source = engine::Ref<engine::AudioSource>(&src);
                am.a = first;
            }
            engine::GameObject& cam = w.CreateObject("Main Camera");
            cam.SetTag(engine::Camera::kMainCameraTag);
            cam.transform().SetPosition({0, -1.5f, 10});
            cam.AddComponent<engine::Camera>();
            balls_ = &w.CreateObject("BallTans").transform();
        });
        gm->BallTans = engine::Ref<engine::Transform>(balls_);
        gm->PlayGameBool = true;
        auto& gs = game::GameSet::instance();
        gs.userData.LevelIndex = 2;
        gs.userData.SaveAtTag = game::AllAttackEvent::ElectricAt;
        gs.matter->AllLevelUrl.clear();
        player = &w.CreateObject("Player").AddComponent<game::Player>();
        w.StepFrames(10);

        // Enemies on a grid far ahead, off the beam's line: they walk for the
        // whole run (Refill puts them back). The beam meets a wall.
        engine::Transform* proto = gs.matter->GetTransformByUrl("enemies/grunt.json");
        for (int i = 0; i < kEnemies; ++i) {
            engine::GameObject& g = w.Instantiate(proto->gameObject());
            // Columns are 2 apart and rows 3 apart: i = 45 gives column 5 and row 2, so x = -9.5
            // and z = 66. Entry i here must stay paired with entry i of enemies_, because Refill
            // matches them by index.
            start_.push_back({-19.5f + 2.0f * (i % 20), -2.4f, 60.0f + 3.0f * (i / 20)});
            g.transform().SetPosition(start_.back());
            auto* e = g.GetComponent<game::Enemy>();
            e->IsWalk = true;
            enemies_.emplace_back(e);
        }
        engine::GameObject& wall = w.CreateObject("Wall");
        wall.transform().SetPosition({0, -1.5f, 20});
        wall.AddComponent<engine::BoxCollider>().SetSize({4, 4, 0.2f});
        ballProto_ = gs.matter->GetComponentByUrl<game::Ball>(gs.matter->ElectricEffUrl);
        // Needs ballProto_, which it dereferences, and start_ already filled.
        Refill();
        // Hold past the threshold: the beam runs every frame from now on.
        engine::Input::FeedPointerDown({540, 960});
        // Runs the hold through untimed, before the benchmark's first measured frame.
        w.StepSeconds(1);
    }
    ~Battlefield() {
        // The world goes first, while GameSet and the data directory still exist for anything its
        // teardown touches.
        world.reset();
        game::GameSet::ResetForTests();
        std::filesystem::remove_all(dir_);
    }

    // Tops the projectiles up to kBalls fresh ones (each lives 3 s) and
    // puts the enemies back on their start points.
    void Refill() {
        // An enemy that no longer exists yields null from its Ref and is skipped, so the walking
        // count can fall but is never topped up.
        for (size_t i = 0; i < enemies_.size(); ++i)
            if (game::Enemy* e = enemies_[i].get()) e->transform().SetPosition(start_[i]);
        // Balls that have already gone are skipped; the survivors are destroyed, so old and new
        // ones don't add up beyond kBalls.
        for (auto& b : live_)
            if (game::Ball* p = b.get()) world->Destroy(p->gameObject());
        live_.clear();
        for (int i = 0; i < kBalls; ++i) {
            game::Ball& b = world->Instantiate(*ballProto_, balls_);
            b.transform().SetPosition({-10.0f + 0.4f * i, 3.0f, 3.0f});  // above the enemies: no hit ends the run
            // Aims almost straight along z: 100 units ahead with a 0.2 drift in x. Starting x runs
            // from -10 to 9.6 at i = 49.
            b.Pos = b.transform().position() + engine::Vec3{0.2f, 0, 100};
            b.ShootBool = true;
            live_.emplace_back(&b);
        }
    }

    std::unique_ptr<engine::World> world;
    game::GameManager* gm = nullptr;
    game::Player* player = nullptr;

private:
    std::string dir_;
    std::shared_ptr<sdk::testing::RecordingNativeInterface> native_;
    engine::Transform* balls_ = nullptr;
    game::Ball* ballProto_ = nullptr;
    std::vector<engine::Ref<game::Ball>> live_;
    std::vector<engine::Ref<game::Enemy>> enemies_;
    std::vector<engine::Vec3> start_;

public:
    int Walking() const {
        int n = 0;
        // Tests the Ref before using it, since an enemy may have been destroyed during the run.
        for (auto& e : enemies_)
            if (e && e->IsWalk && !e->IsDead()) ++n;
        return n;
    }
    int Flying() const {
        int n = 0;
        for (auto& b : live_)
            if (b && b->ShootBool) ++n;
        return n;
    }
};

void BM_CombatFrame(benchmark::State& state) {
    Battlefield field;
    int frame = 0;
    for (auto _ : state) {
        field.world->Step();
        // Refills after every 90 timed frames. At 60 steps a second that is 1.5 s, half a
        // projectile's 3 s life, so the balls are replaced before they expire.
        if (++frame % 90 == 0) {
            state.PauseTiming();
            field.Refill();
            // This extra step keeps the first frame of the new projectiles, and the destruction of
            // the old ones, out of the measured time.
            field.world->Step();
            state.ResumeTiming();
        }
    }
    // What the last frame held (a check that the scene stayed busy).
    state.counters["walking"] = field.Walking();
    state.counters["flying"] = field.Flying();
}
// A longer minimum time lets the average span several refills: at 1 ms a frame, 2 s is about 2,000
// frames and 22 refills.
BENCHMARK(BM_CombatFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
