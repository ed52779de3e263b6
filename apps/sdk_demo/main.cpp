// The SDK demo executable: the bridge's developer test screen
// (sdk/sdk_demo.h) in the game's window. It runs on the do-nothing native
// interface, as the game does on a desktop, or with --java-double over the
// real Java VM against the Java test double of the native SDK. Each button
// press shows its facade call and the answer on the log panel and in the log.
#include <stdlib.h>

#include <cstdio>
#include <string>
#include <vector>

#include "apps/game/options.h"
#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/java/jni_bridge.h"
#include "engine/store/store.h"
#include "sdk/native_interface_android.h"
#include "sdk/sdk_demo.h"
#ifdef HC_WINDOW_BUILD
#include "engine/render/standalone/window_loop.h"
#endif

namespace {

constexpr const char* kUsage = R"(Usage: sdk_demo [--java-double] [options]

Opens the SDK bridge's demo screen in a window: press a button to make its
facade call; the call and the answer appear on the log panel and in the log.

  --java-double      run over the Java VM against the Java test double of the
                     native SDK (default: the do-nothing interface of a desktop)

The other options are the game's (handcaster --help): --headless (run the
start sequence without a window and print the log), --frames N, --input FILE,
--screenshot FILE, --data-dir DIR (default: a fresh temporary folder, so the
game's own data is never touched), --content DIR, --log LEVEL.
)";

// The Android native interface over the VM, with the Java double on its class path.
bool UseJavaDouble() {
    std::string error;
    auto bridge = engine::java::GetJniBridge({{HC_SDK_DOUBLE_JAR}, {}}, &error);
    if (!bridge) {
        std::fprintf(stderr, "sdk_demo: no Java VM: %s\n", error.c_str());
        return false;
    }
    engine::java::SetCurrentBridge(bridge);
    sdk::InstallAndroidNativeInterface();
    engine::LogInfo("SDK demo: over the Java VM and the SDK's Java test double");
    return true;
}

int RunHeadless(engine::World& world, const app::Options& o) {
    engine::ScriptedInput script;
    if (!o.inputScript.empty()) {
        std::string error;
        if (!script.LoadFile(o.inputScript, &error)) {
            std::fprintf(stderr, "sdk_demo: input script %s: %s\n", o.inputScript.c_str(), error.c_str());
            return 2;
        }
        script.Attach(world);
    }
    const int64_t frames = o.frames >= 0 ? o.frames : 120;
    for (int64_t f = 0; f < frames && !world.quitRequested(); ++f) world.Step();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // --java-double is the demo's own; every other option is the game's.
    std::vector<std::string> args;
    bool javaDouble = false;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--java-double")
            javaDouble = true;
        else
            args.emplace_back(argv[i]);
    }
    int exitCode = 0;
    auto parsed = app::StartOptions(args, "sdk_demo", kUsage, &exitCode);
    if (!parsed) return exitCode;
    app::Options& o = *parsed;
    if (!o.contentDir.empty()) {
        auto roots = engine::Resources::DefaultRoots();
        roots.insert(roots.begin(), o.contentDir);
        engine::Resources::SetRoots(roots);
    }
    if (o.dataDir.empty()) {
        char dirTemplate[] = "/tmp/sdk-demo-XXXXXX";
        if (const char* dir = mkdtemp(dirTemplate)) o.dataDir = dir;
    }
    if (!o.dataDir.empty()) engine::SetDataDirectory(o.dataDir);
    if (javaDouble && !UseJavaDouble()) return 1;

    engine::World world;
    engine::Input::SetScreenSize(1080, 1920);
    if (!sdk::OpenDemoScene(world).empty()) return 1;
#ifdef HC_WINDOW_BUILD
    if (!o.headless && engine::DisplayAvailable()) {
        engine::ScriptedInput script;
        std::string error;
        if (!o.inputScript.empty() && !script.LoadFile(o.inputScript, &error)) {
            std::fprintf(stderr, "sdk_demo: input script %s: %s\n", o.inputScript.c_str(), error.c_str());
            return 2;
        }
        engine::WindowRunOptions w;
        w.window.title = "SDK bridge demo";
        w.frames = o.frames;
        w.screenshot = o.screenshot;
        w.onOpen = [&] {
            if (!o.inputScript.empty()) script.Attach(world);
        };
        const engine::WindowRunResult r = engine::RunWindowLoop(world, w);
        if (r.ok) return 0;
        if (r.frames > 0) {
            std::fprintf(stderr, "sdk_demo: %s\n", r.error.c_str());
            return 1;
        }
        engine::LogWarning("no window (", r.error, "): running headless");
    }
#endif
    return RunHeadless(world, o);
}
