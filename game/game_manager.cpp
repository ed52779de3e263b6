#include "game/game_manager.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/game_set.h"
#include "game/matter.h"
#include "game/screens.h"
#include "sdk/sdk_manager.h"

namespace game {

void GameManager::Describe(engine::TypeBuilder<GameManager>& t) {
    t.Field("mainPageUI", &GameManager::mainPageUI)
        .Field("gameUI", &GameManager::gameUI)
        .Field("settingUI", &GameManager::settingUI)
        .Field("storeUI", &GameManager::storeUI)
        .Field("gameOverUI", &GameManager::gameOverUI)
        .Field("BGM", &GameManager::BGM)
        .Field("CashLab", &GameManager::CashLab)
        .Field("TopUINode", &GameManager::TopUINode);
    t.Method("StartGame", &GameManager::StartGame)
        .Method("HideAllUI", &GameManager::HideAllUI)
        .Method("SetBGMState", &GameManager::SetBGMState)
        .Method("ShowToast", &GameManager::ShowToast);
}

void GameManager::Awake() {
    GameSet& gs = GameSet::instance();
    gs.gameManager = engine::Ref<GameManager>(this);
    gs.SetGameConfig();
}

void GameManager::Start() {
    if (auto* sdk = VLMSDKManager::Instance()) sdk->HideBanner();
    SetBGMState();
}

void GameManager::ShowToast(const std::string& msg) {
    GameSet& gs = GameSet::instance();
    if (!gs.matter) return;
    ToastUI* proto = gs.matter->GetToastUIByUrl(gs.matter->toastUIUrl);
    if (!proto) return;
    auto& toast = gameObject().world()->Instantiate(*proto, TopUINode.get());
    toast.ShowUI(msg);
}

void GameManager::StartGame() {
    HideAllUI();
    if (auto* ui = gameUI.get()) ui->ShowUI();
}

void GameManager::HideAllUI() {
    for (auto* r : {&mainPageUI, &gameUI, &settingUI, &storeUI, &gameOverUI})
        if (UI* ui = r->get()) ui->HideUI();
}

void GameManager::SetBGMState() {
    auto* music = BGM.get();
    if (!music) return;
    if (GameSet::instance().userData.Settings.AudioOn) {
        if (!music->isPlaying()) music->Play();
    } else {
        music->Stop();
    }
}

}  // namespace game
