// GameManager: the controller of scene 0, one per load of the scene.
//
// Its creation hook registers it as GameSet::gameManager and runs the
// start-up configuration (GameSet::SetGameConfig), before any start hook of
// the scene loads an asset. This is the screen-facing core of the
// controller: the five screens, the music, toasts and the start of play;
// the level, waves, carousel, cash count and debug controls hang on it as
// further fields and operations.
#pragma once

#include <string>

#include "engine/audio/audio.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/ui/ui.h"

namespace game {

class UI;

class GameManager : public engine::Behaviour {
public:
    engine::Ref<UI> mainPageUI, gameUI, settingUI, storeUI, gameOverUI;
    engine::Ref<engine::AudioSource> BGM;
    engine::Ref<engine::Text> CashLab;
    engine::Ref<engine::Transform> TopUINode;  // parent of toasts and flying coins

    GameManager() { hooks = 0; }
    GameManager(const GameManager&) = default;

    // A toast panel under TopUINode showing `msg`; nothing (logged once by
    // the resource cache) when the toast template is missing.
    void ShowToast(const std::string& msg);
    void StartGame();
    void HideAllUI();
    // Music on exactly while sound is on (scene start, the sound switch).
    void SetBGMState();

    static void Describe(engine::TypeBuilder<GameManager>& t);

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace game
