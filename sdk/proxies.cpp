/*
 * Turns reports that arrive from Java as a method name plus loose values into runs of the
 * callbacks waiting in VLMSDKCallback. An OnJavaCall picks its branch by comparing the method name
 * and, where the report carries values, reads them by position through Args. Init, focus,
 * interstitial and reward endings are then queued on Loom and look up their slot when the main
 * thread gets to them, while the common, user-source and function-switch reports run the callback
 * before OnJavaCall returns. The endings in namespace sdk need no proxy object, so other code can
 * finish a request exactly as a report would.
 */
#include "sdk/proxies.h"

#include "sdk/debugger.h"
#include "sdk/enums.h"
#include "sdk/loom.h"
#include "sdk/sdk_callback.h"

using engine::java::Value;

namespace {

// Reads one reported value; a missing or mistyped one is logged and read as
// the type's empty value, so a malformed report never throws on a Java thread.
class Args {
public:
    // Keeps a reference to the caller's list, so an Args must not outlive the OnJavaCall that made
    // it. Queued work captures the values already read out, not the Args.
    Args(const std::string& where, const std::vector<Value>& args) : where_(where), args_(args) {}

    int32_t Int(size_t i) const {
        // The index is tested before the element is touched, and get_if gives null for another
        // type where std::get would throw.
        if (i < args_.size()) {
            if (auto* v = std::get_if<int32_t>(&args_[i])) return *v;
            // A 64-bit value is accepted too and narrowed, so a long holding 7 reads as 7.
            if (auto* v = std::get_if<int64_t>(&args_[i])) return static_cast<int32_t>(*v);
        }
        Bad(i, "int");
        return 0;
    }
    bool Bool(size_t i) const {
        if (i < args_.size())
            if (auto* v = std::get_if<bool>(&args_[i])) return *v;
        Bad(i, "boolean");
        return false;
    }
    // A Java null String reads as "".
    std::string Str(size_t i) const {
        if (i < args_.size()) {
            if (auto* v = std::get_if<std::string>(&args_[i])) return *v;
            // Returns before Bad, so a null string passes without the warning that a wrong type
            // gets.
            if (std::holds_alternative<engine::java::NullString>(args_[i])) return {};
        }
        Bad(i, "String");
        return {};
    }

private:
    // The index in the message counts from 0: a banner load failure without its text gives "banner
    // onLoadFail: argument 1 is not a String".
    void Bad(size_t i, const char* kind) const {
        VLMDebugger::LogWarning(where_ + ": argument " + std::to_string(i) + " is not a " + kind);
    }
    std::string where_;
    const std::vector<Value>& args_;
};

// Queues a main-thread ending; without a live dispatcher Loom drops it with a warning.
void QueueMain(void (*fn)()) {
    // The function pointer travels as the std::any payload, so one captureless lambda serves all
    // endings. The any_cast must name exactly the stored type, void (*)(), or it throws
    // std::bad_any_cast.
    static const auto run = [](const std::any& p) { std::any_cast<void (*)()>(p)(); };
    Loom::QueueOnMainThread(run, std::any(fn));
}

void RunFocus(bool focused) {
    // Get leaves the listener in its slot, so one registration serves every later pause and
    // resume. The copy also keeps the callback alive if it replaces its own slot while running.
    if (auto a = VLMSDKCallback::gameFocusAction.Get()) {
        a(focused);
    } else {
        VLMDebugger::LogDebug("focus report without a listener, dropped");
    }
}
// QueueMain carries a plain function without arguments, so each focus value gets its own wrapper.
void FocusLost() { RunFocus(false); }
void FocusGained() { RunFocus(true); }

void RunRewardClick() {
    // Read with Get as well: a second click on an advert runs the same listener again.
    if (auto a = VLMSDKCallback::rewardClickAction.Get()) {
        a();
    } else {
        VLMDebugger::LogDebug("reward click without a listener, dropped");
    }
}

}  // namespace

