// MMOModule: the one object through which a host drives the money-reward
// module; the module reaches the host only through IMMOAgent.
//
// Host sequence: Instance -> optional EnableMMO -> Init(agent, init callback)
// -> (the loading screen runs while the login is in flight) -> the init
// callback -> optional SetMMOUI -> StartGame at each game start -> EndGame
// after each level -> WatchRVSuccessfully after each rewarded advert watched
// to the reward -> optional DeleteAccount.
//
// Init needs the settings files (MMOConstConfig and the cipher keys): when
// either is missing it logs one error, calls the init callback at once and
// the module stays off for the process (as with IsEnabled false and
// KeepLoading false). Every flow continues from a callback; the host's start
// and end callbacks are each called once per StartGame and EndGame, also
// when a card or a table row is missing or the player puts the first
// registration off. The application-focus hook does nothing before Init.
// Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/ui_event.h"
#include "reward/mmo_agent.h"
#include "reward/mmo_inner_sdk_manager.h"
#include "reward/ui/mmo_bonus.h"
#include "reward/ui/mmo_guide.h"
#include "reward/ui/mmo_host_widgets.h"
#include "reward/ui/mmo_screens.h"

namespace reward {

inline constexpr const char* kMMOModuleTemplatePath = "mmo/prefabs/MMOModule.json";
inline constexpr const char* kMMOMovieTemplatePath = "mmo/prefabs/MMOMovie.json";
inline constexpr int kMMOLevelBarSpan = 20;   // levels per segment of the host's level bar
inline constexpr int kMMOLevelBarDelta = 5;   // levels between its milestone spots

class MMOModule : public engine::Behaviour {
public:
    engine::UiEvent<> OnEnter;    // a module screen takes over
    engine::UiEvent<> OnExit;     // raised by Exit
    engine::UiEvent<> OnInvited;  // an invitation code was accepted

    static MMOModule& Instance();
    // The live module of the current World, or null.
    static MMOModule* Existing();

    void EnableMMO(bool pEnable, bool pKeepLoading);
    void Init(std::shared_ptr<IMMOAgent> pAgent, std::function<void()> pDelInitOver);
    void SetMMOUI(engine::Ref<MMOBtns> pBtns, engine::Ref<MMOLevelBar> pLevelBar);
    void StartGame(std::function<void()> pDelStartOver);
    void EndGame(std::function<void(bool)> pDelEndOver, bool pIsPerfect);
    void WatchRVSuccessfully();
    int GetRewardDiamondOfLevel(int pDiamond, int pLevel) const;
    void RewardGet(bool pIsMore);
    void LogMMOUser(bool pIsMMO);
    // Deletes the server account. pDelResult(false) at once when there is no
    // login answer to delete; otherwise the server's answer decides. Uploads
    // stop at once; after a successful delete no login runs again.
    void DeleteAccount(std::function<void(bool)> pDelResult);
    bool IsAccessible() const;
    MMOUIManager& UIMgr();
    void Enter(int pPartIndex);
    void Exit();
    void ShowTip(const std::string& pTipString);

    bool IsOn() const { return mIsOn; }
    // Init ran and found its settings: the module is on (IsEnabled may still switch it off).
    bool HasSettings() const { return mSettingsOk; }

    MMOModule() { hooks = 0; }

protected:
    void OnApplicationFocus(bool hasFocus) override;

private:
    bool Enabled() const;
    bool KeepLoading() const;
    void EnterOn();
    void InitMMOUI();
    void RequestInitData(std::function<void()> pDelSyncDone);
    void OnLoadOver();
    void CheckMovie();
    void OnMovieOver();
    void CheckGuide();
    void EndStart();
    void ShowFirstFill();
    void ShowGuide();
    void OnGuideOver();
    void HandlePerfect(bool pIsPerfect);
    void HandlePopBonus();
    void PopBonusGeneral(MMOBonusType pBonusType, std::function<void()> pDelOver);
    void PopBonusInstall(std::function<void(bool)> pDelOver);
    void PopSkinPiece(std::function<void(bool)> pDelOver);
    void PopVerifyInvitation();
    void SetIsOn(bool pIsOn);
    std::vector<int> InstallBonusLevels() const;
    static bool IsSkinPieceLevel(int pLevel);

    std::function<void()> mDelStartOver;
    std::function<void(bool)> mDelEndOver;
    engine::Ref<MMOBtns> mBtns;
    engine::Ref<MMOLevelBar> mLevelBar;
    engine::Ref<MMOUIManager> mUIMgr;
    bool mIsOn = false;
    bool mAgentStored = false;
    bool mSettingsOk = false;
    bool mAccountDeleted = false;
};

}  // namespace reward
