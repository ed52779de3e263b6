// VLMSDKManager: the game's single entry point to the publisher's native SDK.
//
// A persistent singleton component: VLMSDKManager::Instance() (main thread,
// needs a current World). Its creation hook creates the dispatcher
// VLMSDKNative, which it owns and never replaces. Nearly every operation is
// forwarded unchanged; the facade itself decides:
//  - two advertising switches: IsNoAllAD suppresses every advert, IsRemoveAds
//    interstitial, banner and native ones; a suppressed rewarded advert runs
//    its reward callback with true and a suppressed interstitial its close
//    callback, synchronously (a null callback is skipped); writing true to a
//    switch forwards PurchasedRemoveAds then HideBanner;
//  - InitSDK runs once per process (a second call is ignored, its callback
//    never runs); it creates the main-thread queue (Loom) first if none is
//    live; a failed start (the layer below threw) leaves it not
//    started, so a later InitSDK tries again;
//  - three counters in the preferences store (engine::Prefs), read and
//    written at every use: logins (InitSDK), passes (LevelEnd with
//    StageSucc) and whether the review has been asked for;
//  - the review-request rule (CheckReviewPop).
// Answers from the native side arrive later on the main thread (reward,
// interstitial, init) or on a Java thread (common, user source, switches).
//
// Failure, for the whole bridge: a failing native or Java call is logged to
// the engine's error log and returns its default (false, 0, empty text or
// nothing); an advert that cannot show answers through its callback. Nothing
// throws to the game: the one throwing helper, VLMUtils::GetDateTimeFromPlayerPrefs
// on a stored text that is no date, has no caller in the bridge.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "sdk/sdk_native.h"
#include "sdk/singleton.h"

// Default remote-configuration values, in this order; keys are the member
// names of VLMParamKey.
struct VLMParams {
    static const std::vector<std::pair<std::string, VLMConfigValue>>& defaultValues();
};

struct VLMStringEvent {
    static constexpr const char* ad_button_show = "ad_button_show";
    static constexpr const char* ad_position = "ad_position";
};
struct VLMStringPlayerPrefs {
    static constexpr const char* prefix = "Velmo_";
};

class VLMSDKManager : public VLMSingleton<VLMSDKManager> {
public:
    static constexpr const char* kObjectName = "VLMSDKManager";
    // Preference keys of the counters.
    static constexpr const char* kLoginCountKey = "sdk.login_count";
    static constexpr const char* kPassCountKey = "sdk.pass_count";
    static constexpr const char* kReviewPoppedKey = "sdk.review_popped";

    VLMSDKManager() = default;
    // A copy (template instantiation) keeps the switches; its creation hook
    // makes its own dispatcher.
    VLMSDKManager(const VLMSDKManager& o);

    void OnInstanceCreate() override;

    // ---- the operations the game uses ----
    void InitSDK(Action _initCallback);
    void ShowRewardAd(VLMRVPositionName _adPos, ActionBool _rewardCallback, Action _showFailedCallback,
                      bool showSDKToast);
    void ShowInterstitialAd(VLMIVAdPositionName _adPos, Action _callback, IVADType _IvType);
    void ShowBanner(VLMBannerAlign _bannerAlign);
    void HideBanner();
    void LevelStart(int _level);
    bool LevelEnd(int _level, StageResult _stageResult);
    void LogEvent(const std::string& _eventSort, const std::string& _key, const std::string& _value);
    void Shake(int _shakeType, float _intensity);
    void OpenPolicyPop();
    AppChannel GetChannel();

    // ---- the rest ----
    void ShowNative(const VLMRect& pRect, const VLMCamera& pCam, const std::string& pAdPos);
    void RemoveNative();
    bool IsReadyRewardAd();
    bool IsReadyInterstitialAd();
    bool IsReadyNativeAd();
    void PurchasedRemoveAds();
    void LevelStart(const std::string& _level);
    bool LevelEnd(const std::string& _level, StageResult _stageResult);
    void LogEvent(const std::string& _eventSort);
    void LogEvent(const std::string& _eventSort, const std::string& _key01, const std::string& _value01,
                  const std::string& _key02, const std::string& _value02);
    void LogEvent(const std::string& _eventSort, const StringDictionary& _eventDic);
    void LogRewardAdBtnShow(const std::string& _pos);
    std::string GetConfigStr(VLMParamKey _key);
    int GetConfigInt(VLMParamKey _key);
    bool GetConfigBool(VLMParamKey _key);
    void Review();
    void OpenMoreGame();
    void OpenUrlByBrowser(const std::string& _url);
    void Toast(const std::string& text);
    void Share(const std::string& shareText);
    void SetUserSourceListener(UserSourceAction _userSourceAction);
    void SetUserSourceListener(UserSourceWithCampaignAction _userSourceAction);
    void SetFunctionSwitchListener(const std::vector<FunctionType>& _functionKeys,
                                   FunctionSwitchAction _functionSwitchCallback);
    void SetVLMCommonCallback(CommonCallbackAction _commonCallbackAction);
    void SetGameFocusListener(ActionBool _gameFocusAction);
    void SetRewardClickListener(Action _clickCallback);
    void SetLogEnable(bool _enable);
    bool showPictureCross();
    bool showMoreGameIcon();
    void removePictureCross();
    void removeMoreGameIcon();
    void RegistAPNS();
    void RegistNotification(const std::string& notiId, const std::string& body, const std::string& fireDate, int badge,
                            const std::string& title, const std::string& subTitle);
    void RemoveAllNotifications();
    void RemoveNotification(const std::string& notiId);
    bool IsDebugMode();
    void SetSegment(SegmentType type);
    StringDictionary GetIAPProductList();

    // ---- properties ----
    bool IsNoAllAD() const { return noAllAD_; }
    void SetIsNoAllAD(bool on);
    bool IsRemoveAds() const { return removeAds_; }
    void SetIsRemoveAds(bool on);
    bool IsIAPEnabled();
    bool IsInited() const { return mIsInited; }

    // The counters as stored (read straight from the preferences store).
    static int LoginCount();
    static int PassCount();
    static bool HasPoppedReview();

    // The dispatcher (tests, the demo screen).
    IVLMSDK* SDK() const { return mSDK.get(); }

private:
    bool CheckReviewPop(int pLevel);
    void LogTrackingEvent(TrackingEventType) {}
    bool AdsSuppressed() const { return noAllAD_ || removeAds_; }
    // The dispatcher, made here too if a caller comes before the creation hook.
    IVLMSDK& Sdk() {
        if (!mSDK) mSDK = std::make_unique<VLMSDKNative>();
        return *mSDK;
    }

    bool noAllAD_ = false;
    bool removeAds_ = false;
    bool mIsInited = false;
    std::unique_ptr<IVLMSDK> mSDK;

    friend struct VLMSDKManagerTestAccess;
};
