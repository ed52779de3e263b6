// The game executable: scene 0 of the shipped content, in a window where a
// display exists, otherwise headless on the fixed-step clock.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <stdlib.h>

#include "apps/game/options.h"
#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/store/store.h"
#include "game/boot.h"
#include "game/game_set.h"
#include "meshsplit/split_object.h"
#include "navagent/root_motion_nav_mesh_agent.h"
#ifdef HC_WINDOW_BUILD
#include "engine/audio/standalone/sdl_mixer_backend.h"
#include "engine/render/standalone/window_loop.h"
#endif
#include "sdk/loom.h"

namespace {

int RunHeadless(engine::World& world, const app::Options& o) {
    engine::ScriptedInput script;
    if (!o.inputScript.empty()) {
        std::string error;
        if (!script.LoadFile(o.inputScript, &error)) {
            std::fprintf(stderr, "handcaster: input script %s: %s\n", o.inputScript.c_str(), error.c_str());
            return 2;
        }
        script.Attach(world);
    }
    int64_t limit = o.frames;
    if (limit < 0 && o.inputScript.empty()) limit = 600;  // ten seconds of game time
    int64_t frames = 0;
    while (!world.quitRequested()) {
        if (limit >= 0 && frames >= limit) break;
        world.Step();
        ++frames;
        if (!o.inputScript.empty() && script.Finished() && (limit < 0)) break;
    }
    engine::LogInfo("headless run ended after ", frames, " frames (", frames / 60.0, " s of game time)");
    const game::UserData& record = game::GameSet::instance().userData;
    engine::LogInfo("record: level index ", record.LevelIndex, ", cash ", record.Cash, ", bar ", record.BarValue,
                    ", last level ", record.LastWin ? "won" : "not won");
    return 0;
}

#ifdef HC_WINDOW_BUILD
// The window: real time, mouse or touch as the pointer, sound through
// SDL2_mixer (recorded only when no audio device opens). A scripted input
// plays on top of the mouse. Returns -1 when no window can open, so the
// caller falls back to the headless run.
int RunWindow(engine::World& world, const app::Options& o) {
    engine::ScriptedInput script;
    if (!o.inputScript.empty()) {
        std::string error;
        if (!script.LoadFile(o.inputScript, &error)) {
            std::fprintf(stderr, "handcaster: input script %s: %s\n", o.inputScript.c_str(), error.c_str());
            return 2;
        }
    }
    auto sound = std::make_shared<engine::SdlMixerBackend>();
    engine::WindowRunOptions w;
    w.onOpen = [&] {
        std::string audioError;
        if (sound->Open(&audioError))
            engine::Audio::SetBackend(sound);
        else
            engine::LogWarning("no sound: ", audioError);
        if (!o.inputScript.empty()) script.Attach(world);
    };
    w.frames = o.frames;
    w.screenshot = o.screenshot;
    if (!o.inputScript.empty())
        w.afterStep = [&](int64_t) {
            if (script.Finished() && o.frames < 0) world.Quit();
        };
    const engine::WindowRunResult r = engine::RunWindowLoop(world, w);
    engine::Audio::SetBackend(nullptr);  // sources stop on the recorder, not a closed device
    if (!r.ok && r.frames == 0) {
        engine::LogWarning("no window (", r.error, "): running headless");
        return -1;
    }
    if (!r.ok) {
        std::fprintf(stderr, "handcaster: %s\n", r.error.c_str());
        return 1;
    }
    engine::LogInfo("window run ended after ", r.frames, " frames");
    return 0;
}
#endif

}  // namespace

int main(int argc, char** argv) {
    int exitCode = 0;
    auto options = app::StartOptions({argv + 1, argv + argc}, "handcaster", app::Usage("handcaster"), &exitCode);
    if (!options) return exitCode;
    // Without a window and without instructions, the game plays its tutorial
    // demo: the scripted tutorial win, on a fresh record, so the player's own
    // progress is never touched.
    bool willBeHeadless = options->headless;
#ifdef HC_WINDOW_BUILD
    willBeHeadless = willBeHeadless || !engine::DisplayAvailable();
#else
    willBeHeadless = true;
#endif
    if (willBeHeadless && options->inputScript.empty() && options->frames < 0 && options->dataDir.empty()) {
        char dirTemplate[] = "/tmp/handcaster-demo-XXXXXX";
        if (const char* dir = mkdtemp(dirTemplate)) {
            options->dataDir = dir;
            options->inputScript = std::string(HC_SCRIPTS_DIR) + "/tutorial_win.txt";
            engine::LogInfo("no window: playing the scripted tutorial demo with a fresh record in ", dir,
                            " (--frames, --input or --data-dir run the game otherwise)");
        }
    }
    if (!options->dataDir.empty()) engine::SetDataDirectory(options->dataDir);
    if (!options->contentDir.empty()) {
        auto roots = engine::Resources::DefaultRoots();
        roots.insert(roots.begin(), options->contentDir);
        engine::Resources::SetRoots(roots);
    }

    game::GameSettings::Get().debugControls = options->debug;
    engine::World world;
    world.random().Seed(options->seed);
    engine::Input::SetScreenSize(1080, 1920);
    game::Boot(world);
    // Scene objects may carry the splitter and the navigation agent.
    SplitMesh::RegisterMeshSplitTypes();
    navagent::RegisterNavAgentTypes();
    // The SDK's main-thread queue exists before anything can report to it.
    Loom::Initialize();
    engine::LogInfo("data directory: ", engine::DataDirectory());
    world.LoadSceneNow(0);
#ifdef HC_WINDOW_BUILD
    if (!options->headless && engine::DisplayAvailable()) {
        const int rc = RunWindow(world, *options);
        if (rc >= 0) return rc;
    }
#endif
    return RunHeadless(world, *options);
}
