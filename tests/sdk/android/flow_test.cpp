// Whole requests through the facade, the dispatcher and the Android
// interface to the Java side and back: answers reported from a Java thread
// run only at the main thread's drain, and exactly once.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/store/store.h"
#include "sdk/android/backend.h"
#include "sdk/loom.h"
#include "sdk/native_interface_android.h"
#include "sdk/register.h"
#include "sdk/sdk_callback.h"
#include "sdk/sdk_demo.h"
#include "sdk/sdk_manager.h"

namespace androidtest {
namespace {

class AndroidFlow : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/hc-android-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        engine::SetDataDirectory(dir_);
        VLMSDKCallback::ClearAll();
        TheBackend().Reset();
        VLMNativeInterface::SetInstance(nullptr);
        sdk::InstallAndroidNativeInterface();  // over the backend's bridge, the current one
        world_ = std::make_unique<engine::World>();
        Loom::Initialize();  // on the main thread, before anything reports
    }
    void TearDown() override {
        TheBackend().Reset();
        world_.reset();
        VLMNativeInterface::SetInstance(nullptr);
        VLMNativeInterface::SetFactory(nullptr);
        VLMSDKCallback::ClearAll();
        std::filesystem::remove_all(dir_);
    }
    VLMSDKManager& Sdk() { return *VLMSDKManager::Instance(); }
    // Lets every Java report arrive, then checks the main thread has not run
    // anything yet; the caller then steps the world.
    void ReportsArrived() { TheBackend().WaitForReports(); }

    std::string dir_;
    std::unique_ptr<engine::World> world_;
};

TEST_F(AndroidFlow, RewardedAdvertRewardRunsOnTheMainThreadAtTheDrainOnce) {
    int inits = 0;
    Sdk().InitSDK([&] { ++inits; });
    ReportsArrived();
    EXPECT_EQ(inits, 0);
    world_->Step();
    EXPECT_EQ(inits, 1);
    ASSERT_NE(dynamic_cast<VLMNativeInterfaceAndroid*>(VLMNativeInterface::Instance().get()), nullptr);
    TheBackend().TakeCalls();

    std::vector<bool> rewards;
    std::thread::id rewardThread;
    int failures = 0;
    Sdk().ShowRewardAd(
        VLMRVPositionName::Get_SkillProgress,
        [&](bool r) {
            rewards.push_back(r);
            rewardThread = std::this_thread::get_id();
        },
        [&] { ++failures; }, false);
    const auto calls = TheBackend().TakeCalls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().method, "showRewardAd");
    EXPECT_EQ(calls.back().values, "s:Get_SkillProgress, i:-1");

    ReportsArrived();
    EXPECT_TRUE(rewards.empty());  // reported on a Java thread, not run there
    world_->Step();
    ASSERT_EQ(rewards, std::vector<bool>{true});
    EXPECT_EQ(rewardThread, std::this_thread::get_id());
    world_->Step();
    EXPECT_EQ(rewards.size(), 1u);
    EXPECT_EQ(failures, 0);
}

TEST_F(AndroidFlow, ShowFailureReportAndAFailedShowCallBothEndAsShowFailure) {
    Sdk().InitSDK(nullptr);
    ReportsArrived();
    world_->Step();

    int rewards = 0, failures = 0;
    TheBackend().RewardOutcome("showfail");
    Sdk().ShowRewardAd(
        VLMRVPositionName::Get_More, [&](bool) { ++rewards; }, [&] { ++failures; }, false);
    ReportsArrived();
    world_->Step();
    EXPECT_EQ(failures, 1);

    // The Java call itself throws: nothing will ever report, so the show
    // failure comes from this side, at the next drain.
    TheBackend().Throw("showRewardAd", "no activity");
    engine::LogCapture log;
    Sdk().ShowRewardAd(
        VLMRVPositionName::Get_More, [&](bool) { ++rewards; }, [&] { ++failures; }, false);
    EXPECT_EQ(failures, 1);
    world_->Step();
    EXPECT_EQ(failures, 2);
    EXPECT_EQ(rewards, 0);
    EXPECT_TRUE(log.Contains("java.lang.IllegalStateException: no activity"));
}

TEST_F(AndroidFlow, InterstitialCloseComesBackOnce) {
    Sdk().InitSDK(nullptr);
    ReportsArrived();
    world_->Step();
    int closes = 0;
    Sdk().ShowInterstitialAd(
        VLMIVAdPositionName::IV_Success, [&] { ++closes; }, IVADType::IV1);
    ReportsArrived();
    EXPECT_EQ(closes, 0);
    world_->Step();
    world_->Step();
    EXPECT_EQ(closes, 1);
}

