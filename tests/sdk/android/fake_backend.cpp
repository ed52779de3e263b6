// The fake backend: the recording bridge, scripted to answer like the Java
// test double (reports from a separate thread, getters echoing defaults,
// the same answers to registrations and banners, the latest listener of each
// kind kept for Raise).
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include "engine/java/fake_bridge.h"
#include "engine/java/values.h"
#include "sdk/android/backend.h"
#include "sdk/java_names.h"
#include "sdk/proxies.h"

namespace androidtest {
namespace {

using engine::java::CallResult;
using engine::java::FakeBridge;
using engine::java::Value;

// Scripts run on the thread that calls the bridge, while each report runs on a thread of its own.
// The mutex guards outcome_, threads_ and kept_. It is not recursive, so no method may call
// another locking method while holding it.
class FakeBackend : public Backend {
public:
    FakeBackend() : bridge_(std::make_shared<FakeBridge>()) {
        // The same bridge object is installed for the process and returned by Bridge(), so calls
        // made through either are recorded together.
        engine::java::SetCurrentBridge(bridge_);
        // The Java double's class path holds the SDK's classes only.
        bridge_->SetClassMissing("com.handcaster.sdkbridge.NoSuchSdk");
        Reset();
    }
    const char* Name() const override { return "fake"; }
    engine::java::Bridge& Bridge() override { return *bridge_; }

