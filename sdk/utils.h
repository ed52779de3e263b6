// Small bridge utilities: VLMAndroidCNHide (shows its object only on the
// Google Play channel), VLMUtils (prefixed preference and date helpers) and
// VQUniversalFunc (a holder of listener hooks). Nothing in the game uses the
// last two; they complete the bridge.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "engine/core/object.h"

class VLMAndroidCNHide : public engine::Behaviour {
public:
    VLMAndroidCNHide() { hooks = 0; }

protected:
    void Awake() override;
};

class VLMUtils {
public:
    // "<prefix><key>", with the prefix of VLMStringPlayerPrefs.
    static std::string PrefixedKey(const std::string& key);

    static void SavePlayerPrefsStringByKeyValue(const std::string& _key, const std::string& _newValue);
    static std::string GetPlayerPrefsStringByKey(const std::string& _key, const std::string& _defaultValue);
    static void SavePlayerPrefsIntByKeyValue(const std::string& _key, int _newValue);
    static int GetPlayerPrefsIntByKey(const std::string& _key, int _defaultValue);

    // Dates are stored as "YYYY-MM-DD HH:MM:SS" local time.
    static void SaveCurrTime2PlayerPrefs(const std::string& _key);
    static void SaveCurrTime2PlayerPrefsWithStringDate(const std::string& _key, const std::string& _dateStr);
    // The stored date; 1990-01-01 00:00:00 when none is stored. A text that is
    // not a date throws std::invalid_argument.
    static std::chrono::system_clock::time_point GetDateTimeFromPlayerPrefs(const std::string& _key);
    static std::string GetTodayDataStr();  // "YYYY-MM-DD"

    static bool FloatEqual(float a, float b);
    static bool equalDouble(double a, double b);
    // True the first time it is asked for `_key`, in any run.
    static bool IfFirstCheckPlayerPrefs(const std::string& _key);
    static void OpenBrowserUrl(const std::string& _url);

    // Local date and time to and from the stored text form.
    static std::string FormatDateTime(std::chrono::system_clock::time_point t);
    static std::chrono::system_clock::time_point ParseDateTime(const std::string& text);
};

struct VQUniversalFunc {
    using A = std::function<void()>;
    using AStr = std::function<void(const std::string&)>;
    static inline A onSetBannerListener_onAdLoaded, onSetBannerListener_onAdFailedToLoad,
        onSetBannerListener_onShowSuccess, onSetBannerListener_onClick, onSetBannerListener_onAdClosed;
    static inline A onSetInterstitialListener_onAdLoaded, onSetInterstitialListener_onAdFailedToLoad,
        onSetInterstitialListener_onShowSuccess, onSetInterstitialListener_onShowFailed,
        onSetInterstitialListener_onAdClosed, onSetInterstitialListener_onClick, onSetIntersititalAdsEndPlaying,
        onSetInterstitialListener_onFailedToPlay, onSetInterstitialListener_onStartPlayVideo,
        onSetInterstitialListener_onEndPlaying;
    static inline A onSetNativeListener_onAdLoaded, onSetNativeListener_onAdFailedToLoad, onSetNativeListener_onClick,
        onSetNativeListener_onShowSuccess;
    static inline A onSetRewardListener_onRewardedVideoAdLoaded, onSetRewardListener_onRewardedVideoAdFailedToLoad,
        onSetRewardListener_onRewardedVideoStarted;
    static inline AStr onSetRewardListener_onRewardedVideoAdClosed;
    static inline A onSetRewardListener_onRewardedVideoClickAd, onSetRewardListener_onRewardedVideoAdEnd,
        onSetRewardListener_onRewardedVideoAdPlayFail, onSetRewardListener_onRewarded;
    static inline A onSetSplashListener_onAdLoaded, onSetSplashListener_onAdLoadFail, onSetSplashListener_onAdDidShow,
        onSetSplashListener_onAdDidClick, onSetSplashListener_onAdDidClose;
    static inline A onSetNativeBannerListener_onAdLoaded, onSetNativeBannerListener_onAdLoadFail;
    static inline AStr onSetUserSourceListener_onSuccess;
};