namespace sdk {

void RunInitCallback() {
    // Take empties the slot, so if both an init success and an init failure were reported, the
    // second would find nothing and be dropped.
    if (auto cb = VLMSDKCallback::initCallback.Take()) {
        cb();
    } else {
        VLMDebugger::LogDebug("init report without a callback, dropped");
    }
}

void RunInterstitialClose() {
    // A show failure followed by onClosed queues this twice; the first run takes the callback and
    // the second only logs.
    if (auto cb = VLMSDKCallback::interstitialCloseAction.Take()) {
        cb();
    } else {
        VLMDebugger::LogDebug("interstitial ending without a callback, dropped");
    }
}

void RunRewardResult(bool isReward) {
    // Both callbacks leave their slots here, and the show-failure one is destroyed without
    // running. A result of false still runs the reward callback, because it is an answer and not a
    // show failure.
    auto [reward, failed] = VLMSDKCallback::TakeRewardCallbacks();
    if (reward) {
        reward(isReward);
    } else {
        VLMDebugger::LogDebug("reward result without a pending request, dropped");
    }
}

void RunRewardShowFailed() {
    // Mirror of RunRewardResult: the reward callback is discarded, so a late onReward for this
    // request cannot pay out after the failure was reported.
    auto [reward, failed] = VLMSDKCallback::TakeRewardCallbacks();
    if (failed) {
        failed();
    } else {
        VLMDebugger::LogDebug("reward show failure without a pending request, dropped");
    }
}

}  // namespace sdk

void AndroidProxyCallback::OnJavaCall(const std::string& method, const std::vector<Value>&) {
    VLMDebugger::LogDebug("init listener: " + method);
    // Success and failure run the same callback, which takes no argument; only the log line above
    // tells them apart.
    if (method == "onInitSuccess" || method == "onInitFail") {
        QueueMain(&sdk::RunInitCallback);
    } else if (method == "onPause" || method == "pauseGame") {
        QueueMain(&FocusLost);
    } else if (method == "onResume" || method == "resumeGame") {
        QueueMain(&FocusGained);
    }
}

void AndroidBannerADVLMAdCallback::OnJavaCall(const std::string& method, const std::vector<Value>& args) {
    if (method == "onLoadFail" || method == "onShowFail") {
        // Values are read only for the two failures, so the other reports cannot raise a
        // missing-argument warning.
        Args a("banner " + method, args);
        VLMDebugger::LogDebug("banner: " + method + " code " + std::to_string(a.Int(0)) + " msg " + a.Str(1));
    } else {
        VLMDebugger::LogDebug("banner: " + method);
    }
}

void AndroidInterADVLMAdCallback::OnJavaCall(const std::string& method, const std::vector<Value>& args) {
    VLMDebugger::LogDebug("interstitial: " + method);
    if (method == "onClosed") {
        QueueMain(&sdk::RunInterstitialClose);
    } else if (method == "onShowFail") {
        // The code only selects the log text. A missing code reads as 0 and is compared like a
        // reported one.
        const int32_t code = Args("interstitial onShowFail", args).Int(0);
        if (code == static_cast<int32_t>(AdShowFailCodeType::AdIsReadyCannotShow)) {
            VLMDebugger::LogDebug("interstitial: ready but could not show");
        } else if (code == static_cast<int32_t>(AdShowFailCodeType::AdIsNotReady)) {
            VLMDebugger::LogDebug("interstitial: not ready");
        } else {
            VLMDebugger::LogDebug("interstitial: show failed, code " + std::to_string(code));
        }
        // A show failure ends the request like a close, so a game waiting for the interstitial to
        // finish goes on. A load failure leaves the slot untouched.
        QueueMain(&sdk::RunInterstitialClose);
    } else if (method == "onLoadFail") {
        VLMDebugger::LogDebug("interstitial: load failed");
    }
}

