// VLMNativeInterface: the abstract native SDK, one virtual operation per
// call the bridge can make, and its process-wide instance.
//
// Variants: VLMNativeInterfaceAndroid (sdk/native_interface_android.h, over
// the engine's Java bridge) and VLMNativeInterfaceDefault below, which answers
// everything locally. The process's instance comes from the factory a host
// installs with SetFactory (the Android variant installs one); without a
// factory, or when the factory fails, one error is logged and the Default
// variant serves for the rest of the process, so start-up never fails.
//
// Contract for every variant:
//  - Operations run on the caller's thread (the main thread) and never throw.
//  - A failed configuration getter returns the caller's `_default`.
//  - The two show calls return false when the request could not be handed
//    to the native SDK; the dispatcher then answers the caller's show-failed
//    (interstitial: close) callback at the next main-thread drain.
//  - Listener arguments are proxies (sdk/proxies.h); a variant keeps them
//    alive for as long as the native side may report to them.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "sdk/enums.h"
#include "sdk/sdk_callback.h"

class AndroidBannerADVLMAdCallback;
class AndroidInterADVLMAdCallback;
class AndroidRewardADVLMAdCallback;
class AndroidVLMCommonCalllback;
class AndroidVLMUserSourceCalllback;
class AndroidVLMUserSourceCalllbackWithCampaignName;
class AndroidFunctionSwitchCalllback;

using StringDictionary = std::map<std::string, std::string>;

// A user-interface rectangle as four corners, in the order bottom-left,
// top-left, top-right, bottom-right. Shown through a camera, the corners are
// world points. On a screen-space overlay (no camera) they are canvas units
// (origin bottom-left): pixelsPerUnit scales them to screen pixels and
// screenPixelHeight is the screen they lie on. sdk::RectOf fills all three
// from a RectTransform.
struct VLMRect {
    std::array<engine::Vec3, 4> worldCorners{};
    float pixelsPerUnit = 1;      // screen pixels per canvas unit [Limit: > 0]
    float screenPixelHeight = 0;  // pixels; 0 = unknown (an overlay rectangle is then not placed)
};

// What a native-ad placement needs of the camera that shows a rectangle:
// world point to screen pixels (origin bottom-left) and the screen height.
struct VLMCamera {
    std::function<engine::Vec2(const engine::Vec3&)> WorldToScreenPoint;
    float pixelHeight = 0;
};

// The bridge's version text, reported to the native SDK by Init.
inline constexpr const char* kVLMSDKVersion = "2.1.0";

class VLMNativeInterface {
public:
    VLMNativeInterface() : sdkVersion(kVLMSDKVersion) {}
    virtual ~VLMNativeInterface() = default;
    VLMNativeInterface(const VLMNativeInterface&) = delete;
    VLMNativeInterface& operator=(const VLMNativeInterface&) = delete;

    // ---- the process-wide instance ----
    using Factory = std::function<std::unique_ptr<VLMNativeInterface>()>;
    // The instance, created on first use (main thread) from the factory, or
    // the Default variant (one error logged) when there is none or it fails.
    static std::shared_ptr<VLMNativeInterface> Instance();
    // Installs the factory used by the next creation (normally at start-up,
    // before the first Instance()).
    static void SetFactory(Factory factory);
    // Replaces the instance (tests, hosts). Null drops it: the next Instance()
    // creates one again.
    static void SetInstance(std::shared_ptr<VLMNativeInterface> instance);

    std::string sdkVersion;