    // Static calls are left out, and clearing the bridge discards them along with the calls
    // returned.
    std::vector<SeenCall> TakeCalls() override {
        std::vector<SeenCall> out;
        for (const auto& c : bridge_->Calls())
            if (!c.isStatic) out.push_back({c.method, c.Descriptor(), engine::java::ValuesText(c.args)});
        bridge_->ClearCalls();
        return out;
    }
    void Throw(const std::string& method, const std::string& message) override {
        bridge_->Throw(method, "java.lang.IllegalStateException", message);
    }
    void Answer(const std::string& method, const std::string& answer) override {
        // The requested return type is not known here, so one answer fills every field: "7" gives
        // integer 7, boolean false and text "7", while "true" gives boolean true and integer 0.
        CallResult r;
        r.ok = true;
        r.boolean = answer == "true";
        r.integer = std::atoi(answer.c_str());
        r.isNull = answer == "null";
        r.text = r.isNull ? "" : answer;
        bridge_->Answer(method, r);
    }
    void RewardOutcome(const std::string& outcome) override {
        std::lock_guard lock(mutex_);
        outcome_ = outcome;
    }
    void Raise(const std::string& kind, const std::string& method, const std::string& args) override {
        std::vector<Value> values;
        std::stringstream parts(args);
        // Splits at "|" and skips the two-character tag: "i:58|s:not ready" becomes int32_t 58 and
        // the text "not ready". Each part needs its tag, as substr throws on anything shorter than
        // two characters, and a text cannot contain "|".
        for (std::string part; !args.empty() && std::getline(parts, part, '|');) {
            const std::string v = part.substr(2);
            if (part[0] == 'i') values.emplace_back(int32_t{std::stoi(v)});
            else if (part[0] == 'z') values.emplace_back(v == "true");
            else values.emplace_back(v);
        }
        // If no listener of this kind was ever registered, Kept gives null and nothing is
        // reported.
        ReportLater(Kept(kind), method, std::move(values));
    }
    void WaitForReports() override {
        std::vector<std::thread> threads;
        {
            std::lock_guard lock(mutex_);
            // The threads are taken out under the lock but joined without it. A listener may call
            // back into the bridge and start another report, which needs this mutex, so joining
            // while holding it could deadlock.
            threads.swap(threads_);
        }
        for (auto& t : threads) t.join();
    }
    void Reset() override {
        // Waits first, so that a listener still running cannot add calls to the record after it is
        // cleared. The scripts are then dropped and the defaults installed again; kept listeners
        // stay.
        WaitForReports();
        bridge_->ClearCalls();
        bridge_->ClearScripts();
        RewardOutcome("reward");
        // Defaults of the Java double.
        bridge_->OnCall("GetConfigString", [](const std::vector<Value>& a) {
            CallResult r;
            r.ok = true;
            r.text = std::get<std::string>(a.at(1));
            return r;
        });
        bridge_->OnCall("GetConfigInt", [](const std::vector<Value>& a) {
            CallResult r;
            r.ok = true;
            r.integer = std::get<int32_t>(a.at(1));
            return r;
        });
        Answer("GetChannel", "GooglePlay");
        bridge_->OnCall(sdk::java_names::kInitMethod, [this](const std::vector<Value>& a) {
            Keep("init", a.at(0));
            ReportLater(a.at(0), "onInitSuccess", {});
            return Ok();
        });
        KeepOn("SetBannerAdCallback", "banner");
        KeepOn("setInterstitalAdCallback", "interstitial");
        KeepOn("SetRewardAdCallback", "reward");
        bridge_->OnCall("SetSDKCommonCallback", [this](const std::vector<Value>& a) {
            Keep("common", a.at(0));
            ReportLater(a.at(0), "onCall", {int32_t{990001}, std::string("online parameters fetched")});
            return Ok();
        });
        bridge_->OnCall("SetUserSourceCallback", [this](const std::vector<Value>& a) {
            // Both overloads arrive under one method name, so the listener's interface decides
            // which onResult arguments to send: three with a campaign name, two without.
            const bool campaign = ListenerOf(a.at(0)) && ListenerOf(a.at(0))->InterfaceName() ==
                                                            kJavaUserSourceCampaignListener;
            Keep(campaign ? "userSourceCampaign" : "userSource", a.at(0));
            if (campaign)
                ReportLater(a.at(0), "onResult",
                            {false, std::string("double-network"), std::string("spring-launch")});
            else
                ReportLater(a.at(0), "onResult", {true, std::string("organic")});
            return Ok();
        });
        bridge_->OnCall("SetFunctionSwitchCalllback", [this](const std::vector<Value>& a) {
            Keep("functionSwitch", a.at(1));
            std::stringstream keys(std::get<std::string>(a.at(0)));
            // "Function_bing,Function_IA" yields two reports, each with its key and true. They run
            // on separate threads, so their order is not fixed. An empty string yields none.
            for (std::string key; std::getline(keys, key, ',');)
                if (!key.empty()) ReportLater(a.at(1), "onFunctionSwitchResult", {key, true});
            return Ok();
        });
        bridge_->OnCall("showBannerAd", [this](const std::vector<Value>&) {
            ReportLater(Kept("banner"), "onLoaded", {});
            ReportLater(Kept("banner"), "onShow", {});
            return Ok();
        });
        bridge_->OnCall("hideBannerAd", [this](const std::vector<Value>&) {
            ReportLater(Kept("banner"), "onClosed", {});
            return Ok();
        });
        bridge_->OnCall("showInterstitialAd", [this](const std::vector<Value>&) {
            ReportLater(Kept("interstitial"), "onClosed", {});
            return Ok();
        });
        bridge_->OnCall("showRewardAd", [this](const std::vector<Value>&) {
            std::string outcome;
            {
                // Copies the outcome and releases the lock at once, because Kept and ReportLater
                // below lock the same mutex. An outcome matching none of the three, such as
                // "none", sends no report.
                std::lock_guard lock(mutex_);
                outcome = outcome_;
            }
            auto l = Kept("reward");
            if (outcome == "reward") ReportLater(l, "onReward", {std::string("rewarded"), int32_t{0}, true});
            if (outcome == "noreward") ReportLater(l, "onReward", {std::string("skipped"), int32_t{1}, false});
            if (outcome == "showfail") ReportLater(l, "onShowFail", {int32_t{58}, std::string("not ready")});
            return Ok();
        });
    }

private:
    static CallResult Ok() {
        CallResult r;
        r.ok = true;
        return r;
    }
    static std::shared_ptr<engine::java::FakeListener> ListenerOf(const Value& listener) {
        auto* l = std::get_if<std::shared_ptr<engine::java::Listener>>(&listener);
        // Null comes back both for a value that is not a listener and for a listener that is not a
        // FakeListener; ReportLater ignores null.
        return l ? std::dynamic_pointer_cast<engine::java::FakeListener>(*l) : nullptr;
    }
    void ReportLater(const Value& listener, const std::string& method, std::vector<Value> args) {
        ReportLater(ListenerOf(listener), method, std::move(args));
    }
    void Keep(const std::string& kind, const Value& listener) {
        std::lock_guard lock(mutex_);
        kept_[kind] = ListenerOf(listener);
    }
    void KeepOn(const char* registration, std::string kind) {
        // The kind is captured by copy because the script outlives this call.
        bridge_->OnCall(registration, [this, kind](const std::vector<Value>& a) {
            Keep(kind, a.at(0));
            return Ok();
        });
    }
    std::shared_ptr<engine::java::FakeListener> Kept(const std::string& kind) {
        std::lock_guard lock(mutex_);
        auto it = kept_.find(kind);
        return it == kept_.end() ? nullptr : it->second;
    }
    void ReportLater(std::shared_ptr<engine::java::FakeListener> l, const std::string& method,
                     std::vector<Value> args) {
        if (!l) return;
        std::lock_guard lock(mutex_);
        // The thread holds its own copies, so the listener stays alive until delivery even if a
        // newer one replaces it in kept_.
        threads_.emplace_back([l, method, args] { l->Report(method, args); });
    }

    std::shared_ptr<FakeBridge> bridge_;
    std::mutex mutex_;
    std::string outcome_;
    std::vector<std::thread> threads_;
    std::map<std::string, std::shared_ptr<engine::java::FakeListener>> kept_;  // as the double keeps them
};

}  // namespace

Backend& TheBackend() {
    // The constructor also installs the current bridge, so code that relies on that bridge must
    // run after the first call here.
    static FakeBackend backend;
    return backend;
}

}  // namespace androidtest
