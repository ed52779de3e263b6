/*
 * Prepares the game layer for a world: component types first, then the reward widgets' host, the
 * translations and the builder of scene 0. The builder runs when the scene is loaded, not during
 * Boot, so it reads the scene text and finds the asset bundle at that moment. Failures on the way
 * are logged and never thrown from here.
 */
#include "game/boot.h"

#include "engine/anim/animator.h"
#include "engine/assets/bundle.h"
#include "engine/assets/resources.h"
#include "engine/audio/audio.h"
#include "engine/core/content.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/i18n/localization.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/ui/ui.h"
#include "game/ani_state.h"
#include "game/audio_manager.h"
#include "game/ball.h"
#include "game/enemy.h"
#include "game/enemy_ani.h"
#include "game/extend_fun.h"
#include "game/game_manager.h"
#include "game/game_over_ui.h"
#include "game/game_set.h"
#include "game/hand.h"
#include "game/jiangli_host.h"
#include "game/level.h"
#include "game/level_bar.h"
#include "game/manager_relay.h"
#include "game/player.h"
#include "game/screens.h"
#include "game/shop.h"
#include "game/switch_skill.h"
#include "game/upgrade.h"
#include "reward/widgets/jiangli.h"
#include "reward/widgets/multiple_roller.h"
#include "sdk/register.h"

namespace game {

namespace {

constexpr const char* kScene0 = "scenes/scene0.json";
constexpr const char* kTranslations = "i18n/game.tsv";

void LoadTranslationsOnce() {
    static bool loaded = false;
    if (loaded) return;
    // Set before the attempt, so a failed load is not tried again: one warning, and the game runs
    // on without the table.
    loaded = true;
    std::string error;
    if (!engine::Localization::LoadResource(kTranslations, &error))
        engine::LogWarning("game: translations '", kTranslations, "' not loaded: ", error);
}

}  // namespace

void RegisterGameTypes() {
    engine::RegisterUiTypes();
    engine::RegisterAudioTypes();
    engine::RegisterPhysicsTypes();
    engine::RegisterRenderTypes();
    engine::RegisterAnimTypes();
    sdk::RegisterTypes();

    auto& r = engine::TypeRegistry::Get();
    // The type is registered under this string, which is independent of the C++ name; the reward
    // widgets below, for instance, drop their namespace.
    r.Register<GameManager>("GameManager");
    r.Register<AudioManager>("AudioManager");
    r.Register<UI>("UI");
    // Screens derived from UI pass it as the second type argument, the base they are registered
    // on; a new screen needs the same form.
    r.Register<ToastUI, UI>("ToastUI");
    r.Register<GameUI, UI>("GameUI");
    r.Register<MainPageUI, UI>("MainPageUI");
    r.Register<SettingUI, UI>("SettingUI");
    r.Register<StoreUI, UI>("StoreUI");
    r.Register<UI_anim_Bt>("UI_anim_Bt");
    r.Register<LangIma>("LangIma");
    r.Register<Event_OnUIEvent>("Event_OnUIEvent");
    r.Register<AutoDestroy>("AutoDestroy");
    r.Register<GameFps>("GameFps");
    r.Register<Ad>("Ad");
    r.Register<Ad2>("Ad2");
    r.Register<GameOverUI, UI>("GameOverUI");
    r.Register<Level>("Level");
    r.Register<MainCamera>("MainCamera");
    r.Register<Player>("Player");
    r.Register<Hand>("Hand");
    r.Register<Enemy>("Enemy");
    r.Register<EnemyAni>("EnemyAni");
    r.Register<Ball>("Ball");
    r.Register<aniState>("aniState");
    r.Register<LevelBar>("LevelBar");
    RegisterShopTypes();  // carousel, shop (on the screen base), upgrades, joystick
    r.Register<ManagerRelay>("ManagerRelay");
    // The two reward widgets the game shows.
    r.Register<reward::Jiangli>("Jiangli");
    r.Register<reward::MultipleRoller>("MultipleRoller");
}

void Boot(engine::World& world) {
    RegisterGameTypes();
    InstallJiangliHost();
    LoadTranslationsOnce();
    world.RegisterScene(0, [](engine::World& w) {
        std::string error;
        auto text = engine::Resources::LoadText(kScene0, &error);
        // Without the text nothing is built: the scene stays empty and the reason is in the log.
        if (!text) {
            engine::LogError("scene 0: ", error);
            return;
        }
        GameSet& gs = GameSet::instance();
        // Must come before the loader is taken, because the loader is made from gs.assetBundle.
        gs.OpenAssetBundle();
        engine::AssetLoader loader;
        // With no bundle the loader stays default-constructed and the scene is still built from
        // its text.
        if (auto bundle = gs.assetBundle) loader = bundle->Loader();
        // The builder returns its problems as a list, so one load can report several of them.
        for (const auto& e : engine::BuildSceneFromText(w, *text, loader, kScene0)) engine::LogError("scene 0: ", e);
    });
}

}  // namespace game