// The demo screen's start sequence through the Android interface to the Java
// side, and the answers the SDK sends back.
TEST_F(AndroidFlow, TheDemoScreenStartsTheSdkAndLogsItsAnswers) {
    sdk::RegisterTypes();
    VelmoSDKDemo& demo = world_->CreateObject("SDKDemo").AddComponent<VelmoSDKDemo>();
    world_->Step();  // the start sequence
    std::vector<std::string> methods;
    for (const SeenCall& c : TheBackend().TakeCalls()) methods.push_back(c.method);
    const std::vector<std::string> want = {
        "SetUserSourceCallback", "SetEngineSDKVersion", "SetBannerAdCallback", "setInterstitalAdCallback",
        "SetRewardAdCallback", "SetSDKCommonCallback", "initSDK", "GetChannel", "GetChannel", "SetLogEnable",
        "SetFunctionSwitchCalllback",
    };
    EXPECT_EQ(methods, want);  // focus, reward click, debug mode and products make no Java call
    ReportsArrived();
    world_->Step();
    std::vector<std::string> lines = demo.Lines();
    std::sort(lines.begin(), lines.end());  // Java-thread answers come in no fixed order
    for (const char* line : {"init callback: the SDK has started", "user source: organic true, source organic",
                             "an organic user", "function switch Function_wangz: true",
                             "function switch Function_bing: true"})
        EXPECT_TRUE(std::binary_search(lines.begin(), lines.end(), std::string(line))) << line;

    demo.OnButton_ShowRewardAd();
    ReportsArrived();
    world_->Step();
    EXPECT_EQ(demo.Lines().back(), "reward callback: true");
}

// Every listener the bridge registers, driven from the Java side: what each
// report runs, and on which thread.
class AndroidListenerKinds : public AndroidFlow {
protected:
    void Note(const std::string& what) {
        std::lock_guard lock(mutex_);
        notes_.push_back(what + (std::this_thread::get_id() == main_ ? " (main)" : " (java)"));
    }
    std::vector<std::string> TakeNotes() {
        std::lock_guard lock(mutex_);
        return std::exchange(notes_, {});
    }
    const std::thread::id main_ = std::this_thread::get_id();
    std::mutex mutex_;
    std::vector<std::string> notes_;
};

TEST_F(AndroidListenerKinds, RegistrationsTheSdkAnswersRunTheirCallbackOnTheJavaThreadOnce) {
    Sdk().InitSDK(nullptr);
    ReportsArrived();
    world_->Step();
    Sdk().SetUserSourceListener([&](bool organic, const std::string& source) {
        Note("source " + std::string(organic ? "organic " : "paid ") + source);
    });
    Sdk().SetUserSourceListener([&](bool organic, const std::string& source, const std::string& campaign) {
        Note("campaign " + std::string(organic ? "organic " : "paid ") + source + " " + campaign);
    });
    Sdk().SetFunctionSwitchListener({FunctionType::Function_wangz, FunctionType::Function_bing},
                                    [&](FunctionType f, bool on) { Note(ToString(f) + (on ? " on" : " off")); });
    Sdk().SetVLMCommonCallback([&](CommonCallbackCode code, const std::string& msg) { Note(ToString(code) + " " + msg); });
    ReportsArrived();
    std::vector<std::string> notes = TakeNotes();
    std::sort(notes.begin(), notes.end());  // separate Java threads: no order between them
    EXPECT_EQ(notes, (std::vector<std::string>{
                         "FirebaseOnlineParamGet_Succ online parameters fetched (java)",
                         "Function_bing on (java)",
                         "Function_wangz on (java)",
                         "campaign paid double-network spring-launch (java)",
                         "source organic organic (java)",
                     }));
    // The one-shot slots are empty now; the switch callback stays.
    EXPECT_FALSE(VLMSDKCallback::commonCallbackAction.IsSet());
    EXPECT_FALSE(VLMSDKCallback::userSourceCallbackAction.IsSet());
    EXPECT_TRUE(VLMSDKCallback::functionSwitchCallback.IsSet());
}

TEST_F(AndroidListenerKinds, RaisedReportsRunTheirCallbackOnTheRightThread) {
    Sdk().InitSDK(nullptr);
    Sdk().SetGameFocusListener([&](bool focus) { Note(focus ? "resumed" : "paused"); });
    Sdk().SetRewardClickListener([&] { Note("reward clicked"); });
    Sdk().SetFunctionSwitchListener({}, [&](FunctionType f, bool on) { Note(ToString(f) + (on ? " on" : " off")); });
    ReportsArrived();
    world_->Step();
    TakeNotes();
    struct Case {
        const char* name;
        const char* kind;
        const char* method;
        const char* args;
        std::vector<std::string> notes;  // after the report and one drain
    } cases[] = {
        {"pause", "init", "onPause", "", {"paused (main)"}},
        {"pause game", "init", "pauseGame", "", {"paused (main)"}},
        {"resume", "init", "onResume", "", {"resumed (main)"}},
        {"resume game", "init", "resumeGame", "", {"resumed (main)"}},
        {"reward click", "reward", "onClicked", "", {"reward clicked (main)"}},
        {"reward click again (kept)", "reward", "onClicked", "", {"reward clicked (main)"}},
        {"switch", "functionSwitch", "onFunctionSwitchResult", "s:Function_IA|z:false", {"Function_IA off (java)"}},
        {"switch, wrong case", "functionSwitch", "onFunctionSwitchResult", "s:function_ia|z:true", {}},
        {"banner load failure (log only)", "banner", "onLoadFail", "i:3|s:no fill", {}},
        {"interstitial loaded (log only)", "interstitial", "onLoaded", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::LogCapture log;
        TheBackend().Raise(c.kind, c.method, c.args);
        ReportsArrived();
        world_->Step();
        EXPECT_EQ(TakeNotes(), c.notes);
        if (std::string(c.kind) != "functionSwitch") {  // switch reports are not logged
            EXPECT_TRUE(log.Contains(c.method)) << "every other report leaves a debug line";
        }
    }
}

}  // namespace
}  // namespace androidtest
