// Callback slots under concurrent use, the bridge logger and the device id.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/store/store.h"
#include "sdk/debugger.h"
#include "sdk/sdk_callback.h"
#include "sdk/utils.h"
#include "sdk/uuid_tool.h"

namespace {

// Checks state that lives for the whole process: callback slots, the log switch and its masked
// secrets, the device id and the saved preferences. A callback is stored in a slot and then either
// taken, which empties the slot, or read, which leaves it set. Because the state outlives a test,
// the tests clear the slots or set the switch again, and the tests that touch saved data use a
// fixture with a fresh data directory and an empty application key.
TEST(SdkCallbackSlots, TakeEmptiesTheSlotAndGetKeepsIt) {
    VLMSDKCallback::ClearAll();
    int ran = 0;
    VLMSDKCallback::initCallback.Set([&] { ++ran; });
    auto once = VLMSDKCallback::initCallback.Take();
    EXPECT_FALSE(VLMSDKCallback::initCallback.IsSet());
    once();
    // A second take gives an empty function, which tests as false, so callers must check before
    // calling.
    EXPECT_FALSE(VLMSDKCallback::initCallback.Take());
    VLMSDKCallback::SetRewardClickCallback([&] { ++ran; });
    VLMSDKCallback::rewardClickAction.Get()();
    EXPECT_TRUE(VLMSDKCallback::rewardClickAction.IsSet());
    EXPECT_EQ(ran, 2);
    VLMSDKCallback::ClearAll();
    EXPECT_FALSE(VLMSDKCallback::rewardClickAction.IsSet());
}

TEST(SdkCallbackSlots, RewardSlotsAreTakenTogether) {
    VLMSDKCallback::SetRewardCallbacks([](bool) {}, [] {});
    auto [reward, failed] = VLMSDKCallback::TakeRewardCallbacks();
    EXPECT_TRUE(reward);
    EXPECT_TRUE(failed);
    EXPECT_FALSE(VLMSDKCallback::rewardResultAction.IsSet());
    EXPECT_FALSE(VLMSDKCallback::rewardShowFailedAction.IsSet());
}

// A writer on the main thread and a taker on a Java thread: each callback
// written runs at most once, and none runs twice.
TEST(SdkCallbackSlots, ConcurrentWritesAndTakesRunEachCallbackAtMostOnce) {
    VLMSDKCallback::ClearAll();
    constexpr int kWrites = 2000;
    // Counters are atomic because the taker thread raises them. The vector gets its full size at
    // once, since atomics cannot be moved when it grows.
    std::vector<std::atomic<int>> runs(kWrites);
    std::atomic<bool> done{false};
    std::thread taker([&] {
        while (!done) {
            if (auto cb = VLMSDKCallback::commonCallbackAction.Take())
                cb(CommonCallbackCode::FirebaseOnlineParamGet_Succ, "");
        }
        // The last write can land after the loop's final empty take but before the flag is read;
        // without this extra take that callback would stay in the slot.
        if (auto cb = VLMSDKCallback::commonCallbackAction.Take())
            cb(CommonCallbackCode::FirebaseOnlineParamGet_Succ, "");
    });
    // The index is captured by value, so each callback counts for its own write. The counters are
    // captured by reference and outlive the thread because of the join below.
    for (int i = 0; i < kWrites; ++i)
        VLMSDKCallback::SetVLMCommonCallback([&runs, i](CommonCallbackCode, const std::string&) { ++runs[i]; });
    done = true;
    taker.join();
    int total = 0;
    for (auto& r : runs) {
        // Zero is allowed: a callback overwritten before the taker came round never runs.
        EXPECT_LE(r.load(), 1);
        total += r.load();
    }
    EXPECT_GE(total, 1);  // the last write is always taken
}

TEST(SdkDebugger, SwitchSilencesDebugAndWarningButNeverErrors) {
    engine::LogCapture log;
    StaticOtherConfig::logEnable = false;
    VLMDebugger::LogDebug("quiet debug");
    VLMDebugger::LogWarning("quiet warning");
    VLMDebugger::LogError("loud error");
    // Turned on again both for the second half and because the switch is shared with other tests.
    StaticOtherConfig::logEnable = true;
    VLMDebugger::LogDebug("heard debug");
    VLMDebugger::LogWarning("heard warning");
    EXPECT_FALSE(log.Contains("quiet"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(std::string(VLMDebugger::kErrorPrefix) + "loud error"));
    EXPECT_EQ(log.Count(engine::LogLevel::Info), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
}

TEST(SdkDebugger, RegisteredSecretsNeverReachTheLog) {
    engine::LogCapture log;
    VLMDebugger::AddSecret("tok-123456");
    VLMDebugger::AddSecret("ab");  // too short to mask
    // Holds the secret twice, to show that each occurrence is masked and not just the first.
    VLMDebugger::LogDebug("token tok-123456 and tok-123456 again, ab stays");
    VLMDebugger::LogError("failed with tok-123456");
    VLMDebugger::LogAlways("tok-123456");
    for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find("tok-123456"), std::string::npos) << line.text;
    EXPECT_TRUE(log.Contains("token *** and *** again, ab stays"));
}

class DataDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/hc-sdk-core-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        engine::SetDataDirectory(dir_);
        UUIDTool::SetAppKey("");
    }
    void TearDown() override {
        // Moves the engine to another directory before dir_ is deleted. That one is removed as
        // well, and removing a path that was never created is not an error.
        engine::SetDataDirectory(dir_ + "-unused");
        std::filesystem::remove_all(dir_);
        std::filesystem::remove_all(dir_ + "-unused");
    }
    std::string dir_;
};

