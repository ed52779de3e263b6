// mmo_preview: the reward module in a window, driven by a pretend game (preview_host.h).
//
//   mmo_preview [--level N] [--balance N] [--frames N] [--screenshot FILE.png] [--data-dir DIR] [--tall-phone]
//               [--returning] [--enter-hub] [--open-daily]
//
// The module's save data lives in DIR (default: a fresh temporary directory, so nothing of a real player is
// touched). --tall-phone reports a notched phone's model, so the screens take their top inset. --returning starts
// as a player past the first run (registered, short loading); --enter-hub opens the hub once the game starts;
// --open-daily opens it with the daily claim pop-up on top.
// Without a display it runs headless for --frames frames (default 600) and prints what the pretend game was asked to do.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <stdlib.h>

#include "apps/mmo_preview/preview_host.h"
#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/device/device.h"
#include "engine/input/input.h"
#include "engine/store/store.h"
#include "engine/render/standalone/window_loop.h"
#include "sdk/loom.h"

namespace {

struct Args {
    mmo_preview::PreviewOptions preview;
    int64_t frames = -1;
    std::string screenshot;
    std::string dataDir;
    bool tallPhone = false;
};

bool ParseInt(const char* s, long long* out) {
    char* end = nullptr;
    *out = std::strtoll(s, &end, 10);
    return end && *end == '\0' && end != s;
}

bool Parse(int argc, char** argv, Args* a) {
    for (int i = 1; i < argc; ++i) {
        const std::string k = argv[i];
        auto value = [&](long long* out) { return i + 1 < argc && ParseInt(argv[++i], out); };
        long long n = 0;
        if (k == "--level" && value(&n) && n >= 1) a->preview.level = static_cast<int>(n);
        else if (k == "--balance" && value(&n) && n >= 0) a->preview.balance = static_cast<int>(n);
        else if (k == "--frames" && value(&n) && n >= 0) a->frames = n;
        else if (k == "--screenshot" && i + 1 < argc) a->screenshot = argv[++i];
        else if (k == "--data-dir" && i + 1 < argc) a->dataDir = argv[++i];
        else if (k == "--tall-phone") a->tallPhone = true;
        else if (k == "--returning") a->preview.returning = true;
        else if (k == "--enter-hub") a->preview.enterHub = true;
        else if (k == "--open-daily") a->preview.enterHub = a->preview.openDaily = true;
        else {
            std::fprintf(stderr, "mmo_preview: unknown or bad argument '%s'\n", k.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Args args;
    if (!Parse(argc, argv, &args)) {
        std::fputs("usage: mmo_preview [--level N] [--balance N] [--frames N] [--screenshot FILE.png] "
                   "[--data-dir DIR] [--tall-phone] [--returning] [--enter-hub] [--open-daily]\n", stderr);
        return 2;
    }
    if (args.dataDir.empty()) {
        char dirTemplate[] = "/tmp/mmo-preview-XXXXXX";
        if (const char* dir = mkdtemp(dirTemplate)) args.dataDir = dir;
    }
    if (!args.dataDir.empty()) engine::SetDataDirectory(args.dataDir);
    engine::LogInfo("mmo_preview: module data in ", engine::DataDirectory());
    if (args.tallPhone) engine::Device::SetModel("iPhone12,1");

    engine::World world;
    engine::Input::SetScreenSize(1080, 1920);
    Loom::Initialize();
    mmo_preview::PreviewHost host(world, args.preview);
    if (!host.ok()) {
        std::fprintf(stderr, "mmo_preview: %s\n", host.error().c_str());
        return 1;
    }
    engine::LogInfo("mmo_preview: reward server double on 127.0.0.1:", host.ServerPort());

    if (engine::DisplayAvailable()) {
        engine::WindowRunOptions w;
        w.window.title = "Reward module preview";
        w.frames = args.frames;
        w.screenshot = args.screenshot;
        const engine::WindowRunResult r = engine::RunWindowLoop(world, w);
        if (r.ok) return 0;
        if (r.frames > 0) {
            std::fprintf(stderr, "mmo_preview: %s\n", r.error.c_str());
            return 1;
        }
        engine::LogWarning("mmo_preview: no window (", r.error, "): running headless");
    }
    const int64_t frames = args.frames >= 0 ? args.frames : 600;
    // Answers of the server double arrive on its threads: give them real time between frames.
    for (int64_t f = 0; f < frames; ++f) {
        world.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    for (const std::string& line : host.Agent().log) std::printf("%s\n", line.c_str());
    return 0;
}
