// VLMSDKNative: the dispatcher between the facade and the native interface.
//
// Every operation asks VLMNativeInterface::Instance() at call time (never a
// cached pointer), turns placements, keys and levels into the texts the
// native side expects, parks the game's callbacks in VLMSDKCallback and logs
// each request through VLMDebugger. It runs on the main thread.
//
// Configuration defaults: InitSDK copies VLMParams::defaultValues into
// configDefaults (idempotent: a later InitSDK refills the same values). A
// getter asks the native side with the key's default text, or with the
// fallback text (kVLMFallbackText; 0 / false as a number) for an unknown key
// or before InitSDK.
#pragma once

#include <map>
#include <string>
#include <variant>
#include <vector>

#include "sdk/sdk_interface.h"

// A default configuration value: an integer or a text.
using VLMConfigValue = std::variant<int, std::string>;
std::string ConfigValueText(const VLMConfigValue& v);

class VLMSDKNative : public IVLMSDK {
public:
    // Event name and key of LogRewardAdBtnShow.
    static constexpr const char* kRewardButtonEvent = "reward_button_show";
    static constexpr const char* kRewardButtonKey = "position";
    // A channel text that stands for a rooted Android device.
    static constexpr const char* kRootChannelMarker = "root";

    void InitSDK(Action _initCallback) override;
    void SetGameFocusListener(ActionBool _gameFocusAction) override;
    void SetRewardClickListener(Action _rewardClickAction) override;
    AppChannel GetChannel() override;
    void PurchasedRemoveAds() override;
    void RemoveNativeAd() override;
    bool IsReadyNativeAd() override;
    void ShowNativeAd(const VLMRect& pRect, const VLMCamera& pCam, const std::string& pAdPos) override;
    void ShowBanner(VLMBannerAlign _bannerAlign) override;
    void HideBanner() override;
    void ShowInterstitialAd(VLMIVAdPositionName _adPos, Action _callback, IVADType _IvType) override;
    void ShowRewardAd(VLMRVPositionName _adPos, ActionBool _rewardCallback, Action _showFailedCallback) override;
    void SetShowSDKToast(bool _useSDKToast) override;
    bool IsReadyRewardAd() override;
    bool IsReadyInterstitialAd() override;
    void LogEvent(const std::string& _eventSort) override;
    void LogEvent(const std::string& _eventSort, const std::string& _key, const std::string& _value) override;
    void LogEvent(const std::string& _eventSort, const std::string& _key01, const std::string& _value01,
                  const std::string& _key02, const std::string& _value02) override;
    void LogEvent(const std::string& _eventSort, const StringDictionary& _eventDic) override;
    void LevelStart(int _level) override;
    void LevelStart(const std::string& _level) override;
    bool LevelEnd(int _level, StageResult _stageResult) override;
    bool LevelEnd(const std::string& _level, StageResult _stageResult) override;
    void LogRewardAdBtnShow(const std::string& _pos) override;
    std::string GetConfigStr(const std::string& _key) override;
    int GetConfigInt(const std::string& _key) override;
    bool GetConfigBool(const std::string& _key) override;
    void Review() override;
    void OpenPrivacyURL() override;
    void OpenUserTermURL() override;
    void OpenMoreGame() override;
    void OpenUrlByBrowser(const std::string& _url) override;
    void OpenPolicyPop() override;
    void Toast(const std::string& _text) override;
    void Shake(int _shakeType, float _intensity) override;
    void SetUserSourceListener(UserSourceAction _userSourceAction) override;
    void SetUserSourceListener(UserSourceWithCampaignAction _userSourceActionWithCampaignName) override;
    void SetFunctionSwitchListener(const std::vector<FunctionType>& _functionKeys,
                                   FunctionSwitchAction _functionSwitchCallback) override;
    void SetVLMCommonCallback(CommonCallbackAction _commonCallback) override;
    void SetLogEnable(bool _enable) override;
    void ShareTxt(const std::string& _shareTxt) override;
    bool showPictureCross() override;
    void removePictureCross() override;
    bool showMoreGameIcon() override;
    void removeMoreGameIcon() override;
    void RegistAPNS() override;
    void RegistNotification(const std::string& notiId, const std::string& body, const std::string& fireDate, int badge,
                            const std::string& title, const std::string& subTitle) override;
    void RemoveAllNotifications() override;
    void RemoveNotification(const std::string& notiId) override;
    bool IsDebugMode() override;
    void SetSegment(SegmentType type) override;
    StringDictionary GetIAPProductList() override;

    void SetEngineSDKVersion(const std::string& sdkVersion);
    void LogTrackingEvent(TrackingEventType _eventType);

    const std::map<std::string, VLMConfigValue>& configDefaults() const { return configDefaults_; }

    // Decimal 32-bit integer as the platform's parser reads it (surrounding
    // white space and a sign allowed); nullopt otherwise.
    static std::optional<int> ParseInt(const std::string& text);
    // A channel text as GetChannel reads it.
    static AppChannel ParseChannel(const std::optional<std::string>& text);

private:
    std::string GetConfigDefaultValue(const std::string& key) const;
    std::map<std::string, VLMConfigValue> configDefaults_;
};
