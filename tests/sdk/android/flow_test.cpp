// Whole requests through the facade, the dispatcher and the Android
// interface to the Java side and back: answers reported from a Java thread
// run only at the main thread's drain, and exactly once.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/store/store.h"
#include "sdk/android/backend.h"
#include "sdk/loom.h"
#include "sdk/native_interface_android.h"
#include "sdk/sdk_callback.h"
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

}  // namespace
}  // namespace androidtest