    // ---- operations, in slot order ----
    virtual void OpenUserTermURL() = 0;
    virtual void RemoveNativeAd() = 0;
    virtual void SetLogEnable(bool _enable) = 0;
    // Base: stores the callback in VLMSDKCallback::initCallback, then reports
    // sdkVersion through SetEngineSDKVersion.
    virtual void Init(Action _initCallback);
    virtual void SetBannerAdCallback(std::shared_ptr<AndroidBannerADVLMAdCallback> _bannerCallback) = 0;
    virtual bool isBannerAdReady() = 0;
    virtual void SetFunctionSwitchCalllback(
        const std::vector<FunctionType>& _functionKeys,
        std::shared_ptr<AndroidFunctionSwitchCalllback> _functionSwitchCalllback) = 0;
    virtual void Review() = 0;
    virtual StringDictionary GetIAPProductList() = 0;
    virtual void showBannerAd(VLMBannerAlign _pos) = 0;
    virtual std::string GetConfigString(const std::string& _key, const std::string& _default) = 0;
    virtual bool showInterstitialAd(const std::string& _adPos, IVADType _IvType) = 0;
    virtual void RegistNotification(const std::string& notiId, const std::string& body, const std::string& fireDate,
                                    int badge, const std::string& title, const std::string& subTitle) = 0;
    virtual bool GetConfigBool(const std::string& _key, bool _default) = 0;
    virtual void loadVideoAD() = 0;
    virtual void showVideoAd(const std::string& _adPos, int _itemCount) = 0;
    virtual void RegistAPNS() = 0;
    virtual void PurchasedRemoveAds() = 0;
    // The channel text; nullopt for a null answer.
    virtual std::optional<std::string> GetChannel() = 0;
    virtual void openWebUrl(const std::string& _url) = 0;
    virtual bool isInterstitialAdReady() = 0;
    virtual bool showRewardAd(const std::string& _adPos, int _itemCount, const StringDictionary& _extraEvent) = 0;
    virtual void SetShowSDKToast(bool _useSDKToast) = 0;
    virtual void openUrlBrowser(const std::string& _url) = 0;
    virtual void removeMoreGameIcon() = 0;
    virtual void dialogTips(const std::string& _titleStr, const std::string& _contentStr) = 0;
    virtual void OpenPolicyPop() = 0;
    // Base: stores the action in VLMSDKCallback::rewardClickAction.
    virtual void SetRewardClickListener(Action _rewardClickAction);
    virtual void LevelStart(const std::string& _levelId) = 0;
    virtual void LogTrackingEvent(TrackingEventType _eventType) = 0;
    virtual bool showPictureCross() = 0;
    virtual void loadRewardAD() = 0;
    virtual void SetEngineSDKVersion(const std::string& sdkVersion) = 0;
    virtual void LevelEnd(const std::string& _levelId, StageResult _stageResult) = 0;
    virtual void showInterstitialAd() = 0;
    virtual void onEvent(const std::string& _eventName, const std::string& _key01, const std::string& _value01,
                         const std::string& _key02, const std::string& _value02) = 0;
    virtual void SetRewardAdCallback(std::shared_ptr<AndroidRewardADVLMAdCallback> _rewardCallback) = 0;
    virtual void OpenMoreGame() = 0;
    virtual void cancelShake() = 0;
    virtual void OpenPrivacyURL() = 0;
    virtual void onEvent(const std::string& _eventName, const StringDictionary& _keyValues) = 0;
    virtual void SetUserSourceCallback(
        std::shared_ptr<AndroidVLMUserSourceCalllbackWithCampaignName> _userSourceCallback) = 0;
    virtual void SetUserSourceCallback(std::shared_ptr<AndroidVLMUserSourceCalllback> _userSourceCallback) = 0;
    virtual bool isRewardAdReady() = 0;
    virtual void setInterstitalAdCallback(std::shared_ptr<AndroidInterADVLMAdCallback> _interCallback) = 0;
    virtual bool IsDebugMode() = 0;
    virtual void onEvent(const std::string& _eventName) = 0;
    virtual void pushMsg() = 0;
    virtual void loadInterstitialAD() = 0;
    virtual void ShareTxt(const std::string& _shareTxt) = 0;
    virtual int GetConfigInt(const std::string& _key, int _default) = 0;
    virtual void removePictureCross() = 0;
    virtual void toast(const std::string& _content) = 0;
    // Base: stores the action in VLMSDKCallback::gameFocusAction.
    virtual void SetGameFocusListener(ActionBool _gameFocusAction);
    virtual void SetSegment(SegmentType type) = 0;
    virtual bool showRewardAd(const std::string& _adPos, int _itemCount) = 0;
    virtual void ShowNativeAd(const VLMRect& pRect, const VLMCamera& pCam, const std::string& pAdPos) = 0;
    virtual bool isVideoAdReady() = 0;
    virtual void SetSDKCommonCallback(std::shared_ptr<AndroidVLMCommonCalllback> _commonCallback) = 0;
    virtual void RemoveAllNotifications() = 0;
    virtual void shake(int _shakeType, float _intensity) = 0;
    virtual void onEvent(const std::string& _eventName, const std::string& _key01, const std::string& _value01) = 0;
    virtual void setVideoAdCallback(std::shared_ptr<AndroidInterADVLMAdCallback> _videoCallback) = 0;
    virtual void RemoveNotification(const std::string& notiId) = 0;
    virtual void hideBannerAd() = 0;
    virtual bool showMoreGameIcon() = 0;
    virtual bool IsReadyNativeAd() = 0;
};

// The channel text of a platform without a native SDK (the dispatcher's
// fallback configuration text too). It names no AppChannel member.
inline constexpr const char* kVLMFallbackText = "unknown";

