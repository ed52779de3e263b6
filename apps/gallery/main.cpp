// The gallery: every screen and state of the game in its window, one PNG
// each, for looking the game over. Runs the shipped content on a fresh
// record in a temporary data directory (the player's own record is never
// touched) and walks a fixed list of states; each state is set up the way
// the game's own buttons and flow set it up, left to settle for a moment of
// game time, then saved as <out>/<nn>_<name>.png.
//
//   gallery [OUT_DIR]      (default: build/gallery below the working directory)
//
// Needs a display; under a headless machine run it through xvfb-run.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <stdlib.h>

#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/i18n/localization.h"
#include "engine/input/input.h"
#include "engine/render/standalone/window_loop.h"
#include "engine/store/store.h"
#include "game/boot.h"
#include "game/game_manager.h"
#include "game/game_over_ui.h"
#include "game/game_set.h"
#include "game/screens.h"
#include "game/shop.h"
#include "meshsplit/split_object.h"
#include "navagent/root_motion_nav_mesh_agent.h"
#include "reward/widgets/jiangli.h"
#include "sdk/loom.h"

namespace {

struct State {
    std::string name;
    std::function<void(engine::World&)> setup;  // runs once, at the state's first frame
    int frames;                                 // frames of game time before the picture
};

game::GameManager* Manager() {
    game::GameManager* gm = game::GameSet::instance().gameManager.get();
    return gm && !gm->IsDestroyed() ? gm : nullptr;
}

// A fresh scene 0 on the record: level `level`, element `element`.
void Reload(engine::World& w, int level, game::AllAttackEvent element) {
    game::UserData& d = game::GameSet::instance().userData;
    d.LevelIndex = level;
    d.SaveAtTag = element;
    // Every element can be held.
    for (const char* id : {"skill_flame", "skill_electric", "skill_sherbet", "skill_magnet", "skill_hurricane", "skill_rock"}) {
        bool found = false;
        for (auto& skill : d.AllSkillStrData)
            if (skill.SkillID == id) found = skill.Unlocked = true;
        if (!found) d.AllSkillStrData.push_back({id, true});
    }
    w.LoadScene(0);
}

void Play() {
    if (game::GameManager* gm = Manager()) gm->PlayGame();
}

void StartGame() {
    if (game::GameManager* gm = Manager()) gm->StartGame();
}

const engine::Vec2 kHoldPoint{540, 900};  // screen pixels: below the middle, clear of every control

std::vector<State> States() {
    using E = game::AllAttackEvent;
    std::vector<State> s;
    s.push_back({"main_page", [](engine::World& w) { Reload(w, 2, E::FlameAt); }, 40});
    s.push_back({"settings", [](engine::World&) {
                     if (auto* gm = Manager(); gm && gm->settingUI) gm->settingUI->ShowUI();
                 }, 30});
    s.push_back({"store", [](engine::World&) {
                     if (auto* gm = Manager()) {
                         if (gm->settingUI) gm->settingUI->gameObject().SetActive(false);
                         if (gm->storeUI) gm->storeUI->ShowUI();
                     }
                 }, 30});
    s.push_back({"game_screen_upgrades", [](engine::World& w) { Reload(w, 2, E::FlameAt); }, 2});
    s.push_back({"game_screen_upgrades", [](engine::World&) { StartGame(); }, 40});
    s.push_back({"shop_skins", [](engine::World&) {
                     if (auto* gm = Manager()) gm->ShopOpen();
                 }, 40});
    s.push_back({"shop_elements", [](engine::World& w) {
                     for (game::Shop* shop : w.FindObjectsOfType<game::Shop>()) shop->SwitchELEMENTS();
                 }, 30});
    s.push_back({"toast", [](engine::World& w) {
                     for (game::Shop* shop : w.FindObjectsOfType<game::Shop>()) shop->Close();
                     if (auto* gm = Manager()) gm->ShowToast(engine::Localization::Get("ad_not_ready"));
                 }, 20});
    s.push_back({"level_first_wave", [](engine::World& w) { Reload(w, 2, E::FlameAt); }, 2});
    s.push_back({"level_first_wave", [](engine::World&) { StartGame(); }, 2});
    s.push_back({"level_first_wave", [](engine::World&) { Play(); }, 80});
    const std::pair<const char*, E> elements[] = {{"electric", E::ElectricAt}, {"flame", E::FlameAt},
                                                  {"sherbet", E::Sherbet},     {"magnet", E::MagnetAt},
                                                  {"hurricane", E::HurricaneAt}, {"rock", E::RockAt}};
    for (const auto& [name, element] : elements) {
        const std::string state = std::string("hold_") + name;
        const E e = element;
        s.push_back({state, [e](engine::World& w) {
                         engine::Input::FeedPointerUp(kHoldPoint);
                         Reload(w, 4, e);
                     }, 2});
        s.push_back({state, [](engine::World&) { StartGame(); }, 2});
        s.push_back({state, [](engine::World&) { Play(); }, 70});
        s.push_back({state, [](engine::World&) { engine::Input::FeedPointerDown(kHoldPoint); }, 50});
    }
    s.push_back({"result_victory", [](engine::World&) {
                     engine::Input::FeedPointerUp(kHoldPoint);
                     if (auto* gm = Manager(); gm && gm->gameOverUi) gm->gameOverUi->ShowUI(true);
                 }, 60});
    // After a won level the next scene load offers a skill.
    s.push_back({"skill_popup", [](engine::World& w) {
                     game::GameSet::instance().userData.LastWin = true;
                     Reload(w, 2, E::FlameAt);
                 }, 60});
    s.push_back({"defeat", [](engine::World&) {
                     if (auto* gm = Manager(); gm && gm->jiangli) gm->jiangli->CloseMe();
                     game::GameSet::instance().userData.LastWin = false;
                 }, 20});
    s.push_back({"defeat", [](engine::World& w) { Reload(w, 3, E::FlameAt); }, 2});
    s.push_back({"defeat", [](engine::World&) {
                     if (auto* gm = Manager(); gm && gm->jiangli) gm->jiangli->CloseMe();
                     StartGame();
                 }, 2});
    s.push_back({"defeat", [](engine::World&) { Play(); }, 360});  // doing nothing loses this level
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path out = argc > 1 ? argv[1] : "build/gallery";
    std::filesystem::create_directories(out);
    char dirTemplate[] = "/tmp/handcaster-gallery-XXXXXX";
    if (!::mkdtemp(dirTemplate)) {
        std::perror("gallery: temporary data directory");
        return 1;
    }
    engine::SetDataDirectory(dirTemplate);
    engine::SetLogLevel(engine::LogLevel::Warning);
    engine::Input::SetScreenSize(1080, 1920);
    engine::World world;
    game::Boot(world);
    SplitMesh::RegisterMeshSplitTypes();
    navagent::RegisterNavAgentTypes();
    Loom::Initialize();
    world.LoadSceneNow(0);

    const std::vector<State> states = States();
    size_t index = 0;
    int64_t stateStart = 0;
    int written = 0;
    bool setUp = false;
    engine::WindowRunOptions o;
    o.window.width = 540;
    o.window.height = 960;
    o.paced = false;
    o.afterStep = [&](int64_t frame) {
        if (index >= states.size()) {
            world.Quit();
            return;
        }
        if (!setUp) {
            states[index].setup(world);
            setUp = true;
            stateStart = frame;
        }
    };
    o.afterDraw = [&](int64_t frame, engine::WindowRenderer& r) {
        if (index >= states.size() || frame - stateStart < states[index].frames) return;
        // A state's last step names the picture; earlier steps of the same name only lead up to it.
        const bool last = index + 1 >= states.size() || states[index + 1].name != states[index].name;
        if (last) {
            char file[128];
            std::snprintf(file, sizeof file, "%02d_%s.png", ++written, states[index].name.c_str());
            std::string error;
            if (!r.SaveScreenshot((out / file).string(), &error)) std::fprintf(stderr, "gallery: %s\n", error.c_str());
            else std::printf("%s\n", (out / file).c_str());
        }
        ++index;
        setUp = false;
    };
    const engine::WindowRunResult result = engine::RunWindowLoop(world, o);
    std::filesystem::remove_all(dirTemplate);
    if (!result.ok) {
        std::fprintf(stderr, "gallery: %s\n", result.error.c_str());
        return 1;
    }
    return written > 0 ? 0 : 1;
}
