// GameManager: the controller of scene 0, one per load of the scene.
//
// Its creation hook registers it as GameSet::gameManager and runs the
// start-up configuration (GameSet::SetGameConfig), before any start hook of
// the scene loads an asset. Its start hook asks the skill-progress pop-up
// to show itself (every load but the first of the process), builds the
// current level from its template and hands out the skins and skills the
// level offers. PlayGame starts the level; the cash label follows the
// balance; FlyObj runs the result screen's coin flight; the debug panel
// changes the level and the element.
//
// Levels: LevelIndex 0 and 1 play the first two templates; from 2 on the
// played template cycles over the templates from index 2 (PlayedLevelIndex),
// so a won last level never leaves the list. A negative index plays level 0.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/render/material.h"
#include "engine/ui/controls.h"
#include "engine/ui/ui.h"

namespace reward {
class Jiangli;
}

namespace game {

class UI;
class Player;
class Level;
class GameOverUI;
class Shop;
class SwitchSkill;
class SkillUi;
class Upgrade;
class LevelBar;

class GameManager : public engine::Behaviour {
public:
    engine::Ref<UI> mainPageUI, gameUI, settingUI, storeUI, gameOverUI;
    engine::Ref<engine::AudioSource> BGM;
    engine::Ref<engine::Text> CashLab;
    engine::Ref<engine::Transform> TopUINode;  // parent of toasts and flying coins
    int32_t AllKillNm = 0;                     // enemies killed in this scene
    engine::Ref<engine::Transform> Maincamera;
    engine::Ref<Player> player;  // set by the player's start hook
    engine::Ref<Level> level;    // set by the level's start hook
    engine::Ref<engine::Transform> BallTans;
    engine::Ref<engine::Dropdown> dropdown;
    bool PlayGameBool = false;  // play is running
    engine::Ref<GameOverUI> gameOverUi;
    engine::Ref<Shop> shop;
    engine::Ref<SwitchSkill> switchSkill;
    engine::Ref<Upgrade> upgrade;
    engine::Ref<engine::Transform> ShopBtn;
    engine::Ref<engine::Transform> NoviceOne, NoviceTwo, NoviceThree, ThreeImag;
    engine::Ref<engine::Transform> ControlsHint;  // the standing "tap to throw, hold to fire" line
    std::vector<engine::Ref<SkillUi>> AllSkillUi;
    engine::Ref<LevelBar> levelBar;
    engine::Ref<engine::Transform> BloodIma;
    std::shared_ptr<engine::Material> HSMatarila;  // the grey that dead enemies take
    engine::Ref<reward::Jiangli> jiangli;
    bool IsGameJIEBOol = false;  // the level has ended
    int32_t ShowCash = 0;        // what the cash label shows while counting
    bool CashIdle = true;        // no cash count is running
    engine::Ref<engine::Transform> PlayGameUi;
    bool CanSwitchWeapon = true;
    bool CanPlay = true;
    engine::Ref<engine::Transform> XGQUI;   // the debug panel
    engine::Ref<engine::Transform> XGQBtn;  // its opener: shown only with GameSettings::debugControls
    // The attacks the current wave allows: the tutorial's first wave is
    // fought by throwing only, its later waves by holding only. The hand
    // honours them over its own flags (which slides, new hand models and
    // thrown balls set back), so they hold for the whole wave.
    bool ThrowAllowed = true;
    bool HoldAllowed = true;

    GameManager() { hooks = kFixedUpdate; }
    GameManager(const GameManager&) = default;

    // The template index played at `levelIndex` with `count` level templates
    // (-1 when there are none).
    static int PlayedLevelIndex(int levelIndex, int count);
    // Play is running and the level has not ended (the weapon's gate).
    bool Playing() const { return PlayGameBool && !IsGameJIEBOol; }

    // A toast panel under TopUINode showing `msg`; nothing (logged once by
    // the resource cache) when the toast template is missing.
    void ShowToast(const std::string& msg);
    void StartGame();
    void HideAllUI();
    // Hides the hints over the level (the tutorial's NoviceOne to ThreeImag and the controls' standing hint): the
    // level has ended and the result screen's buttons sit where they were. The next scene load brings them back.
    void HideLevelHints();
    // Music on exactly while sound is on (scene start, the sound switch).
    void SetBGMState();
    // Starts the level: reports it, slides the upgrade panel and the shop button away, brings in the carousel,
    // hides the play control, flies the camera to the current wave (play runs and the wave walks on arrival) and
    // starts the tutorial of levels 0 and 1.
    void PlayGame();
    // Counts the cash label from ShowCash to Cash over kCashCountSeconds (every fixed step and after a payment).
    // One count at a time: a call while a count runs toward the same Cash changes nothing; toward another value
    // it replaces the running count, which ends without its completion. Nothing runs when the label already
    // shows Cash.
    void CanUpDateCash();
    static constexpr float kCashCountSeconds = 0.1f;  // seconds, scaled
    // Up to 30 coins of template `what` fly from startPos to endPos, one a
    // frame, 1.5 s each; `call` runs when the last lands, or at once when
    // there is no coin to fly (value <= 0 or no template).
    void FlyObj(engine::Transform* what, int value, engine::Vec3 startPos, engine::Vec3 endPos,
                std::function<void()> call);
    void InitializationSkin();
    void InitializationSkill();
    void CleanNode(engine::Transform& node);

    // Controls of the scene.
    // Opens the shop. Its preview is a second camera drawn under every
    // canvas, so the game screen's controls that would show through it or
    // past its panel (the shop button, the level bar, the upgrade panel)
    // hide; ShowUnderShop(true), from the shop's close, brings back those
    // it hid.
    void ShopOpen();
    void ShowUnderShop(bool shown);
    // Debug panel (developers, GameSettings::debugControls): OpenXGQ does
    // nothing without it. ADDLevel / JianLevel step the level and the bar
    // within 0..200; AddLevel steps the level alone, without bound; each
    // saves and reloads the scene. HandID selects skin `a` and saves.
    void OpenXGQ();
    void CLoseXGQ();
    void ADDLevel();
    void JianLevel();
    void AddLevel();
    void HandID(int a);
    void SwitchWeapon();
    // Debug: kills every living enemy of the current wave (until the weapon can).
    void KillWave();

    static void Describe(engine::TypeBuilder<GameManager>& t);

protected:
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

private:
    std::vector<engine::Ref<engine::GameObject>> hiddenUnderShop_;  // what ShopOpen hid, for the close
    // The steps of PlayGame, in its order.
    void ReportLevelStart(int levelIndex);
    void SlidePanelsAway();
    void BringInCarousel();
    void FlyCameraToWave();
    void OnCameraAtWave();
    void StartTutorial(int levelIndex);
    static constexpr float kUpgradeHiddenY = -1150;   // canvas units: local y of the upgrade buttons once away
    static constexpr float kShopBtnHiddenX = 1000;    // canvas units: local x of the shop button once away
    static constexpr float kSlideSeconds = 0.2f;      // seconds: those slides and the carousel's growth
    static constexpr float kCameraFlightSeconds = 1;  // seconds: camera to the wave's stand point
    static constexpr int kThrowTutorialLevel = 0;     // level index fought first by throwing only
    static constexpr int kStandStillLevel = 1;        // level index whose enemies stand still until the arrow

    void SaveAndReload();
    engine::TweenPtr cashCount_;  // the one running cash count, or a killed or finished one
    int32_t cashTarget_ = 0;      // where cashCount_ ends
};

}  // namespace game
