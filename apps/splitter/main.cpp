// The splitter demo: a box, a torus, a U shape and a blob in the game's
// window; a swipe across them cuts what it crosses, the pieces drawn apart
// along the cut's normal, as often as one likes; R puts every shape back.
// Without a display (or with --headless) it runs its frames headless, which
// is only useful with a scripted swipe (--input).
#include <cstdio>
#include <string>
#include <vector>

#include "apps/game/options.h"
#include "apps/splitter/demo_components.h"
#include "engine/assets/resources.h"
#include "engine/core/content.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh.h"
#include "engine/ui/ui.h"
#ifdef HC_WINDOW_BUILD
#include "engine/render/standalone/window_loop.h"
#endif

namespace {

constexpr const char* kScene = "scenes/splitter_demo.json";
constexpr int kScreenWidth = 1280, kScreenHeight = 800;  // the demo's logical screen, landscape

std::string Usage() {
    return R"(Usage: splitter-demo [options]

Opens the mesh splitter's demo scene in a window: swipe (drag with the
left mouse button) across a shape to cut it; R puts every shape back;
Escape or closing the window quits.

Options:
  --headless         run without a window (with --frames or --input)
  --frames N         stop after N frames (60 frames = 1 s)
  --input FILE       play a scripted pointer input (lines "<frame> down|move|up x y"
                     in screen pixels of the 1280 x 800 screen, origin bottom-left)
  --screenshot FILE  window runs: save the last frame drawn as a BMP file
  --content DIR      read resources from DIR before the shipped content
  --log LEVEL        debug, info, warning, error or off (default info)
  -h, --help         show this text
)";
}

// The builder of scene 0: it runs at the first load and again whenever DemoControls reloads the
// active scene, reading the file anew each time. A missing or malformed file is logged and leaves
// the scene empty, without ending the program.
void BuildDemoScene(engine::World& world) {
    std::string error;
    auto text = engine::Resources::LoadText(kScene, &error);
    if (!text) {
        engine::LogError("splitter demo: ", error);
        return;
    }
    // With exceptions switched off, a syntax error gives a discarded value, which has to be tested
    // before use.
    engine::Json scene = engine::Json::parse(*text, nullptr, false);
    if (scene.is_discarded()) {
        engine::LogError("splitter demo: ", kScene, " is not valid JSON");
        return;
    }
    // Resolves every asset reference to null; the shapes get their meshes from DemoShape::Awake,
    // which fills filters that hold none.
    auto noAssets = [](const std::string&, std::type_index) { return std::shared_ptr<void>(); };
    for (const auto& e : engine::BuildScene(world, scene, noAssets, kScene)) engine::LogError("splitter demo: ", e);
}

}  // namespace

int main(int argc, char** argv) {
    int exitCode = 0;
    auto options = app::StartOptions({argv + 1, argv + argc}, "splitter-demo", Usage(), &exitCode);
    // No options means the run ends here, with the exit code StartOptions has set.
    if (!options) return exitCode;
    if (!options->contentDir.empty()) {
        auto roots = engine::Resources::DefaultRoots();
        roots.insert(roots.begin(), options->contentDir);
        engine::Resources::SetRoots(roots);
    }

    // All component types are registered before LoadSceneNow, because the scene file names its
    // components and they are looked up while it is built.
    engine::RegisterRenderTypes();
    engine::RegisterPhysicsTypes();
    engine::RegisterUiTypes();
    splitdemo::RegisterDemoTypes();
    engine::Input::SetScreenSize(kScreenWidth, kScreenHeight);
    engine::World world;
    world.RegisterScene(0, BuildDemoScene);
    world.LoadSceneNow(0);

    // Declared outside the window block, since the window callbacks hold it by reference and the
    // headless run below may use it too. Loading it before a window opens lets a bad file end the
    // run with code 2 straight away.
    engine::ScriptedInput script;
    std::string error;
    if (!options->inputScript.empty() && !script.LoadFile(options->inputScript, &error)) {
        std::fprintf(stderr, "splitter-demo: input script %s: %s\n", options->inputScript.c_str(), error.c_str());
        return 2;
    }
#ifdef HC_WINDOW_BUILD
    if (!options->headless && engine::DisplayAvailable()) {
        engine::WindowRunOptions w;
        w.window.title = "Mesh splitter demo";
        // Three quarters of the logical 1280 x 800 screen, so the aspect ratio stays 8:5.
        w.window.width = 960;
        w.window.height = 600;
        w.frames = options->frames;
        w.screenshot = options->screenshot;
        // Attached only once the window is open; if none opens, the script is still unattached for
        // the headless run to attach.
        w.onOpen = [&] {
            if (!options->inputScript.empty()) script.Attach(world);
        };
        if (!options->inputScript.empty())
            w.afterStep = [&](int64_t) {
                // A scripted run without a frame count ends with its script; with --frames the
                // count decides instead.
                if (script.Finished() && options->frames < 0) world.Quit();
            };
        const engine::WindowRunResult r = engine::RunWindowLoop(world, w);
        if (r.ok) return 0;
        // After frames have been shown the world has moved on, so a failure ends the run with code
        // 1. With no frame shown, the same world can still be run headless from its start.
        if (r.frames > 0) {
            std::fprintf(stderr, "splitter-demo: %s\n", r.error.c_str());
            return 1;
        }
        engine::LogWarning("no window (", r.error, "): running headless");
    }
#endif
    // Neither a frame count nor a script would leave the loop below without an end. --frames 0
    // passes this test and steps no frame.
    if (options->frames < 0 && options->inputScript.empty()) {
        std::fprintf(stderr, "splitter-demo: no window; give --frames or --input for a headless run\n");
        return 2;
    }
    if (!options->inputScript.empty()) script.Attach(world);
    for (int64_t frame = 0; !world.quitRequested(); ++frame) {
        // A frame count wins over the script: --frames 10 steps frames 0 to 9, even if the script
        // ends sooner or later.
        if (options->frames >= 0 && frame >= options->frames) break;
        if (options->frames < 0 && script.Finished()) break;
        world.Step();
    }
    return 0;
}