void AndroidRewardADVLMAdCallback::OnJavaCall(const std::string& method, const std::vector<Value>& args) {
    if (method == "onReward") {
        Args a("reward onReward", args);
        const std::string msg = a.Str(0);
        const int32_t code = a.Int(1);
        // A missing flag reads as false, so a malformed report still ends the request, without a
        // reward.
        const bool isReward = a.Bool(2);
        VLMDebugger::LogDebug("reward: onReward msg " + msg + " code " + std::to_string(code) + " isReward " +
                              (isReward ? "True" : "False"));
        // The flag is captured by value because the lambda runs later on the main thread;
        // QueueMain has no room for an argument.
        Loom::QueueOnMainThread([isReward] { sdk::RunRewardResult(isReward); });
    } else if (method == "onShowFail" || method == "onLoadFail") {
        Args a("reward " + method, args);
        VLMDebugger::LogDebug("reward: " + method + " code " + std::to_string(a.Int(0)) + " msg " + a.Str(1));
        // Only a show failure ends the request; a load failure is logged and both reward slots
        // stay filled.
        if (method == "onShowFail") QueueMain(&sdk::RunRewardShowFailed);
    } else if (method == "onClicked") {
        VLMDebugger::LogDebug("reward: onClicked");
        QueueMain(&RunRewardClick);
    } else {
        VLMDebugger::LogDebug("reward: " + method);
    }
}

void AndroidVLMCommonCalllback::OnJavaCall(const std::string& method, const std::vector<Value>& args) {
    if (method != "onCall") {
        VLMDebugger::LogDebug("common listener: unknown " + method);
        return;
    }
    Args a("common onCall", args);
    const int32_t code = a.Int(0);
    const std::string msg = a.Str(1);
    VLMDebugger::LogDebug("common listener: code " + std::to_string(code) + " msg " + msg);
    // This callback runs on the reporting Java thread, so whatever is registered here must be able
    // to run off the main thread.
    if (auto cb = VLMSDKCallback::commonCallbackAction.Take()) {
        cb(static_cast<CommonCallbackCode>(code), msg);
    } else {
        VLMDebugger::LogDebug("common report without a callback, dropped");
    }
}

void AndroidVLMUserSourceCalllback::OnJavaCall(const std::string& method, const std::vector<Value>& args) {
    if (method != "onResult") {
        VLMDebugger::LogDebug("user source listener: unknown " + method);
        return;
    }
    Args a("user source onResult", args);
    const bool organic = a.Bool(0);
    const std::string source = a.Str(1);
    VLMDebugger::LogDebug(std::string("user source: organic ") + (organic ? "True" : "False") + " source " + source);
    if (auto cb = VLMSDKCallback::userSourceCallbackAction.Take()) {
        cb(organic, source);
    } else {
        VLMDebugger::LogDebug("user source report without a callback, dropped");
    }
}

void AndroidVLMUserSourceCalllbackWithCampaignName::OnJavaCall(const std::string& method,
                                                               const std::vector<Value>& args) {
    if (method != "onResult") {
        VLMDebugger::LogDebug("user source listener: unknown " + method);
        return;
    }
    Args a("user source onResult", args);
    const bool organic = a.Bool(0);
    const std::string source = a.Str(1);
    const std::string campaign = a.Str(2);
    VLMDebugger::LogDebug(std::string("user source: organic ") + (organic ? "True" : "False") + " source " + source +
                          " campaign " + campaign);
    // This slot is separate from the one without a campaign name; filling or taking one leaves the
    // other alone.
    if (auto cb = VLMSDKCallback::userSourceCallbackWithCampaignNameAction.Take()) {
        cb(organic, source, campaign);
    } else {
        VLMDebugger::LogDebug("user source report without a callback, dropped");
    }
}

void AndroidFunctionSwitchCalllback::OnJavaCall(const std::string& method, const std::vector<Value>& args) {
    if (method != "onFunctionSwitchResult") return;
    Args a("function switch", args);
    const std::string key = a.Str(0);
    const bool on = a.Bool(1);
    // Only an exact member name counts (no numbers, no other case).
    std::optional<FunctionType> member;
    // The key must equal the member's text: "Function_bing" matches, "function_bing" does not.
    for (const auto& m : EnumMembers<FunctionType>())
        if (m.name == key) member = static_cast<FunctionType>(m.value);
    if (!member) return;
    // Get keeps the listener, since one listener answers for several keys, each in its own report.
    if (auto cb = VLMSDKCallback::functionSwitchCallback.Get()) cb(*member, on);
}