TEST_F(DataDirTest, DeviceIdIsStableAppSpecificAndNeverLogged) {
    const std::string machine = engine::Device::UniqueIdentifier();
    const std::string id = UUIDTool::DeviceID();
    ASSERT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(id, machine);
    if (!machine.empty()) {
        EXPECT_EQ(machine.find(id), std::string::npos);
    }
    EXPECT_EQ(UUIDTool::DeviceID(), id);
    UUIDTool::ResetCache();  // a second run derives the same value
    EXPECT_EQ(UUIDTool::DeviceID(), id);

    UUIDTool::SetAppKey("another-application");
    // The cache is not reset here, so changing the key must by itself lead to a new id.
    const std::string other = UUIDTool::DeviceID();
    EXPECT_NE(other, id);
    UUIDTool::SetAppKey("");
    EXPECT_EQ(UUIDTool::DeviceID(), id);

    engine::LogCapture log;
    // The test registers neither value as a secret, so obtaining the id must already have arranged
    // for both to be masked.
    VLMDebugger::LogDebug("device " + id + " machine " + machine);
    EXPECT_FALSE(log.Contains(id));
    // A very short identifier may be left unmasked, as "ab" is above, and an empty one would be
    // found in any text.
    if (machine.size() >= 4) {
        EXPECT_FALSE(log.Contains(machine));
    }
}

TEST_F(DataDirTest, UtilsKeepPrefixedValuesAndFirstChecksAcrossRuns) {
    EXPECT_TRUE(VLMUtils::IfFirstCheckPlayerPrefs("k"));
    EXPECT_FALSE(VLMUtils::IfFirstCheckPlayerPrefs("k"));
    // Reads the preferences again from storage, so the next answer shows that the first check was
    // saved and not just remembered.
    engine::Prefs::Reload();
    EXPECT_FALSE(VLMUtils::IfFirstCheckPlayerPrefs("k"));
    EXPECT_TRUE(engine::Prefs::HasKey("Velmo_k"));

    VLMUtils::SavePlayerPrefsStringByKeyValue("name", "ann");
    EXPECT_EQ(VLMUtils::GetPlayerPrefsStringByKey("name", "-"), "ann");
    EXPECT_EQ(VLMUtils::GetPlayerPrefsIntByKey("missing", 7), 7);

    // A date that was never saved reads as the start of 1990 rather than failing.
    EXPECT_EQ(VLMUtils::FormatDateTime(VLMUtils::GetDateTimeFromPlayerPrefs("never")), "1990-01-01 00:00:00");
    VLMUtils::SaveCurrTime2PlayerPrefsWithStringDate("d", "2024-02-29 13:05:09");
    EXPECT_EQ(VLMUtils::FormatDateTime(VLMUtils::GetDateTimeFromPlayerPrefs("d")), "2024-02-29 13:05:09");
    // Saving accepts any text; the unreadable date shows up only when it is read back, as an
    // exception.
    VLMUtils::SaveCurrTime2PlayerPrefsWithStringDate("bad", "tomorrow");
    EXPECT_THROW(VLMUtils::GetDateTimeFromPlayerPrefs("bad"), std::invalid_argument);
    EXPECT_EQ(VLMUtils::GetTodayDataStr().size(), 10u);
}

TEST(SdkUtils, FloatEqualWithinOneMillionth) {
    EXPECT_TRUE(VLMUtils::FloatEqual(1.0f, 1.0000005f));
    EXPECT_FALSE(VLMUtils::FloatEqual(1.0f, 1.00001f));
    EXPECT_TRUE(VLMUtils::equalDouble(2.0, 2.0000009));
    // A difference of about one millionth already counts as unequal, while 0.0000009 above still
    // passes.
    EXPECT_FALSE(VLMUtils::equalDouble(2.0, 2.000001));
}

}  // namespace
