// A native interface for tests: records every call with its arguments and
// answers as configured. Part of the sdk library so that other layers' tests
// can use it too.
//
// Arguments are recorded as text, encoded by sdk/encoding.h exactly as the
// Android interface sends them (a call that interface would not send, such
// as a shake of non-finite strength, is not recorded): placements and switch names as member names, levels as given,
// StageResult and IVADType as numbers, the banner as its position (1 top,
// 2 bottom), shake as its vibration value, booleans "true"/"false",
// dictionaries as "k=v;k=v", listeners as their Java interface name.
//
// Show answers: Answer says what the advert reports (a reward of true, of
// false, or a show failure; for an interstitial True/False mean "closed");
// Timing says when: Synchronous runs the game's callback inside the show
// call, NextFrame reports through the listener proxy as the Java side would
// (the callback runs at the next Loom drain), Never leaves it unanswered.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "sdk/native_interface.h"
#include "sdk/proxies.h"

namespace sdk::testing {

enum class Answer { True, False, ShowFailed };
enum class Timing { Synchronous, NextFrame, Never };

struct NativeCall {
    std::string op;
    std::vector<std::string> args;
    bool operator==(const NativeCall&) const = default;
};

struct NativeAnswers {
    Answer reward = Answer::True;
    Timing rewardTiming = Timing::NextFrame;
    Answer interstitial = Answer::True;
    Timing interstitialTiming = Timing::NextFrame;
    bool initFails = false;  // reports onInitFail instead of onInitSuccess
    Timing initTiming = Timing::NextFrame;
    bool showAccepted = true;  // false: the show calls fail as a broken Java call would
    std::optional<std::string> channel = std::string(kVLMFallbackText);
    std::map<std::string, std::string> config;  // key -> answer text; absent keys answer the default
    bool rewardReady = false, interstitialReady = false, nativeReady = false, bannerReady = false;
    bool videoReady = false, debugMode = false, pictureCross = false, moreGameIcon = false;
    StringDictionary products;
};

class RecordingNativeInterface : public VLMNativeInterface {
public:
    // A new recorder installed as the process's native interface.
    static std::shared_ptr<RecordingNativeInterface> Install();

    NativeAnswers answers;

    std::vector<NativeCall> Calls() const;
    std::vector<NativeCall> CallsOf(const std::string& op) const;
    size_t CountOf(const std::string& op) const;
    std::optional<NativeCall> LastOf(const std::string& op) const;
    // Operation names in call order.
    std::vector<std::string> Ops() const;
    void ClearCalls();

    // The listeners handed over most recently (null until then).
    std::shared_ptr<AndroidRewardADVLMAdCallback> rewardListener;
    std::shared_ptr<AndroidInterADVLMAdCallback> interstitialListener;
    std::shared_ptr<AndroidBannerADVLMAdCallback> bannerListener;
    std::shared_ptr<AndroidVLMCommonCalllback> commonListener;
    std::shared_ptr<AndroidProxyCallback> initListener;
    std::shared_ptr<AndroidVLMUserSourceCalllback> userSourceListener;
    std::shared_ptr<AndroidVLMUserSourceCalllbackWithCampaignName> userSourceCampaignListener;
    std::shared_ptr<AndroidFunctionSwitchCalllback> functionSwitchListener;

    // ---- VLMNativeInterface ----
    void OpenUserTermURL() override;
    void RemoveNativeAd() override;
    void SetLogEnable(bool _enable) override;
    void Init(Action _initCallback) override;
    void SetBannerAdCallback(std::shared_ptr<AndroidBannerADVLMAdCallback> cb) override;
    bool isBannerAdReady() override;
    void SetFunctionSwitchCalllback(const std::vector<FunctionType>& keys,
                                    std::shared_ptr<AndroidFunctionSwitchCalllback> cb) override;
    void Review() override;
    StringDictionary GetIAPProductList() override;
    void showBannerAd(VLMBannerAlign _pos) override;
    std::string GetConfigString(const std::string& _key, const std::string& _default) override;
    bool showInterstitialAd(const std::string& _adPos, IVADType _IvType) override;
    void RegistNotification(const std::string& notiId, const std::string& body, const std::string& fireDate, int badge,
                            const std::string& title, const std::string& subTitle) override;
    bool GetConfigBool(const std::string& _key, bool _default) override;
    void loadVideoAD() override;
    void showVideoAd(const std::string& _adPos, int _itemCount) override;
    void RegistAPNS() override;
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
    void SetRewardClickListener(Action _rewardClickAction) override;
    void LevelStart(const std::string& _levelId) override;
    void LogTrackingEvent(TrackingEventType _eventType) override;
    bool showPictureCross() override;
    void loadRewardAD() override;
    void SetEngineSDKVersion(const std::string& sdkVersion) override;
    void LevelEnd(const std::string& _levelId, StageResult _stageResult) override;
    void showInterstitialAd() override;
    void onEvent(const std::string& _eventName, const std::string& _key01, const std::string& _value01,
                 const std::string& _key02, const std::string& _value02) override;
    void SetRewardAdCallback(std::shared_ptr<AndroidRewardADVLMAdCallback> cb) override;
    void OpenMoreGame() override;
    void cancelShake() override;
    void OpenPrivacyURL() override;
    void onEvent(const std::string& _eventName, const StringDictionary& _keyValues) override;
    void SetUserSourceCallback(std::shared_ptr<AndroidVLMUserSourceCalllbackWithCampaignName> cb) override;
    void SetUserSourceCallback(std::shared_ptr<AndroidVLMUserSourceCalllback> cb) override;
    bool isRewardAdReady() override;
    void setInterstitalAdCallback(std::shared_ptr<AndroidInterADVLMAdCallback> cb) override;
    bool IsDebugMode() override;
    void onEvent(const std::string& _eventName) override;
    void pushMsg() override;
    void loadInterstitialAD() override;
    void ShareTxt(const std::string& _shareTxt) override;
    int GetConfigInt(const std::string& _key, int _default) override;
    void removePictureCross() override;
    void toast(const std::string& _content) override;
    void SetGameFocusListener(ActionBool _gameFocusAction) override;
    void SetSegment(SegmentType type) override;
    bool showRewardAd(const std::string& _adPos, int _itemCount) override;
    void ShowNativeAd(const VLMRect& pRect, const VLMCamera& pCam, const std::string& pAdPos) override;
    bool isVideoAdReady() override;
    void SetSDKCommonCallback(std::shared_ptr<AndroidVLMCommonCalllback> cb) override;
    void RemoveAllNotifications() override;
    void shake(int _shakeType, float _intensity) override;
    void onEvent(const std::string& _eventName, const std::string& _key01, const std::string& _value01) override;
    void setVideoAdCallback(std::shared_ptr<AndroidInterADVLMAdCallback> cb) override;
    void RemoveNotification(const std::string& notiId) override;
    void hideBannerAd() override;
    bool showMoreGameIcon() override;
    bool IsReadyNativeAd() override;

private:
    void Record(std::string op, std::vector<std::string> args = {});
    bool AnswerShowReward();
    bool AnswerShowInterstitial();

    mutable std::mutex mutex_;
    std::vector<NativeCall> calls_;
};

}  // namespace sdk::testing
