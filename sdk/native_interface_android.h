// VLMNativeInterfaceAndroid: the native interface over the engine's Java
// bridge. Every operation is at most one Java call on the SDK's entry object
// (names in sdk/java_names.h); it converts the arguments into Java values and
// the answer back, and decides nothing beyond a few encodings (vibration
// strength, banner position, native-ad rectangle, switch names).
//
// Contract (beside VLMNativeInterface's):
//  - Construction needs the Java bridge and the entry class; without either it
//    throws std::runtime_error (VLMNativeInterface::Instance then serves the
//    Default variant). A getter that answers null gives a handle on which
//    every call fails, logged.
//  - A failed Java call (exception, unconvertible value, no SDK object) logs
//    one error line and returns the default: nothing, false, nullopt, or the
//    caller's `_default` for configuration getters. A show call returns false.
//  - Values are encoded by sdk/encoding.h (shared with the recording
//    interface). A non-finite shake intensity, or a native-ad rectangle that
//    lands on no screen, is logged and not sent; a vibration strength beyond
//    32 bits saturates.
//  - The listener objects of the latest registration of each kind are kept
//    (their proxies too), so the Java side can report to them for the life of
//    the interface; a replaced listener's later reports are dropped.
//  - Main thread only (no lock around the listener slots beyond a mutex).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/java/bridge.h"
#include "sdk/java_names.h"
#include "sdk/native_interface.h"

class VLMJavaProxy;

class VLMNativeInterfaceAndroid : public VLMNativeInterface {
public:
    // Uses the process's bridge (engine::java::CurrentBridge()) when `bridge`
    // is null. The bridge must outlive the interface.
    explicit VLMNativeInterfaceAndroid(engine::java::Bridge* bridge = nullptr,
                                       const std::string& entryClass = sdk::java_names::kEntryClass);
    ~VLMNativeInterfaceAndroid() override;

    void OpenUserTermURL() override;
    void RemoveNativeAd() override;
    void SetLogEnable(bool _enable) override;
    void Init(Action _initCallback) override;
    void SetBannerAdCallback(std::shared_ptr<AndroidBannerADVLMAdCallback> _bannerCallback) override;
    bool isBannerAdReady() override;
    void SetFunctionSwitchCalllback(const std::vector<FunctionType>& _functionKeys,
                                    std::shared_ptr<AndroidFunctionSwitchCalllback> _functionSwitchCalllback) override;
    void Review() override;
    StringDictionary GetIAPProductList() override { return {}; }
    void showBannerAd(VLMBannerAlign _pos) override;
    std::string GetConfigString(const std::string& _key, const std::string& _default) override;
    bool showInterstitialAd(const std::string& _adPos, IVADType _IvType) override;
    void RegistNotification(const std::string& notiId, const std::string& body, const std::string& fireDate, int badge,
                            const std::string& title, const std::string& subTitle) override;
    bool GetConfigBool(const std::string& _key, bool _default) override;
    void loadVideoAD() override;
    void showVideoAd(const std::string& _adPos, int _itemCount) override;
    void RegistAPNS() override {}
    void PurchasedRemoveAds() override;
    std::optional<std::string> GetChannel() override;
    void openWebUrl(const std::string& _url) override;
    bool isInterstitialAdReady() override;
    bool showRewardAd(const std::string& _adPos, int _itemCount, const StringDictionary& _extraEvent) override;
    void SetShowSDKToast(bool _useSDKToast) override;
    void openUrlBrowser(const std::string& _url) override;
    void removeMoreGameIcon() override;
    void dialogTips(const std::string& _titleStr, const std::string& _contentStr) override;
    void OpenPolicyPop() override;
    void LevelStart(const std::string& _levelId) override;
    void LogTrackingEvent(TrackingEventType _eventType) override;
    bool showPictureCross() override;
    void loadRewardAD() override;
    void SetEngineSDKVersion(const std::string& sdkVersion) override;
    void LevelEnd(const std::string& _levelId, StageResult _stageResult) override;
    void showInterstitialAd() override;
    void onEvent(const std::string& _eventName, const std::string& _key01, const std::string& _value01,
                 const std::string& _key02, const std::string& _value02) override;
    void SetRewardAdCallback(std::shared_ptr<AndroidRewardADVLMAdCallback> _rewardCallback) override;
    void OpenMoreGame() override;
    void cancelShake() override;
    void OpenPrivacyURL() override;
    void onEvent(const std::string& _eventName, const StringDictionary& _keyValues) override;
    void SetUserSourceCallback(
        std::shared_ptr<AndroidVLMUserSourceCalllbackWithCampaignName> _userSourceCallback) override;
    void SetUserSourceCallback(std::shared_ptr<AndroidVLMUserSourceCalllback> _userSourceCallback) override;
    bool isRewardAdReady() override;
    void setInterstitalAdCallback(std::shared_ptr<AndroidInterADVLMAdCallback> _interCallback) override;
    bool IsDebugMode() override { return false; }
    void onEvent(const std::string& _eventName) override;
    void pushMsg() override;
    void loadInterstitialAD() override;
    void ShareTxt(const std::string& _shareTxt) override;
    int GetConfigInt(const std::string& _key, int _default) override;
    void removePictureCross() override;
    void toast(const std::string& _content) override;
    void SetSegment(SegmentType) override {}
    bool showRewardAd(const std::string& _adPos, int _itemCount) override;
    void ShowNativeAd(const VLMRect& pRect, const VLMCamera& pCam, const std::string& pAdPos) override;
    bool isVideoAdReady() override;
    void SetSDKCommonCallback(std::shared_ptr<AndroidVLMCommonCalllback> _commonCallback) override;
    void RemoveAllNotifications() override;
    void shake(int _shakeType, float _intensity) override;
    void onEvent(const std::string& _eventName, const std::string& _key01, const std::string& _value01) override;
    void setVideoAdCallback(std::shared_ptr<AndroidInterADVLMAdCallback> _videoCallback) override;
    void RemoveNotification(const std::string& notiId) override;
    void hideBannerAd() override;
    bool showMoreGameIcon() override;
    bool IsReadyNativeAd() override;

private:
    using Values = std::vector<engine::java::Value>;
    // The two call routines: one Java call, failures logged and defaulted.
    bool SDKCall(const char* method, const Values& args);
    std::optional<engine::java::CallResult> SDKCall(const char* method, const Values& args,
                                                    engine::java::ReturnKind ret);
    bool SDKCallBool(const char* method, const Values& args);
    // Makes a Java listener for `proxy` and calls `method` with `args` and
    // it; once the call has gone through, the listener replaces the one kept
    // for the same method and interface.
    bool RegisterListener(const char* method, std::shared_ptr<VLMJavaProxy> proxy);
    bool RegisterListener(const char* method, Values args, std::shared_ptr<VLMJavaProxy> proxy);

    struct Kept {
        std::shared_ptr<VLMJavaProxy> proxy;
        std::shared_ptr<engine::java::Listener> listener;
    };

    engine::java::Bridge* bridge_;
    std::shared_ptr<engine::java::Object> javaSdkObject;
    std::mutex keptMutex_;
    std::map<std::string, Kept> kept_;  // by Java method and interface
};

namespace sdk {
// Makes the Android interface the process's native interface (the factory of
// VLMNativeInterface::Instance); call at start-up after installing the Java
// bridge.
void InstallAndroidNativeInterface();
}  // namespace sdk
