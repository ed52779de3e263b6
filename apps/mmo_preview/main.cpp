// mmo_preview: the reward module in a window, driven by a pretend game (preview_host.h).
//
//   mmo_preview [--level N] [--balance N] [--frames N] [--screenshot FILE.png] [--data-dir DIR] [--tall-phone]
//               [--returning] [--enter-hub] [--open-daily] [--enter-skins] [--finish] [--finish-perfect]
//               [--remote KEY=VALUE]... [--open SCREEN] [--invitees N] [--open-profile] [--open-invite]
//               [--show-guide]
//
// The module's save data lives in DIR (default: a fresh temporary directory, so nothing of a real player is
// touched). --tall-phone reports a notched phone's model, so the screens take their top inset. --returning starts
// as a player past the first run (registered, short loading); --enter-hub opens the hub once the game starts;
// --open-daily opens it with the daily claim pop-up on top; --enter-skins opens it on the skin page, with skins
// in every state (redeemable, half-way, out of adverts, none yet); --open SCREEN opens it with one of the
// invitation and redeem screens on top (invite-code, invite-progress, invite-help, redeem-done, help). --finish
// (--finish-perfect) finishes the first level on its own, as the "Finish level" ("Perfect level") button does, so
// the end flow's pop-ups show. Each --remote KEY=VALUE is a remote-configuration answer of the pretend game (e.g.
// mmo_bonus_levels=3, mmo_bonus_diamond=1000 for the install bonus after level 3; mmo_bubble_delta=1 for the bubble
// at every level). --invitees N makes the server double serve N invited players. --open-profile opens the hub
// with the profile form on top; --open-invite opens the invitation-code form over the game. In the window the
// forms' fields take the keyboard once tapped.
// --show-guide opens the first-visit guide once the game starts. A fresh save (no --returning) plays the first
// visit: the intro movie, the first registration, the guide.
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

bool KnownScreen(const std::string& name) {
    for (const char* s : mmo_preview::kPreviewScreens)
        if (name == s) return true;
    return false;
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
        else if (k == "--enter-skins") {
            a->preview.enterHub = a->preview.seedSkins = true;
            a->preview.hubPart = 1;
        }
        else if (k == "--finish") a->preview.finishFirst = true;
        else if (k == "--finish-perfect") a->preview.finishFirst = a->preview.finishPerfect = true;
        else if (k == "--remote" && i + 1 < argc && std::string(argv[i + 1]).find('=') != std::string::npos) {
            const std::string kv = argv[++i];
            a->preview.remote[kv.substr(0, kv.find('='))] = kv.substr(kv.find('=') + 1);
        }
        else if (k == "--open" && i + 1 < argc && KnownScreen(argv[i + 1])) {
            a->preview.enterHub = true;
            a->preview.openScreen = argv[++i];
        }
        else if (k == "--invitees" && value(&n) && n >= 0 && n <= 1000) a->preview.invitees = static_cast<int>(n);
        else if (k == "--show-guide") a->preview.showGuide = true;
        else if (k == "--open-profile") a->preview.enterHub = a->preview.openProfile = true;
        else if (k == "--open-invite") a->preview.openInvite = true;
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
                   "[--data-dir DIR] [--tall-phone] [--returning] [--enter-hub] [--open-daily] [--enter-skins]\n"
                   "                   [--finish] [--finish-perfect] [--remote KEY=VALUE]... [--invitees N]\n"
                   "                   [--open invite-code|invite-progress|invite-help|redeem-done|help]\n"
                   "                   [--open-profile] [--open-invite] [--show-guide]\n", stderr);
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