// Answers every operation locally: readiness and switches false, getters the
// caller's default, no listener kept, Init runs its callback at once. There is
// no advert to show, so every show call refuses (returns false): the
// dispatcher then answers the caller's show-failed (interstitial: close)
// callback at the next main-thread drain, and a desktop game tells its player
// the advert is not ready instead of waiting for an answer that never comes.
class VLMNativeInterfaceDefault : public VLMNativeInterface {
public:
    void OpenUserTermURL() override {}
    void RemoveNativeAd() override {}
    void SetLogEnable(bool) override {}
    void Init(Action _initCallback) override {
        if (_initCallback) _initCallback();
    }
    void SetBannerAdCallback(std::shared_ptr<AndroidBannerADVLMAdCallback>) override {}
    bool isBannerAdReady() override { return false; }
    void SetFunctionSwitchCalllback(const std::vector<FunctionType>&,
                                    std::shared_ptr<AndroidFunctionSwitchCalllback>) override {}
    void Review() override {}
    StringDictionary GetIAPProductList() override { return {}; }
    void showBannerAd(VLMBannerAlign) override {}
    std::string GetConfigString(const std::string&, const std::string& _default) override { return _default; }
    bool showInterstitialAd(const std::string&, IVADType) override { return false; }
    void RegistNotification(const std::string&, const std::string&, const std::string&, int, const std::string&,
                            const std::string&) override {}
    bool GetConfigBool(const std::string&, bool _default) override { return _default; }
    void loadVideoAD() override {}
    void showVideoAd(const std::string&, int) override {}
    void RegistAPNS() override {}
    void PurchasedRemoveAds() override {}
    std::optional<std::string> GetChannel() override { return std::string(kVLMFallbackText); }
    void openWebUrl(const std::string&) override {}
    bool isInterstitialAdReady() override { return false; }
    bool showRewardAd(const std::string&, int, const StringDictionary&) override { return false; }
    void SetShowSDKToast(bool) override {}
    void openUrlBrowser(const std::string&) override {}
    void removeMoreGameIcon() override {}
    void dialogTips(const std::string&, const std::string&) override {}
    void OpenPolicyPop() override {}
    void SetRewardClickListener(Action) override {}
    void LevelStart(const std::string&) override {}
    void LogTrackingEvent(TrackingEventType) override {}
    bool showPictureCross() override { return false; }
    void loadRewardAD() override {}
    void SetEngineSDKVersion(const std::string&) override {}
    void LevelEnd(const std::string&, StageResult) override {}
    void showInterstitialAd() override {}
    void onEvent(const std::string&, const std::string&, const std::string&, const std::string&,
                 const std::string&) override {}
    void SetRewardAdCallback(std::shared_ptr<AndroidRewardADVLMAdCallback>) override {}
    void OpenMoreGame() override {}
    void cancelShake() override {}
    void OpenPrivacyURL() override {}
    void onEvent(const std::string&, const StringDictionary&) override {}
    void SetUserSourceCallback(std::shared_ptr<AndroidVLMUserSourceCalllbackWithCampaignName>) override {}
    void SetUserSourceCallback(std::shared_ptr<AndroidVLMUserSourceCalllback>) override {}
    bool isRewardAdReady() override { return false; }
    void setInterstitalAdCallback(std::shared_ptr<AndroidInterADVLMAdCallback>) override {}
    bool IsDebugMode() override { return false; }
    void onEvent(const std::string&) override {}
    void pushMsg() override {}
    void loadInterstitialAD() override {}
    void ShareTxt(const std::string&) override {}
    int GetConfigInt(const std::string&, int _default) override { return _default; }
    void removePictureCross() override {}
    void toast(const std::string&) override {}
    void SetGameFocusListener(ActionBool) override {}
    void SetSegment(SegmentType) override {}
    bool showRewardAd(const std::string&, int) override { return false; }
    void ShowNativeAd(const VLMRect&, const VLMCamera&, const std::string&) override {}
    bool isVideoAdReady() override { return false; }
    void SetSDKCommonCallback(std::shared_ptr<AndroidVLMCommonCalllback>) override {}
    void RemoveAllNotifications() override {}
    void shake(int, float) override {}
    void onEvent(const std::string&, const std::string&, const std::string&) override {}
    void setVideoAdCallback(std::shared_ptr<AndroidInterADVLMAdCallback>) override {}
    void RemoveNotification(const std::string&) override {}
    void hideBannerAd() override {}
    bool showMoreGameIcon() override { return false; }
    bool IsReadyNativeAd() override { return false; }
};
