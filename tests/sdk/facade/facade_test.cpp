// The facade: advert switches, the once-only start, counters across runs,
// configuration defaults, and what the dispatcher sends to the native side.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/device/device.h"
#include "sdk/proxies.h"
#include "sdk/register.h"
#include "sdk/sdk_fixture.h"
#include "sdk/utils.h"

using sdk::testing::NativeCall;
using sdk::testing::Timing;
using sdktest::SdkTest;

// Checks the manager facade from both sides: what it forwards to the native interface, with
// arguments turned into text, and when it runs the caller's callbacks. Most tests set the
// recorder's answers and timing, call the facade through Sdk(), and read the recorded calls,
// stepping the world where an answer is queued. Counters and the review flag are stored values, so
// tests use NextRun to see them carried over. Tests that swap the native interface look at return
// values, callbacks and logged errors instead. This struct passes straight through to
// CheckReviewPop so that tests can call it directly.
struct VLMSDKManagerTestAccess {
    static bool CheckReviewPop(VLMSDKManager& m, int level) { return m.CheckReviewPop(level); }
};

namespace {

// The two switches differ for rewarded adverts: NoAllAD suppresses them and grants the reward,
// while RemoveAds still shows them. Interstitials, banners and native adverts are suppressed by
// both.
enum class Switch { Off, NoAllAD, RemoveAds };
enum class Op { Reward, Interstitial, Banner, Native, HideBanner };

struct GateCase {
    Op op;
    Switch sw;
    const char* forwarded;  // native operation expected, or nullptr
    bool answeredAtOnce;    // the caller's callback ran before the call returned
    bool rewardValue;       // for a reward answered at once
};

// Lets the test framework print a readable case when one fails: op1/switch2 is an interstitial
// with RemoveAds on.
std::ostream& operator<<(std::ostream& os, const GateCase& c) {
    return os << "op" << static_cast<int>(c.op) << "/switch" << static_cast<int>(c.sw);
}

// The fixture already supplies the test base class, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second test base.
class GateTest : public SdkTest, public ::testing::WithParamInterface<GateCase> {};

// Sets one switch, makes one advert call, and checks that it was either forwarded once or kept
// entirely from the native side. The callback count is checked right after the call and again two
// frames later, so a late or repeated answer is caught too.
TEST_P(GateTest, SwitchDecidesBetweenForwardingAndAnsweringAtOnce) {
    const GateCase c = GetParam();
    // With the recorder silent, a callback that runs must have been run by the facade itself.
    native->answers.rewardTiming = Timing::Never;
    native->answers.interstitialTiming = Timing::Never;
    VLMSDKManager& m = Sdk();
    if (c.sw == Switch::NoAllAD) m.SetIsNoAllAD(true);
    if (c.sw == Switch::RemoveAds) m.SetIsRemoveAds(true);
    // Turning a switch on sends PurchasedRemoveAds and hideBannerAd by itself. Without this clear,
    // a suppressed case would see those calls and the HideBanner cases would count two.
    native->ClearCalls();

    int answers = 0;
    bool rewardArg = false;
    bool failedRan = false;
    switch (c.op) {
        case Op::Reward:
            m.ShowRewardAd(
                VLMRVPositionName::Get_More, [&](bool r) { ++answers, rewardArg = r; }, [&] { failedRan = true; },
                false);
            break;
        case Op::Interstitial:
            m.ShowInterstitialAd(
                VLMIVAdPositionName::IV_Fail, [&] { ++answers; }, IVADType::IV1);
            break;
        case Op::Banner:
            m.ShowBanner(VLMBannerAlign::BannerCenterBottomAlign);
            break;
        case Op::Native:
            m.ShowNative(VLMRect{.screenPixelHeight = 1920}, VLMCamera{}, "end");
            break;
        case Op::HideBanner:
            m.HideBanner();
            break;
    }
    EXPECT_EQ(answers, c.answeredAtOnce ? 1 : 0);
    // rewardValue has a meaning just for a reward answered at once; in the other rows it is a
    // filler.
    if (c.answeredAtOnce && c.op == Op::Reward) {
        EXPECT_EQ(rewardArg, c.rewardValue);
    }
    // A suppressed advert counts as a success for the caller, so the failure callback must stay
    // unused.
    EXPECT_FALSE(failedRan);
    if (c.forwarded) {
        EXPECT_EQ(native->CountOf(c.forwarded), 1u);
    } else {
        // Nothing at all reaches the native side.
        EXPECT_TRUE(native->Calls().empty()) << native->Calls().front().op;
    }
    // Nothing further arrives later for a suppressed advert.
    world->StepFrames(2);
    EXPECT_EQ(answers, c.answeredAtOnce ? 1 : 0);
}

// Five operations times three switch states give fifteen rows. HideBanner is forwarded in each
// state, so a banner already on screen can still be taken down after adverts are switched off.
INSTANTIATE_TEST_SUITE_P(Facade, GateTest,
                         ::testing::Values(GateCase{Op::Reward, Switch::Off, "showRewardAd", false, false},
                                           GateCase{Op::Reward, Switch::NoAllAD, nullptr, true, true},
                                           GateCase{Op::Reward, Switch::RemoveAds, "showRewardAd", false, false},
                                           GateCase{Op::Interstitial, Switch::Off, "showInterstitialAd", false, false},
                                           GateCase{Op::Interstitial, Switch::NoAllAD, nullptr, true, false},
                                           GateCase{Op::Interstitial, Switch::RemoveAds, nullptr, true, false},
                                           GateCase{Op::Banner, Switch::Off, "showBannerAd", false, false},
                                           GateCase{Op::Banner, Switch::NoAllAD, nullptr, false, false},
                                           GateCase{Op::Banner, Switch::RemoveAds, nullptr, false, false},
                                           GateCase{Op::Native, Switch::Off, "ShowNativeAd", false, false},
                                           GateCase{Op::Native, Switch::NoAllAD, nullptr, false, false},
                                           GateCase{Op::Native, Switch::RemoveAds, nullptr, false, false},
                                           GateCase{Op::HideBanner, Switch::Off, "hideBannerAd", false, false},
                                           GateCase{Op::HideBanner, Switch::NoAllAD, "hideBannerAd", false, false},
                                           GateCase{Op::HideBanner, Switch::RemoveAds, "hideBannerAd", false, false}));

// Runs the same check for both setters through a member pointer. The first switch is back to false
// before the second is tried, so each is seen on its own.
TEST_F(SdkTest, WritingASwitchTrueRemovesAdsThenHidesTheBannerAndFalseForwardsNothing) {
    for (auto set : {&VLMSDKManager::SetIsNoAllAD, &VLMSDKManager::SetIsRemoveAds}) {
        native->ClearCalls();
        (Sdk().*set)(true);
        // The order is part of the check: the purchase is reported before the banner is hidden.
        EXPECT_EQ(native->Ops(), (std::vector<std::string>{"PurchasedRemoveAds", "hideBannerAd"}));
        native->ClearCalls();
        (Sdk().*set)(false);
        EXPECT_TRUE(native->Calls().empty());
    }
}

// Suppression makes the facade answer the caller itself, so it has to check for a null callback
// before running it. This covers both the reward and the interstitial path.
TEST_F(SdkTest, SuppressedAdvertWithNullCallbackIsSkipped) {
    Sdk().SetIsNoAllAD(true);
    EXPECT_NO_THROW(Sdk().ShowRewardAd(VLMRVPositionName::Get_More, nullptr, nullptr, false));
    EXPECT_NO_THROW(Sdk().ShowInterstitialAd(VLMIVAdPositionName::IV_Fail, nullptr, IVADType::IV1));
}

// ---- start, counters ----

TEST_F(SdkTest, InitSdkForwardsOnceAndTheSecondCallbackNeverRuns) {
    // The recorder answers inside Init, so the first callback has already run when the second
    // InitSDK is made.
    native->answers.initTiming = Timing::Synchronous;
    int first = 0, second = 0;
    Sdk().InitSDK([&] { ++first; });
    Sdk().InitSDK([&] { ++second; });
    world->StepFrames(2);
    EXPECT_EQ(first, 1);
    // The second callback is dropped, not queued: even after two frames it has not run.
    EXPECT_EQ(second, 0);
    EXPECT_EQ(native->CountOf("Init"), 1u);
    // Counts actual starts rather than InitSDK calls, so two calls in one run give 1.
    EXPECT_EQ(VLMSDKManager::LoginCount(), 1);
    // The start reports the version first, then asks for the channel.
    auto ops = native->Ops();
    // Guards the indexing below; a shorter list stops the test here instead of reading past its
    // end.
    ASSERT_GE(ops.size(), 3u);
    EXPECT_EQ(ops[0], "Init");
    EXPECT_EQ(ops[1], "SetEngineSDKVersion");
    EXPECT_EQ(ops.back(), "GetChannel");
}

// Follows the stored counters through three runs. The start count picks which level asks for a
// review: the first-login level on the first start, the later one afterwards. Once asked, the
// stored flag blocks further requests.
TEST_F(SdkTest, CountersSurviveASecondRunAndCountOnlyWinsAndStarts) {
    // Two different levels, so that using the wrong one for the current start gives a visible
    // result.
    StaticOtherConfig::reviewLevelFirstLogin = 3;
    StaticOtherConfig::reviewLevelLaterLogin = 7;
    Sdk().InitSDK(nullptr);
    for (StageResult r : {StageResult::StageSucc, StageResult::StageFail, StageResult::StageRetry,
                          StageResult::StageBack, StageResult::StageSucc})
        EXPECT_TRUE(Sdk().LevelEnd(5, r));
    // Five ends were reported but just two were StageSucc; fail, retry and back leave the count
    // alone.
    EXPECT_EQ(VLMSDKManager::PassCount(), 2);
    EXPECT_FALSE(VLMSDKManagerTestAccess::CheckReviewPop(Sdk(), 7));  // the later-start level on the first start

    NextRun();
    Sdk().InitSDK(nullptr);
    // The text overload counts wins as well, taking the stored 2 to 3 in the second run.
    Sdk().LevelEnd("6", StageResult::StageSucc);
    EXPECT_EQ(VLMSDKManager::LoginCount(), 2);
    EXPECT_EQ(VLMSDKManager::PassCount(), 3);
    // Level 3 belongs to the first start, and this is the second, so it no longer matches.
    EXPECT_FALSE(VLMSDKManagerTestAccess::CheckReviewPop(Sdk(), 3));
    // Clears earlier calls so that the single Review counted below comes from the next check.
    native->ClearCalls();
    EXPECT_TRUE(VLMSDKManagerTestAccess::CheckReviewPop(Sdk(), 7));
    EXPECT_EQ(native->CountOf("Review"), 1u);

    NextRun();  // asked once: never again, in any later run
    Sdk().InitSDK(nullptr);
    EXPECT_TRUE(VLMSDKManager::HasPoppedReview());
    // Level and start count would both fit here; the stored flag alone makes it false.
    EXPECT_FALSE(VLMSDKManagerTestAccess::CheckReviewPop(Sdk(), 7));
    EXPECT_EQ(VLMSDKManager::LoginCount(), 3);
}

// The flag is compared with 1 rather than treated as non-zero: a stored 2 reads as false, and so
// does a deleted key.
TEST_F(SdkTest, ReviewFlagReadsTrueOnlyForAStoredOne) {
    for (auto [stored, expected] : {std::pair{0, false}, {1, true}, {2, false}}) {
        engine::Prefs::SetInt(VLMSDKManager::kReviewPoppedKey, stored);
        EXPECT_EQ(VLMSDKManager::HasPoppedReview(), expected) << stored;
    }
    engine::Prefs::DeleteKey(VLMSDKManager::kReviewPoppedKey);
    EXPECT_FALSE(VLMSDKManager::HasPoppedReview());
}

// A native interface whose start throws the first time.
class FailingOnceInit : public sdk::testing::RecordingNativeInterface {
public:
    // Counts attempts, including the one that throws.
    int inits = 0;
    void Init(Action cb) override {
        // The increment happens before the throw, so the first call sees 0 and fails, while the
        // second sees 1 and goes on to the recorder's normal start.
        if (inits++ == 0) throw std::runtime_error("native start failed");
        RecordingNativeInterface::Init(std::move(cb));
    }
};

// A start that throws must leave no trace except one logged error: the exception does not reach
// the caller, the manager stays not inited and the start is not counted. That is what allows the
// second InitSDK to go through despite the once-only rule.
TEST_F(SdkTest, StartAfterAFailedStartWorks) {
    auto failing = std::make_shared<FailingOnceInit>();
    failing->answers.initTiming = Timing::Synchronous;
    VLMNativeInterface::SetInstance(failing);
    engine::LogCapture log;
    int ran = 0;
    Sdk().InitSDK([&] { ++ran; });
    EXPECT_FALSE(Sdk().IsInited());
    EXPECT_EQ(VLMSDKManager::LoginCount(), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);

    Sdk().InitSDK([&] { ++ran; });
    EXPECT_TRUE(Sdk().IsInited());
    // The callback of the failed attempt is not kept for later; just the second one runs.
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(VLMSDKManager::LoginCount(), 1);
    // The default 4, rather than the fallback 0, shows that the retry also set up the
    // configuration defaults.
    EXPECT_EQ(Sdk().GetConfigInt(VLMParamKey::RemoveAdsShowCount), 4);
}

TEST_F(SdkTest, InitSdkMakesSureTheMainThreadQueueExistsBeforeAnyReport) {
    NewWorld();
    // Destroys the old world before the next one is constructed. Assigning directly would build
    // the new world while the old one was still alive.
    world.reset();
    world = std::make_unique<engine::World>();  // no queue in this world yet
    // The precondition of the test: with a queue already present, the check after InitSDK would
    // prove nothing.
    ASSERT_FALSE(Loom::HasCurrent());
    int inits = 0;
    Sdk().InitSDK([&] { ++inits; });  // the recorder reports through the init listener
    EXPECT_TRUE(Loom::HasCurrent());
    // The report is waiting in the queue that InitSDK made; this step drains it.
    world->Step();
    EXPECT_EQ(inits, 1);
}

// ---- configuration defaults ----

TEST_F(SdkTest, ConfigurationGettersAskWithTheFallbackBeforeTheStartAndTheDefaultsAfter) {
    // Each row gives the arguments expected before and after InitSDK. The last row asks for
    // LevelList as a number: its default is text, so the number sent stays 0 even after the start.
    struct Row {
        const char* op;
        std::function<void(VLMSDKManager&)> call;
        std::vector<std::string> before, after;
    };
    const std::vector<Row> rows = {
        {"GetConfigInt",
         [](VLMSDKManager& m) { m.GetConfigInt(VLMParamKey::RemoveAdsShowCount); },
         {"RemoveAdsShowCount", "0"},
         {"RemoveAdsShowCount", "4"}},
        {"GetConfigBool",
         [](VLMSDKManager& m) { m.GetConfigBool(VLMParamKey::HasBlock); },
         {"HasBlock", "false"},
         {"HasBlock", "false"}},
        {"GetConfigString",
         [](VLMSDKManager& m) { m.GetConfigStr(VLMParamKey::LevelList); },
         {"LevelList", kVLMFallbackText},
         {"LevelList", "1,2,3,4,5"}},
        {"GetConfigInt",
         [](VLMSDKManager& m) { m.GetConfigInt(VLMParamKey::LevelList); },
         {"LevelList", "0"},
         {"LevelList", "0"}},
    };
    // This loop must finish before InitSDK, since the start is what loads the defaults. The
    // recorded call is read right after each request because two rows share GetConfigInt and
    // LastOf returns the latest one.
    for (const auto& r : rows) {
        r.call(Sdk());
        EXPECT_EQ(native->LastOf(r.op)->args, r.before) << r.op << " before";
    }
    Sdk().InitSDK(nullptr);
    for (const auto& r : rows) {
        r.call(Sdk());
        EXPECT_EQ(native->LastOf(r.op)->args, r.after) << r.op << " after";
    }
}

TEST_F(SdkTest, ConfigurationAnswerComesFromTheNativeSide) {
    // These values differ from the defaults 4, false and "1,2,3,4,5", so a getter that returned
    // its own default instead of the native answer would fail.
    native->answers.config = {{"RemoveAdsShowCount", "9"}, {"HasBlock", "true"}, {"LevelList", "3,4"}};
    Sdk().InitSDK(nullptr);
    EXPECT_EQ(Sdk().GetConfigInt(VLMParamKey::RemoveAdsShowCount), 9);
    EXPECT_TRUE(Sdk().GetConfigBool(VLMParamKey::HasBlock));
    EXPECT_EQ(Sdk().GetConfigStr(VLMParamKey::LevelList), "3,4");
}

// Blanks around the number and a leading plus are accepted, but the rest of the text must be a
// whole number. The value 2147483648 is one above the largest 32-bit int and gives no value
// instead of wrapping round.
TEST(SdkParse, IntegersAsThePlatformParserReadsThem) {
    struct Row {
        const char* text;
        std::optional<int> value;
    } rows[] = {{"4", 4},
                {" 12 ", 12},
                {"-3", -3},
                {"+7", 7},
                {"", std::nullopt},
                {"4x", std::nullopt},
                {"unknown", std::nullopt},
                {"2147483648", std::nullopt},
                {"1.5", std::nullopt}};
    for (const auto& r : rows) EXPECT_EQ(VLMSDKNative::ParseInt(r.text), r.value) << r.text;
}

// ---- the Default interface (no native SDK on this machine) ----

TEST_F(SdkTest, WithoutANativeSdkTheDefaultInterfaceAnswersAndOneErrorIsLogged) {
    // Drops the recorder, so the next use of the facade has to obtain an interface again and ends
    // up with the default one.
    VLMNativeInterface::SetInstance(nullptr);
    // Capture starts before the facade is first used, because the error is logged when the default
    // interface is chosen.
    engine::LogCapture log;
    VLMSDKManager& m = Sdk();
    int inits = 0;
    m.InitSDK([&] { ++inits; });
    EXPECT_EQ(inits, 1);  // at once
    // The default interface hands back the default it is given, so 4 here comes from the facade's
    // own configuration defaults.
    EXPECT_EQ(m.GetConfigInt(VLMParamKey::RemoveAdsShowCount), 4);
    EXPECT_FALSE(m.GetConfigBool(VLMParamKey::HasBlock));
    EXPECT_EQ(m.GetConfigStr(VLMParamKey::LevelList), "1,2,3,4,5");
    EXPECT_FALSE(m.IsReadyRewardAd());
    EXPECT_FALSE(m.IsReadyInterstitialAd());
    EXPECT_FALSE(m.IsReadyNativeAd());
    EXPECT_FALSE(m.IsDebugMode());
    EXPECT_FALSE(m.showPictureCross());
    EXPECT_FALSE(m.showMoreGameIcon());
    EXPECT_TRUE(m.GetIAPProductList().empty());
    // The default interface answers with the fallback text, which matches no known channel and so
    // reads as None; in-app purchases are then off as well.
    EXPECT_EQ(m.GetChannel(), AppChannel::None);
    EXPECT_FALSE(m.IsIAPEnabled());
    // No advert can be shown: the show is refused, and the caller hears so at
    // the next drain (not inside the call), exactly once.
    int rewards = 0, showFailures = 0, closes = 0;
    m.ShowRewardAd(
        VLMRVPositionName::Get_More, [&](bool) { ++rewards; }, [&] { ++showFailures; }, false);
    m.ShowInterstitialAd(
        VLMIVAdPositionName::IV_Fail, [&] { ++closes; }, IVADType::IV1);
    // Neither callback may run inside the show call itself; a caller can rely on its own code
    // finishing first.
    EXPECT_EQ(showFailures + closes, 0);
    m.ShowBanner(VLMBannerAlign::BannerCenterBottomAlign);
    m.LevelStart(1);
    m.LevelEnd(1, StageResult::StageSucc);
    m.Shake(1, 1.0f);
    m.OpenPolicyPop();
    m.LogEvent("e", "k", "v");
    // The first frame delivers the refusals, and the second would reveal one delivered twice.
    world->StepFrames(2);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(showFailures, 1);
    EXPECT_EQ(closes, 1);
    // Still one error after all these calls: falling back is reported once, not for each
    // operation.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

// Uses the default interface directly, without the facade, so the values passed in are the
// caller's own. Asking HasBlock with both true and false shows that the argument is echoed rather
// than a fixed answer given.
TEST(SdkDefaultInterface, GettersAnswerTheCallersDefault) {
    VLMNativeInterfaceDefault d;
    EXPECT_TRUE(d.GetConfigBool("HasBlock", true));
    EXPECT_FALSE(d.GetConfigBool("HasBlock", false));
    EXPECT_EQ(d.GetConfigInt("RemoveAdsShowCount", 4), 4);
    EXPECT_EQ(d.GetConfigString("LevelList", "1,2"), "1,2");
    EXPECT_TRUE(d.GetIAPProductList().empty());
    EXPECT_EQ(d.GetChannel(), std::optional<std::string>(kVLMFallbackText));
    int ran = 0;
    d.Init([&] { ++ran; });
    // The callback runs inside Init, with no world or queue involved.
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(VLMSDKCallback::initCallback.IsSet());  // stores nothing
}

// An exception from the factory must not reach whoever asks for the interface. It is logged with
// its message and the default interface takes over.
TEST_F(SdkTest, AFailingFactoryFallsBackToTheDefaultInterface) {
    VLMNativeInterface::SetInstance(nullptr);
    VLMNativeInterface::SetFactory(
        []() -> std::unique_ptr<VLMNativeInterface> { throw std::runtime_error("class not found"); });
    engine::LogCapture log;
    EXPECT_NE(dynamic_cast<VLMNativeInterfaceDefault*>(VLMNativeInterface::Instance().get()), nullptr);
    // Asks again on purpose: the error count below stays at 1, so the failure is not reported for
    // each request.
    EXPECT_NE(dynamic_cast<VLMNativeInterfaceDefault*>(VLMNativeInterface::Instance().get()), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("class not found"));
}

TEST_F(SdkTest, AnInstalledFactoryMakesTheInterface) {
    VLMNativeInterface::SetInstance(nullptr);
    VLMNativeInterface::SetFactory([] { return std::make_unique<sdk::testing::RecordingNativeInterface>(); });
    auto made = VLMNativeInterface::Instance();
    EXPECT_NE(dynamic_cast<sdk::testing::RecordingNativeInterface*>(made.get()), nullptr);
    // The second request returns the object already made, so recorded state is shared by later
    // callers.
    EXPECT_EQ(VLMNativeInterface::Instance(), made);
}

// ---- what the dispatcher sends ----

struct EncodingCase {
    const char* name;
    std::function<void(VLMSDKManager&)> call;
    // The operation name doubles as the key for finding the recorded call, so it must be the one
    // the facade sends.
    NativeCall expected;
};

// Looks up the last call of the expected operation and compares its arguments. Other calls made on
// the way, such as SetShowSDKToast before a rewarded advert, therefore do not disturb a row.
TEST_F(SdkTest, DispatcherEncodesArgumentsForTheNativeSide) {
    native->answers.rewardTiming = Timing::Never;
    native->answers.interstitialTiming = Timing::Never;
    // The start loads the configuration defaults; without it the "config key" row would send 0
    // instead of 4.
    Sdk().InitSDK(nullptr);
    // Arguments reach the native side as text. Placements go by name, while stage results, banner
    // positions and segments go as numbers: StageRetry becomes "2" and StageBack "3". Shake folds
    // its two arguments into one number, so 1 and 0.5 give "30".
    const std::vector<EncodingCase> cases = {
        {"reward placement",
         [](auto& m) { m.ShowRewardAd(VLMRVPositionName::Get_SkillProgress, nullptr, nullptr, false); },
         {"showRewardAd", {"Get_SkillProgress", "-1"}}},
        {"interstitial",
         [](auto& m) {
             m.ShowInterstitialAd(
                 VLMIVAdPositionName::IV_Success, [] {}, IVADType::IV1);
         },
         {"showInterstitialAd", {"IV_Success", "0"}}},
        {"interstitial kind",
         [](auto& m) {
             // The kind is sent counting from zero: IV1 goes out as "0" and iv8 as "7".
             m.ShowInterstitialAd(
                 VLMIVAdPositionName::IV_Back, [] {}, IVADType::iv8);
         },
         {"showInterstitialAd", {"IV_Back", "7"}}},
        {"level start", [](auto& m) { m.LevelStart(12); }, {"LevelStart", {"12"}}},
        {"level start negative", [](auto& m) { m.LevelStart(-1); }, {"LevelStart", {"-1"}}},
        {"level end", [](auto& m) { m.LevelEnd(5, StageResult::StageRetry); }, {"LevelEnd", {"5", "2"}}},
        {"level end text", [](auto& m) { m.LevelEnd("boss", StageResult::StageBack); }, {"LevelEnd", {"boss", "3"}}},
        {"banner bottom",
         [](auto& m) { m.ShowBanner(VLMBannerAlign::BannerCenterBottomAlign); },
         {"showBannerAd", {"2"}}},
        {"banner top", [](auto& m) { m.ShowBanner(VLMBannerAlign::BannerCenterTopAlign); }, {"showBannerAd", {"1"}}},
        {"shake 1,1", [](auto& m) { m.Shake(1, 1.0f); }, {"shake", {"40"}}},
        {"shake 0,1", [](auto& m) { m.Shake(0, 1.0f); }, {"shake", {"10"}}},
        {"shake 1,0.5", [](auto& m) { m.Shake(1, 0.5f); }, {"shake", {"30"}}},
        {"switch names",
         [](auto& m) {
             // Names are joined with commas in the order given here. An empty list, in the next
             // row, still makes the call, with empty text in place of the names.
             m.SetFunctionSwitchListener({FunctionType::Function_bing, FunctionType::Function_IA}, nullptr);
         },
         {"SetFunctionSwitchCalllback", {"Function_bing,Function_IA", kJavaFunctionSwitchListener}}},
        {"no switch names",
         [](auto& m) { m.SetFunctionSwitchListener({}, nullptr); },
         {"SetFunctionSwitchCalllback", {"", kJavaFunctionSwitchListener}}},
        {"event", [](auto& m) { m.LogEvent("result", "site", "win"); }, {"onEvent", {"result", "site", "win"}}},
        {"event two pairs",
         [](auto& m) { m.LogEvent("e", "a", "1", "b", "2"); },
         {"onEvent", {"e", "a", "1", "b", "2"}}},
        {"event map",
         [](auto& m) {
             // The pairs are packed into one argument, with = inside a pair and ; between pairs,
             // unlike the overloads above that send each key and value separately.
             m.LogEvent("e", StringDictionary{{"a", "1"}, {"b", "2"}});
         },
         {"onEvent", {"e", "a=1;b=2"}}},
        {"reward button",
         [](auto& m) { m.LogRewardAdBtnShow("shop"); },
         {"onEvent", {VLMSDKNative::kRewardButtonEvent, VLMSDKNative::kRewardButtonKey, "shop"}}},
        {"config key",
         [](auto& m) { m.GetConfigInt(VLMParamKey::RemoveAdsShowCount); },
         {"GetConfigInt", {"RemoveAdsShowCount", "4"}}},
        {"share", [](auto& m) { m.Share("hello"); }, {"ShareTxt", {"hello"}}},
        {"toast", [](auto& m) { m.Toast("hi"); }, {"toast", {"hi"}}},
        {"segment", [](auto& m) { m.SetSegment(SegmentType::T1); }, {"SetSegment", {"2"}}},
        {"log switch", [](auto& m) { m.SetLogEnable(true); }, {"SetLogEnable", {"true"}}},
        {"common listener",
         [](auto& m) { m.SetVLMCommonCallback(nullptr); },
         {"SetSDKCommonCallback", {kJavaCommonListener}}},
        {"notification",
         [](auto& m) { m.RegistNotification("n1", "body", "2030-01-01", 3, "t", "s"); },
         {"RegistNotification", {"n1", "body", "2030-01-01", "3", "t", "s"}}},
    };
    for (const auto& c : cases) {
        native->ClearCalls();
        c.call(Sdk());
        auto last = native->LastOf(c.expected.op);
        // Stops the test when the operation was not sent, since the next line reads through the
        // result.
        ASSERT_TRUE(last) << c.name;
        EXPECT_EQ(last->args, c.expected.args) << c.name;
    }
}

// Compares the full call list, so the toast choice has to go out before the advert that it applies
// to, and nothing else may be sent with them.
TEST_F(SdkTest, RewardedAdvertSetsTheToastChoiceFirst) {
    native->answers.rewardTiming = Timing::Never;
    Sdk().ShowRewardAd(VLMRVPositionName::Get_More, nullptr, nullptr, true);
    EXPECT_EQ(native->Calls(),
              (std::vector<NativeCall>{{"SetShowSDKToast", {"true"}}, {"showRewardAd", {"Get_More", "-1"}}}));
}

TEST_F(SdkTest, BrowserLinkGoesToThePlatformNotTheNativeSdk) {
    // Requests are kept on the device class and not in the fixture's recorder, so leftovers from
    // earlier code are cleared first.
    engine::Device::ClearRequests();
    Sdk().OpenUrlByBrowser("https://example.org/privacy");
    // An empty recorder together with one device request shows the link took the platform route
    // alone.
    EXPECT_TRUE(native->Calls().empty());
    auto req = engine::Device::Requests();
    ASSERT_EQ(req.size(), 1u);
    EXPECT_EQ(req[0].kind, "open_url");
    EXPECT_EQ(req[0].value, "https://example.org/privacy");
}

// Registering twice gives the native side a different listener object each time, while a single
// callback is kept. A call arriving through the latest listener runs b and leaves a at zero.
TEST_F(SdkTest, EachCommonCallbackRegistrationHandsANewProxyAndKeepsTheLatestCallback) {
    int a = 0, b = 0;
    Sdk().SetVLMCommonCallback([&](CommonCallbackCode, const std::string&) { ++a; });
    auto first = native->commonListener;
    Sdk().SetVLMCommonCallback([&](CommonCallbackCode, const std::string&) { ++b; });
    EXPECT_NE(native->commonListener, first);
    // The callback has run by the time this returns; no world step is needed, unlike the focus
    // calls, which wait for the drain.
    native->commonListener->OnJavaCall("onCall", {int32_t{990001}, std::string("ok")});
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
}

// One facade call makes two native requests, which is why call lists that include it show
// GetChannel twice. The Google Play channel also turns in-app purchases on.
TEST_F(SdkTest, GetChannelAsksTwiceAndReadsTheSecondAnswer) {
    native->answers.channel = "GooglePlay";
    EXPECT_EQ(Sdk().GetChannel(), AppChannel::GooglePlay);
    EXPECT_EQ(native->CountOf("GetChannel"), 2u);
    EXPECT_TRUE(Sdk().IsIAPEnabled());
}

TEST_F(SdkTest, InstanceIsFoundInTheSceneOrCreatedOnceAndSurvives) {
    // With no manager in the scene, this first request creates one on its own object; the second
    // must return the same pointer.
    VLMSDKManager* a = VLMSDKManager::Instance();
    EXPECT_EQ(VLMSDKManager::Instance(), a);
    EXPECT_TRUE(a->gameObject().survivesSceneLoad());
    EXPECT_EQ(a->gameObject().name(), "VLMSDKManager");
    ASSERT_NE(a->SDK(), nullptr);

    NewWorld();  // a placed component is found, not marked to survive
    // The manager is put in place before Instance is called, so the search finds it and creates
    // nothing. It still gets a usable dispatcher from SDK().
    auto& placed = world->CreateObject("Placed").AddComponent<VLMSDKManager>();
    EXPECT_EQ(VLMSDKManager::Instance(), &placed);
    EXPECT_FALSE(placed.gameObject().survivesSceneLoad());
    EXPECT_NE(placed.SDK(), nullptr);
}

}  // namespace

namespace {

// Every facade operation on this machine (no native SDK): none fails, and the
// answers are the do-nothing interface's.
TEST_F(SdkTest, EveryFacadeOperationRunsOnTheDefaultInterface) {
    VLMNativeInterface::SetInstance(nullptr);
    VLMSDKManager& m = Sdk();
    m.InitSDK(nullptr);
    m.ShowRewardAd(
        VLMRVPositionName::Get_BuffUpgrade, [](bool) {}, [] {}, false);
    m.ShowInterstitialAd(
        VLMIVAdPositionName::IV_Success, [] {}, IVADType::IV1);
    m.ShowBanner(VLMBannerAlign::BannerCenterTopAlign);
    m.ShowNative(VLMRect{}, VLMCamera{}, "p");
    m.HideBanner();
    m.RemoveNative();
    m.PurchasedRemoveAds();
    m.LevelStart(3);
    m.LevelStart("3");
    EXPECT_TRUE(m.LevelEnd(3, StageResult::StageFail));
    // The one StageSucc in this test; together with the StageFail above it leaves the pass count
    // at 1.
    EXPECT_TRUE(m.LevelEnd("3", StageResult::StageSucc));
    m.LogEvent("e");
    m.LogEvent("e", "k", "v");
    m.LogEvent("e", "k", "v", "k2", "v2");
    m.LogEvent("e", StringDictionary{{"k", "v"}});
    m.LogRewardAdBtnShow("shop");
    // HasBlock is a switch, so asking for it as text or as a number gives "0" and 0 rather than
    // "false".
    EXPECT_EQ(m.GetConfigStr(VLMParamKey::HasBlock), "0");
    EXPECT_EQ(m.GetConfigInt(VLMParamKey::HasBlock), 0);
    m.Review();
    m.OpenMoreGame();
    m.OpenUrlByBrowser("https://example.org");
    m.OpenPolicyPop();
    m.Toast("t");
    m.Share("s");
    m.Shake(0, 1.0f);
    // The number of lambda parameters selects the overload: two here, three in the next call.
    m.SetUserSourceListener([](bool, const std::string&) {});
    m.SetUserSourceListener([](bool, const std::string&, const std::string&) {});
    m.SetFunctionSwitchListener({FunctionType::Function_IP}, [](FunctionType, bool) {});
    m.SetVLMCommonCallback([](CommonCallbackCode, const std::string&) {});
    m.SetGameFocusListener([](bool) {});
    m.SetRewardClickListener([] {});
    m.SetLogEnable(true);
    m.removePictureCross();
    m.removeMoreGameIcon();
    m.RegistAPNS();
    m.RegistNotification("id", "b", "d", 1, "t", "s");
    m.RemoveAllNotifications();
    m.RemoveNotification("id");
    m.SetSegment(SegmentType::Purchase);
    // The switches are turned on last, because once set they would keep the advert calls above
    // from reaching the default interface.
    m.SetIsRemoveAds(true);
    m.SetIsNoAllAD(true);
    EXPECT_TRUE(m.IsNoAllAD());
    EXPECT_TRUE(m.IsRemoveAds());
    // The Default interface keeps no listener: focus and click never run.
    EXPECT_FALSE(VLMSDKCallback::gameFocusAction.IsSet());
    EXPECT_FALSE(VLMSDKCallback::rewardClickAction.IsSet());
    world->StepFrames(3);
    // The start and the win are still counted without a native SDK, since the facade keeps these
    // counters itself.
    EXPECT_EQ(VLMSDKManager::LoginCount(), 1);
    EXPECT_EQ(VLMSDKManager::PassCount(), 1);
}

}  // namespace

namespace {

// The check follows AddComponent directly, with no frame stepped, so the component must hide its
// object as it is added and not on a later update.
TEST_F(SdkTest, ChannelHiderShowsItsObjectOnlyOnGooglePlay) {
    for (auto [channel, shown] : {std::pair{"GooglePlay", true}, {"GW002", false}, {"", false}}) {
        // Set before the component is added, because that is when the channel is asked for.
        native->answers.channel = channel;
        auto& go = world->CreateObject("Store link");
        go.AddComponent<VLMAndroidCNHide>();
        EXPECT_EQ(go.activeSelf(), shown) << channel;
    }
}

// A type missing from the registration makes Find return null, which stops the test before create
// is called through it. A registered type must also be able to produce an instance.
TEST_F(SdkTest, ComponentTypesAreRegisteredByName) {
    sdk::RegisterTypes();
    for (const char* name : {"VLMSDKManager", "Loom", "VLMAndroidCNHide"}) {
        const engine::TypeInfo* info = engine::TypeRegistry::Get().Find(name);
        ASSERT_NE(info, nullptr) << name;
        EXPECT_NE(info->create(), nullptr);
    }
}

}  // namespace
