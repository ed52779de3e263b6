/*
 * Exercises the parts of the reward module that need no window: agent forwarding, config parsing,
 * event logging, weighted picks, ID masking, icons, singletons, and the resource and settings
 * loaders. Agent tests install a strict mock in the process-wide MMOAgentManager, and calls made
 * there or through MMOInnerSDKManager must arrive at that mock. Managers, loaders, resource roots
 * and the log sink are shared by the whole process, so a test that replaces one puts it back or
 * clears it before it ends. Tests that create engine objects or draw random picks first build
 * their own World.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "reward/mmo_agent.h"
#include "reward/mmo_const_config.h"
#include "reward/mmo_inner_sdk_manager.h"
#include "reward/mmo_resource_manager.h"
#include "reward/mmo_singleton.h"
#include "reward/mmo_utils.h"

using namespace reward;
using ::testing::_;
using ::testing::Return;

namespace {

class MockAgent : public IMMOAgent {
public:
    MOCK_METHOD(int, Diamond, (), (const, override));
    MOCK_METHOD(void, SetDiamond, (int), (override));
    MOCK_METHOD(int, Level, (), (const, override));
    MOCK_METHOD(bool, IsMMOUser, (), (const, override));
    MOCK_METHOD(void, MovieShow, (bool), (override));
    MOCK_METHOD(void, OverrideData, (), (override));
    MOCK_METHOD(void, GetBonus, (const engine::Vec3&, int), (override));
    MOCK_METHOD(void, ShowRV, (const std::string&, std::function<void(bool)>), (override));
    MOCK_METHOD(void, ShowIV, (const std::string&), (override));
    MOCK_METHOD(void, LogEvent, (const std::string&, const std::string&, const std::string&), (override));
    MOCK_METHOD(std::string, GetConfig, (const std::string&), (override));
    MOCK_METHOD(void, Share, (const std::string&), (override));
};

// Shared fixture for two suites. TEST_F takes the suite name from the alias it is given, so
// AgentManager and InnerSdk report separately while using the same set-up.
class WithAgent : public ::testing::Test {
protected:
    void SetUp() override {
        // StrictMock turns a call without a matching EXPECT_CALL into a failure, so a stray or
        // altered forward cannot pass unnoticed.
        agent_ = std::make_shared<::testing::StrictMock<MockAgent>>();
        MMOAgentManager::Instance().Init(agent_);
    }
    // gMock verifies a mock when it is destroyed, which needs the last shared_ptr gone. A
    // reference left in the manager would delay that past this test and expose the mock to the
    // next one.
    void TearDown() override { MMOAgentManager::Instance().Init(nullptr); }
    std::shared_ptr<::testing::StrictMock<MockAgent>> agent_;
};

}  // namespace

using AgentManager = WithAgent;

TEST_F(AgentManager, ForwardsEveryMemberUnchanged) {
    auto& m = MMOAgentManager::Instance();
    // An expectation with a single WillOnce, or with no action, allows exactly one call. No
    // sequence is set here, so the order of the calls below is not checked, only their arguments
    // and number.
    EXPECT_CALL(*agent_, Diamond()).WillOnce(Return(120));
    EXPECT_CALL(*agent_, SetDiamond(130));
    EXPECT_CALL(*agent_, Level()).WillOnce(Return(9));
    EXPECT_CALL(*agent_, IsMMOUser()).WillOnce(Return(true));
    EXPECT_CALL(*agent_, MovieShow(true));
    EXPECT_CALL(*agent_, OverrideData());
    EXPECT_CALL(*agent_, GetBonus(engine::Vec3(1, 2, 3), 50));
    // The callback runs inside ShowRV, so the local flag it captures by reference is already set
    // when the call returns.
    EXPECT_CALL(*agent_, ShowRV("bonus", _)).WillOnce([](const std::string&, std::function<void(bool)> cb) {
        cb(true);
    });
    EXPECT_CALL(*agent_, ShowIV("refuse"));
    EXPECT_CALL(*agent_, LogEvent("e", "k", "v"));
    EXPECT_CALL(*agent_, GetConfig("key")).WillOnce(Return("val"));
    EXPECT_CALL(*agent_, Share("text"));

    EXPECT_EQ(m.Diamond(), 120);
    m.SetDiamond(130);
    EXPECT_EQ(m.Level(), 9);
    EXPECT_TRUE(m.IsMMOUser());
    m.MovieShow(true);
    m.OverrideData();
    m.GetBonus(engine::Vec3(1, 2, 3), 50);
    bool watched = false;
    m.ShowRV("bonus", [&](bool ok) { watched = ok; });
    EXPECT_TRUE(watched);
    m.ShowIV("refuse");
    m.LogEvent("e", "k", "v");
    EXPECT_EQ(m.GetConfig("key"), "val");
    m.Share("text");
}

TEST(AgentManagerWithoutAgent, AnswersDefaultsAndLogsInsteadOfCrashing) {
    engine::LogCapture capture;
    auto& m = MMOAgentManager::Instance();
    // Clears the agent explicitly, so the result does not depend on which test ran before.
    m.Init(nullptr);
    EXPECT_EQ(m.Diamond(), 0);
    EXPECT_FALSE(m.IsMMOUser());
    EXPECT_EQ(m.GetConfig("k"), "");
    int calls = 0;
    // Starts as true so that only a callback that really passes false can satisfy the check below;
    // the counter also catches a callback that is dropped or run twice.
    bool result = true;
    m.ShowRV("x", [&](bool ok) {
        ++calls;
        result = ok;
    });
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(result);
    EXPECT_GE(capture.Count(engine::LogLevel::Error), 1);
}

using InnerSdk = WithAgent;

TEST_F(InnerSdk, IntegerAndSwitchReadersFollowIntegerParsing) {
    // Outer whitespace and one sign are accepted, but the whole remaining text must be an integer:
    // "7.5" and "1 2" give 0, not 7 or 1. 2147483647 is the largest 32-bit int, and one more gives
    // 0 instead of wrapping or clamping. Being a map, the table runs in key order and would
    // silently drop a repeated text.
    const std::map<std::string, int> table = {
        {" 7 ", 7},  {"\t-12\n", -12},           {"+5", 5},         {"7.5", 0}, {"x", 0},   {"", 0}, {"1", 1}, {"2", 2},
        {"true", 0}, {"2147483647", 2147483647}, {"2147483648", 0}, {"+-1", 0}, {"1 2", 0},
    };
    for (const auto& [text, expected] : table) {
        // gMock tries the newest matching expectation first, so each row's answer hides the
        // used-up ones before it. A reader that fetched the value twice would exceed its WillOnce
        // and fail.
        EXPECT_CALL(*agent_, GetConfig("k")).WillOnce(Return(text));
        EXPECT_EQ(MMOInnerSDKManager::Instance().GetConfigInt("k"), expected) << "'" << text << "'";
    }
    // The answers are consumed in order by the four reads below. Only "1" reads as true; "2" is a
    // valid integer but still false, and the word "true" parses to 0.
    EXPECT_CALL(*agent_, GetConfig("s"))
        .WillOnce(Return("1"))
        .WillOnce(Return("2"))
        .WillOnce(Return("true"))
        .WillOnce(Return(""));
    EXPECT_TRUE(MMOInnerSDKManager::Instance().GetConfigBool("s"));
    EXPECT_FALSE(MMOInnerSDKManager::Instance().GetConfigBool("s"));
    EXPECT_FALSE(MMOInnerSDKManager::Instance().GetConfigBool("s"));
    EXPECT_FALSE(MMOInnerSDKManager::Instance().GetConfigBool("s"));
    // The string reader returns the text with its spaces, unlike the integer reader, which ignores
    // them.
    EXPECT_CALL(*agent_, GetConfig("t")).WillOnce(Return(" raw text "));
    EXPECT_EQ(MMOInnerSDKManager::Instance().GetConfigString("t"), " raw text ");
}

TEST_F(InnerSdk, LoggersSendOneEventWithTheirFixedNamesAndKeys) {
    const auto& sdk = MMOInnerSDKManager::Instance();
    ::testing::InSequence seq;
    // The InSequence object above makes order count, so these eight expectations must stay in step
    // with the eight calls below. A flag of true selects the shown suffix and false the rewarded
    // one, each appended to the event's own name.
    EXPECT_CALL(*agent_, LogEvent(MMOEventID::BonusBubble, MMOEventKey::Bonus,
                                  std::string(MMOEventID::BonusBubble) + MMOEventValue::ShownSuffix));
    EXPECT_CALL(*agent_, LogEvent(MMOEventID::BonusPerfectPass, MMOEventKey::Bonus,
                                  std::string(MMOEventID::BonusPerfectPass) + MMOEventValue::RewardedSuffix));
    // Receives the bonus type cast from 9; the wildcard leaves its value unchecked.
    EXPECT_CALL(*agent_, LogEvent(MMOEventID::BonusOther, MMOEventKey::Bonus, _));
    EXPECT_CALL(*agent_, LogEvent(MMOEventID::InviteNum, "valid", "12"));
    EXPECT_CALL(*agent_, LogEvent(MMOEventID::InstallRV, MMOEventID::InstallRV, MMOEventValue::Watched));
    // With just a name given, the same constant fills both key and value.
    EXPECT_CALL(*agent_, LogEvent("custom", MMOEventKey::K, MMOEventKey::K));
    EXPECT_CALL(*agent_, LogEvent(MMOEventID::RobuxAction, MMOEventKey::Action, "tasks"));
    EXPECT_CALL(*agent_, LogEvent(MMOEventID::UserType, MMOEventKey::UserType, MMOEventValue::StartOver));
    sdk.LogGeneralBonusRV(MMOBonusType::Bubble, true);
    sdk.LogGeneralBonusRV(MMOBonusType::PerfectPass, false);
    sdk.LogGeneralBonusRV(static_cast<MMOBonusType>(9), true);
    sdk.LogInviteNum("valid", 12);
    sdk.LogInstallRV(MMOEventValue::Watched);
    sdk.LogEvent("custom");
    sdk.LogRobuxAction("tasks");
    sdk.LogUserType(MMOEventValue::StartOver);
}

TEST(MMOUtilsPick, RangesAreHalfOpenAndBoundariesGoToTheEarlierKey) {
    // The running totals are 1, 1 and 4, so key 7 owns draws above 0 up to 1, key 8 owns nothing,
    // and key 9 owns those above 1 up to 4. Draws of 0 and 4.5 fall outside and give 0, which
    // therefore also means "no pick".
    const std::vector<std::pair<int, float>> w = {{7, 1.0f}, {8, 0.0f}, {9, 3.0f}};
    const struct {
        float r;
        int key;
    } table[] = {{0.0f, 0}, {0.001f, 7}, {1.0f, 7}, {1.0001f, 9}, {4.0f, 9}, {4.5f, 0}};
    for (const auto& c : table) EXPECT_EQ(MMOUtils::PickAt(w, c.r), c.key) << c.r;
    EXPECT_EQ(MMOUtils::RandomPick<int>({}), 0);
    EXPECT_EQ(MMOUtils::RandomPick<int>({{5, 0.0f}}), 0);
}

TEST(MMOUtilsPick, DrawsFollowTheWeightsAndNeverPickAZeroWeight) {
    engine::World world;
    const std::vector<std::pair<int, float>> w = {{7, 1.0f}, {8, 0.0f}, {9, 3.0f}};
    std::map<int, int> seen;
    // With weights 1 and 3, about 1000 draws should give 7 and 3000 give 9. The spread is roughly
    // 27 draws, so the limits below leave ample room for chance while still catching wrong
    // weighting.
    for (int i = 0; i < 4000; ++i) ++seen[MMOUtils::RandomPick(w)];
    EXPECT_EQ(seen[8], 0);
    EXPECT_GT(seen[9], seen[7] * 2);  // about 3:1
    EXPECT_GT(seen[7], 600);
}

TEST(MMOUtilsMask, MasksCharactersTwoToFourEverywhere) {
    // The second to fourth characters form a piece of text, and each occurrence of it becomes
    // three stars. In "abcdbcd" the piece is "bcd", found twice, hence six stars. A shorter ID
    // uses what it has, so "ab" grows to "a***", and a single character stays as it is.
    const std::pair<std::string, std::string> table[] = {
        {"", ""}, {"a", "a"}, {"ab", "a***"}, {"abcde", "a***e"}, {"abcdbcd", "a******"}, {"xbcyzbcy", "x***z***"},
    };
    for (const auto& [id, masked] : table) EXPECT_EQ(MMOUtils::GetMaskedID(id), masked) << id;
}

TEST(MMOUtilsGray, GreyIsOneSharedGreyscaleMaterialAndOffIsTheDefaultLook) {
    engine::Image first, second;
    const uint64_t version = first.materialVersion();
    MMOUtils::SetImageGray(first, true);
    MMOUtils::SetImageGray(second, true);
    ASSERT_NE(first.material, nullptr);
    EXPECT_EQ(first.material, second.material) << "made once, then shared";
    EXPECT_EQ(first.material->shader, engine::Shaders::kUiGreyscale);
    EXPECT_GT(first.materialVersion(), version) << "renderers are told the look changed";
    // Switching one image back only drops its own reference; the other keeps the shared material.
    MMOUtils::SetImageGray(first, false);
    EXPECT_EQ(first.material, nullptr);
    EXPECT_NE(second.material, nullptr);
}

TEST(MMOUtilsIcons, PathsPerTaskKindAndSkin) {
    EXPECT_EQ(MMOUtils::TaskIconPath(MMOTaskType::DailyLevel), MMOUtils::TaskIconPath(MMOTaskType::DailyAds));
    EXPECT_EQ(MMOUtils::TaskIconPath(MMOTaskType::RiseRank), MMOUtils::TaskIconPath(MMOTaskType::ServerRank));
    EXPECT_NE(MMOUtils::TaskIconPath(MMOTaskType::GetDiamond), MMOUtils::TaskIconPath(MMOTaskType::PassLevel));
    // A kind without an icon of its own yields the bare folder.
    EXPECT_EQ(MMOUtils::TaskIconPath(MMOTaskType::Final), kMMOTaskIconFolder);
    EXPECT_EQ(MMOUtils::SkinIconPath(14), "mmo/icons/skin_14");
}

namespace {

// The counters are static because they must outlive the instances they count; the test resets them
// before use.
struct Probe : MMOMonoSingleton<Probe> {
    static inline int initialized = 0;
    static inline int disposed = 0;
    void Initialize() override { ++initialized; }
    void Dispose() override { ++disposed; }
};

struct Sprite {
    std::string path;
};
struct Clip {};

}  // namespace

TEST(MMOMonoSingletonTest, CreatedOnceOnAPersistentObjectAndAgainAfterDestruction) {
    engine::World world;
    Probe::initialized = Probe::disposed = 0;
    EXPECT_EQ(Probe::Existing(), nullptr);
    Probe& first = Probe::Instance();
    EXPECT_EQ(&Probe::Instance(), &first);
    EXPECT_EQ(Probe::initialized, 1);
    EXPECT_TRUE(first.gameObject().survivesSceneLoad());
    // Searching backwards from position 0 can match only at the start, so this is a prefix check.
    EXPECT_EQ(first.gameObject().name().rfind(kMMOSingletonPrefix, 0), 0u);
    EXPECT_NE(first.gameObject().name().find("Probe"), std::string::npos);

    world.Destroy(first.gameObject());
    EXPECT_EQ(Probe::Existing(), nullptr);  // marked: counts as missing at once
    // Destroy only marks the object; the disposal count is checked after this step.
    world.Step();
    EXPECT_EQ(Probe::disposed, 1);
    Probe& second = Probe::Instance();
    EXPECT_EQ(Probe::initialized, 2);
    EXPECT_FALSE(second.IsDestroyed());
}

TEST(MMONormalSingletonTest, OneObjectForTheProcess) {
    EXPECT_EQ(&MMOInnerSDKManager::Instance(), &MMOInnerSDKManager::Instance());
    EXPECT_EQ(&MMOAgentManager::Instance(), &MMOAgentManager::Instance());
}

TEST(MMOResourceManagerTest, LoadsEachPathOnceAndAnswersOnlyTheCachedType) {
    engine::World world;
    std::map<std::string, int> loads;
    // Counts requests per path and serves a single path as a single type, so the checks can tell a
    // cached answer from a new load.
    MMOResourceManager::SetLoader([&](const std::string& path, std::type_index type) -> std::shared_ptr<void> {
        ++loads[path];
        if (path == "icons/a" && type == std::type_index(typeid(Sprite))) return std::make_shared<Sprite>(Sprite{path});
        return nullptr;
    });
    auto& res = MMOResourceManager::Instance();
    EXPECT_EQ(res.LoadRes<Sprite>("missing"), nullptr);
    EXPECT_EQ(res.LoadRes<Sprite>("missing"), nullptr);
    // A failed load is remembered too: two requests reached the loader once.
    EXPECT_EQ(loads["missing"], 1);

    auto a = res.LoadRes<Sprite>("icons/a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->path, "icons/a");
    EXPECT_EQ(res.LoadRes<Clip>("icons/a"), nullptr);  // another type: none, cache kept
    EXPECT_EQ(res.LoadRes<Sprite>("icons/a"), a);
    EXPECT_EQ(loads["icons/a"], 1);
    // The loader refers to the local counter, so it is removed while that still exists.
    MMOResourceManager::SetLoader(nullptr);
}

TEST(MMOConfigBaseTest, LoadsFromItsPathAndRetriesAfterAFailedLoad) {
    int attempts = 0;
    std::string asked;
    bool fail = true;
    MMOConstConfig::SetLoader([&](const std::string& path) -> std::shared_ptr<MMOConstConfig> {
        ++attempts;
        asked = path;
        if (fail) return nullptr;
        return std::make_shared<MMOConstConfig>(
            nlohmann::json::parse(R"({"ServerUrl":"http://x","UploadInterval":5})").get<MMOConstConfig>());
    });
    EXPECT_EQ(MMOConstConfig::Instance(), nullptr);
    EXPECT_EQ(asked, "mmo/config/MMOConstConfig");
    fail = false;
    ASSERT_NE(MMOConstConfig::Instance(), nullptr);
    EXPECT_EQ(MMOConstConfig::Instance()->ServerUrl, "http://x");
    EXPECT_EQ(MMOConstConfig::Instance()->UploadInterval, 5);
    EXPECT_TRUE(MMOConstConfig::Instance()->IsEnabled);  // missing members keep their defaults
    // One failed and one successful attempt; the repeated Instance() calls in between reused the
    // loaded object.
    EXPECT_EQ(attempts, 2);
    MMOConstConfig::SetLoader(nullptr);
    // Reading 20 instead of the 5 loaded above shows that changing the loader also discards the
    // kept config.
    EXPECT_EQ(MMOConstConfig::Instance()->UploadInterval, 20);
}

TEST(MMOConfigBaseTest, SettingsOfAWrongKindOrOutOfRangeAreRefusedWithALogLine) {
    // The process ID keeps test processes running at the same time out of each other's folder.
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("hc-settings-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / kMMOConfigPath);
    const auto roots = engine::Resources::Roots();
    engine::Resources::SetRoots({root.string()});
    const std::string path = std::string(kMMOConfigPath) + MMOConstConfig::kAssetName;
    auto load = [&](const std::string& text) {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before it is read back.
        std::ofstream(root / (path + ".json"), std::ios::trunc) << text;
        return MMOLoadSettingsFile<MMOConstConfig>(path);
    };
    struct Case {
        const char* name;
        const char* text;
    };
    // 3000000000 fits in 64 bits but exceeds the int limit of 2147483647, so it must be refused,
    // not narrowed. Quoted digits are not converted either.
    const Case refused[] = {
        {.name = "far out of range", .text = R"({"UploadInterval": 1e60})"},
        {.name = "above 32 bits", .text = R"({"UploadInterval": 3000000000})"},
        {.name = "text for a number", .text = R"({"UploadInterval": "5"})"},
        {.name = "number for a text", .text = R"({"ServerUrl": 5})"},
        {.name = "nested too deep", .text = "{\"EMail\": [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
                                            "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
                                            "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
                                            "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["},
    };
    std::string logged;
    auto old = engine::SetLogSink([&](engine::LogLevel, const std::string& m) { logged += m + "\n"; });
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        // Emptied for each case, so a line logged by an earlier one cannot satisfy the search.
        logged.clear();
        EXPECT_EQ(load(c.text), nullptr);
        EXPECT_NE(logged.find("unreadable"), std::string::npos) << logged;
    }
    engine::SetLogSink(old);
    auto read = load(R"({"UploadInterval": 7, "ServerUrl": "http://x"})");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->UploadInterval, 7);
    EXPECT_EQ(read->ServerUrl, "http://x");
    EXPECT_TRUE(read->KeepLoading);
    engine::Resources::SetRoots(roots);
    std::filesystem::remove_all(root);
}
