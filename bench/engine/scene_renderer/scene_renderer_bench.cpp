// The window renderer's scene pass at the game's worst case: 200 enemies
// (a capsule mesh each, plus a capsule collider) on a floor, seen by a
// perspective camera. Reports triangles per frame; the pass must stay well
// under a 60 fps frame (16.7 ms) to leave room for rasterising.
#include <benchmark/benchmark.h>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/scene_renderer.h"

namespace {

using namespace engine;

void BM_CollectEnemies(benchmark::State& state) {
    const bool meshes = state.range(0) != 0;
    Input::SetScreenSize(1080, 1920);
    World world;
    GameObject& camObj = world.CreateObject("Camera");
    camObj.SetTag(Camera::kMainCameraTag);
    camObj.transform().SetPosition({0, 6, -12});
    camObj.transform().SetEulerAngles({20, 0, 0});
    Camera& cam = camObj.AddComponent<Camera>();
    GameObject& floor = world.CreateObject("Floor");
    floor.AddComponent<MeshFilter>().sharedMesh = primitives::Plane(60, 10);
    floor.AddComponent<MeshRenderer>();
    auto body = primitives::Capsule(0.4f, 1.8f, 16, 6);
    for (int i = 0; i < 200; ++i) {
        GameObject& e = world.CreateObject("Enemy");
        e.transform().SetPosition({static_cast<float>(i % 20) * 1.5f - 15, 0.9f, static_cast<float>(i / 20) * 2.5f});
        e.AddComponent<CapsuleCollider>();
        if (meshes) {
            e.AddComponent<MeshFilter>().sharedMesh = body;
            e.AddComponent<MeshRenderer>();
        }
    }
    world.Step();
    SceneRenderer renderer;
    std::vector<ScreenTriangle> tris;
    for (auto _ : state) {
        renderer.Collect(world, cam, &tris);
        benchmark::DoNotOptimize(tris.data());
    }
    state.counters["triangles"] = static_cast<double>(tris.size());
}
BENCHMARK(BM_CollectEnemies)->Arg(0)->Arg(1)->ArgNames({"meshes"})->Unit(benchmark::kMillisecond);

}  // namespace
