// A whole window frame (scene pass, SDL rasterising, present) with 200
// enemies on a floor and a few UI panels. Needs a display: run it under
// `xvfb-run -a` where there is none.
#include <benchmark/benchmark.h>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/standalone/window_loop.h"
#include "engine/render/standalone/window_renderer.h"

namespace {

using namespace engine;

// Fills a world, opens a window and times drawing plus presenting. The display check comes first,
// and either a missing display or a failed Open ends the benchmark with an error before the loop.
// The world is stepped once during setup and not again, so the timed frames draw an unchanging
// scene and contain no simulation cost.
void BM_WindowFrame(benchmark::State& state) {
    if (!DisplayAvailable()) {
        state.SkipWithError("no display (run under xvfb-run -a)");
        return;
    }
    Input::SetScreenSize(1080, 1920);
    World world;
    GameObject& camObj = world.CreateObject("Camera");
    camObj.SetTag(Camera::kMainCameraTag);
    camObj.transform().SetPosition({0, 6, -12});
    camObj.transform().SetEulerAngles({20, 0, 0});
    camObj.AddComponent<Camera>();
    GameObject& floor = world.CreateObject("Floor");
    floor.AddComponent<MeshFilter>().sharedMesh = primitives::Plane(60, 10);
    floor.AddComponent<MeshRenderer>();
    auto body = primitives::Capsule(0.4f, 1.8f, 16, 6);
    for (int i = 0; i < 200; ++i) {
        GameObject& e = world.CreateObject("Enemy");
        // Twenty enemies to a row, ten rows. For i = 45, column 5 and row 2 give x = -7.5 and z =
        // 5.
        e.transform().SetPosition({static_cast<float>(i % 20) * 1.5f - 15, 0.9f, static_cast<float>(i / 20) * 2.5f});
        e.AddComponent<MeshFilter>().sharedMesh = body;
        e.AddComponent<MeshRenderer>();
    }
    world.Step();
    WindowRenderer window;
    std::string error;
    if (!window.Open({}, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        window.Draw(world);
        // Present is inside the timed loop, so any time it spends waiting counts towards the
        // frame.
        window.Present();
    }
    state.counters["triangles"] = window.lastTriangleCount();
}
BENCHMARK(BM_WindowFrame)->Unit(benchmark::kMillisecond);

}  // namespace
