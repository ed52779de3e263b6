// The Java listener proxies: each implements one listener interface of the
// native SDK on the application side of the Java bridge. The bridge reports
// every call of a listener method as OnJavaCall(method, args) on the Java
// thread that made it, with the values converted (int -> int32_t, boolean ->
// bool, String -> std::string or NullString).
//
// Threads: the init, focus, interstitial and rewarded-advert reports only log
// on the Java thread and queue their work on Loom (sdk/loom.h); the slot is
// read when the main thread runs it. The common, user-source and
// function-switch reports run their callback at once on the Java thread.
// Slots are taken before their callback runs (sdk/sdk_callback.h). A report
// with missing or mistyped values logs a warning and uses false, 0 or "".
// The proxies hold no state; any number of threads may report at once.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/java/bridge.h"

// Java interface names of the listeners (the Java side implements these).
inline constexpr const char* kJavaAdListener = "com.handcaster.sdkbridge.AdListener";
inline constexpr const char* kJavaRewardAdListener = "com.handcaster.sdkbridge.RewardAdListener";
inline constexpr const char* kJavaInitListener = "com.handcaster.sdkbridge.InitListener";
inline constexpr const char* kJavaCommonListener = "com.handcaster.sdkbridge.CommonListener";
inline constexpr const char* kJavaUserSourceListener = "com.handcaster.sdkbridge.UserSourceListener";
inline constexpr const char* kJavaUserSourceCampaignListener = "com.handcaster.sdkbridge.UserSourceCampaignListener";
inline constexpr const char* kJavaFunctionSwitchListener = "com.handcaster.sdkbridge.FunctionSwitchListener";

// Base of the proxies: the Java interface a proxy implements.
class VLMJavaProxy : public engine::java::ListenerHandler {
public:
    explicit VLMJavaProxy(std::string interfaceName) : interfaceName_(std::move(interfaceName)) {}
    const std::string& InterfaceName() const { return interfaceName_; }

private:
    std::string interfaceName_;
};

// Init and lifecycle: onInitSuccess, onInitFail, onPause, pauseGame, onResume, resumeGame.
class AndroidProxyCallback : public VLMJavaProxy {
public:
    AndroidProxyCallback() : VLMJavaProxy(kJavaInitListener) {}
    void OnJavaCall(const std::string& method, const std::vector<engine::java::Value>& args) override;
};

// Banner listener: every report is only logged.
class AndroidBannerADVLMAdCallback : public VLMJavaProxy {
public:
    AndroidBannerADVLMAdCallback() : VLMJavaProxy(kJavaAdListener) {}
    void OnJavaCall(const std::string& method, const std::vector<engine::java::Value>& args) override;
};

// Interstitial listener: onClosed and onShowFail(code, msg) run the close callback once.
class AndroidInterADVLMAdCallback : public VLMJavaProxy {
public:
    AndroidInterADVLMAdCallback() : VLMJavaProxy(kJavaAdListener) {}
    void OnJavaCall(const std::string& method, const std::vector<engine::java::Value>& args) override;
};

// Rewarded-advert listener: onReward(msg, code, isReward), onShowFail(code, msg), onClicked.
// The first of reward and show failure empties both slots of the request.
class AndroidRewardADVLMAdCallback : public VLMJavaProxy {
public:
    AndroidRewardADVLMAdCallback() : VLMJavaProxy(kJavaRewardAdListener) {}
    void OnJavaCall(const std::string& method, const std::vector<engine::java::Value>& args) override;
};

// onCall(code, msg), on the Java thread, once.
class AndroidVLMCommonCalllback : public VLMJavaProxy {
public:
    AndroidVLMCommonCalllback() : VLMJavaProxy(kJavaCommonListener) {}
    void OnJavaCall(const std::string& method, const std::vector<engine::java::Value>& args) override;
};

// onResult(isOrganic, userSource), on the Java thread, once.
class AndroidVLMUserSourceCalllback : public VLMJavaProxy {
public:
    AndroidVLMUserSourceCalllback() : VLMJavaProxy(kJavaUserSourceListener) {}
    void OnJavaCall(const std::string& method, const std::vector<engine::java::Value>& args) override;
};

// onResult(isOrganic, userSource, campaignName), on the Java thread, once.
class AndroidVLMUserSourceCalllbackWithCampaignName : public VLMJavaProxy {
public:
    AndroidVLMUserSourceCalllbackWithCampaignName() : VLMJavaProxy(kJavaUserSourceCampaignListener) {}
    void OnJavaCall(const std::string& method, const std::vector<engine::java::Value>& args) override;
};

// onFunctionSwitchResult(key, on), on the Java thread, kept; a key that is not
// an exact FunctionType member name runs nothing.
class AndroidFunctionSwitchCalllback : public VLMJavaProxy {
public:
    AndroidFunctionSwitchCalllback() : VLMJavaProxy(kJavaFunctionSwitchListener) {}
    void OnJavaCall(const std::string& method, const std::vector<engine::java::Value>& args) override;
};

namespace sdk {
// Main-thread endings shared by the proxies and the dispatcher (a show call
// the native side refused ends the same way as a reported show failure).
void RunRewardResult(bool isReward);
void RunRewardShowFailed();
void RunInterstitialClose();
void RunInitCallback();
}  // namespace sdk
