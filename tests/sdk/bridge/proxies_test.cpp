// Listener proxies driven from a second thread, the way the Java side reports.
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/log.h"
#include "engine/java/fake_bridge.h"
#include "sdk/proxies.h"
#include "sdk/sdk_fixture.h"

using engine::java::NullString;
using engine::java::Value;
using sdk::testing::Timing;
using sdktest::SdkTest;

namespace {

// Runs the reports on a thread of their own and waits for it.
void FromJavaThread(const std::function<void()>& reports) { std::thread(reports).join(); }

// Plays the Java side by hand. Answer timings are set to Never, so requests register their
// listeners with the native double but get no answer until a test calls OnJavaCall on one, usually
// from another thread. Callbacks meant for the main thread are queued by that call and run at the
// next world->Step(); the others run inside the call itself.
class ProxyTest : public SdkTest {
protected:
    void SetUp() override {
        // The base set-up comes first because it provides the native double used below. The
        // timings must be set before InitSDK, or the init request could be answered before a test
        // reports anything.
        SdkTest::SetUp();
        native->answers.rewardTiming = Timing::Never;
        native->answers.interstitialTiming = Timing::Never;
        native->answers.initTiming = Timing::Never;
        Sdk().InitSDK([this] { ++inits; });
    }
    // Rewards and show failures go to separate records, so a test can tell which of the two
    // callbacks ended the request.
    void ShowReward() {
        Sdk().ShowRewardAd(
            VLMRVPositionName::Get_More, [this](bool r) { rewards.push_back(r); }, [this] { ++showFails; }, false);
    }
    int inits = 0;
    std::vector<bool> rewards;
    int showFails = 0;
};

// The reward and show-failure callbacks answer one request between them: the first report uses up
// both. Of the three reports here only the first has an effect, even though all arrive before the
// drain.
TEST_F(ProxyTest, RewardThenALateShowFailureRunsOnlyTheReward) {
    ShowReward();
    auto proxy = native->rewardListener;
    ASSERT_TRUE(proxy);
    FromJavaThread([&] {
        proxy->OnJavaCall("onReward", {std::string("ok"), int32_t{0}, true});
        proxy->OnJavaCall("onShowFail", {int32_t{57}, std::string("late")});
        proxy->OnJavaCall("onReward", {std::string("again"), int32_t{0}, true});
    });
    EXPECT_TRUE(rewards.empty());  // nothing runs on the Java thread
    world->Step();
    EXPECT_EQ(rewards, std::vector<bool>{true});
    EXPECT_EQ(showFails, 0);
    world->StepFrames(2);
    EXPECT_EQ(rewards.size(), 1u);
}

// The same rule with the order turned round: once the show failure has answered, a late reward
// must not pay out.
TEST_F(ProxyTest, ShowFailureThenALateRewardRunsOnlyTheShowFailure) {
    ShowReward();
    auto proxy = native->rewardListener;
    FromJavaThread([&] {
        proxy->OnJavaCall("onShowFail", {int32_t{58}, std::string("not ready")});
        proxy->OnJavaCall("onReward", {std::string("late"), int32_t{0}, true});
    });
    world->Step();
    EXPECT_EQ(showFails, 1);
    EXPECT_TRUE(rewards.empty());
}

// Closing neither answers the request nor uses up its callbacks, so the reward report after it
// still gets through. A false result goes to the reward callback and is not turned into a show
// failure.
TEST_F(ProxyTest, RewardFalseIsPassedOnAndClosingRunsNothing) {
    ShowReward();
    auto proxy = native->rewardListener;
    FromJavaThread([&] {
        proxy->OnJavaCall("onClosed", {});
        proxy->OnJavaCall("onReward", {std::string("skipped"), int32_t{1}, false});
    });
    world->Step();
    EXPECT_EQ(rewards, std::vector<bool>{false});
}

// The second request replaces the stored callbacks, so the single report answers only that one;
// neither callback of the first request runs.
TEST_F(ProxyTest, ANewRequestBeforeTheAnswerDropsTheFirstRequestsCallbacks) {
    int first = 0;
    Sdk().ShowRewardAd(
        VLMRVPositionName::Get_More, [&](bool) { ++first; }, [&] { ++first; }, false);
    ShowReward();
    native->rewardListener->OnJavaCall("onReward", {std::string(""), int32_t{0}, true});
    world->Step();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(rewards, std::vector<bool>{true});
}

// An interstitial has one callback for both endings. The show failure takes it, and the close that
// follows finds nothing left to run.
TEST_F(ProxyTest, InterstitialShowFailureThenCloseRunsTheCloseCallbackOnce) {
    int closes = 0;
    Sdk().ShowInterstitialAd(
        VLMIVAdPositionName::IV_Success, [&] { ++closes; }, IVADType::IV1);
    auto proxy = native->interstitialListener;
    ASSERT_TRUE(proxy);
    FromJavaThread([&] {
        proxy->OnJavaCall("onShowFail", {int32_t{58}, std::string("not ready")});
        proxy->OnJavaCall("onClosed", {});
    });
    world->StepFrames(2);
    EXPECT_EQ(closes, 1);
}

// Failure also ends the wait for init: the first report runs the callback and the success after it
// finds the slot empty.
TEST_F(ProxyTest, InitFailureRunsTheInitCallbackOnceLikeSuccess) {
    auto proxy = native->initListener;
    ASSERT_TRUE(proxy);
    FromJavaThread([&] {
        proxy->OnJavaCall("onInitFail", {});
        proxy->OnJavaCall("onInitSuccess", {});
    });
    EXPECT_EQ(inits, 0);
    world->Step();
    EXPECT_EQ(inits, 1);
}

// A one-shot slot has to be emptied before its callback runs. Were it emptied afterwards, the
// callback registered from inside would be wiped and each count below would stop at 1.
TEST_F(ProxyTest, ACallbackThatRegistersTheNextOneKeepsIt) {
    // The interstitial callback asks for the next advert from inside its callback.
    int closes = 0;
    // A named std::function, captured by reference, lets the callback pass itself on. With four
    // reports, closes goes 1, 2, 3; the third run registers nothing, so the fourth report has no
    // effect.
    std::function<void()> again = [&] {
        ++closes;
        if (closes < 3) Sdk().ShowInterstitialAd(VLMIVAdPositionName::IV_NextLevel, again, IVADType::IV1);
    };
    Sdk().ShowInterstitialAd(VLMIVAdPositionName::IV_NextLevel, again, IVADType::IV1);
    for (int i = 0; i < 4; ++i) {
        // Read again each round, as a show made inside the callback may have registered another
        // listener.
        auto proxy = native->interstitialListener;
        FromJavaThread([&] { proxy->OnJavaCall("onClosed", {}); });
        world->Step();
    }
    EXPECT_EQ(closes, 3);

    // The same for the rewarded advert: a reward that asks for the next one.
    int paid = 0;
    std::function<void(bool)> next = [&](bool) {
        // The first payout asks again and the second does not, so the third report finds no
        // callback and paid stays at 2.
        if (++paid < 2) Sdk().ShowRewardAd(VLMRVPositionName::Get_More, next, nullptr, false);
    };
    Sdk().ShowRewardAd(VLMRVPositionName::Get_More, next, nullptr, false);
    for (int i = 0; i < 3; ++i) {
        FromJavaThread([&] { native->rewardListener->OnJavaCall("onReward", {std::string(), int32_t{0}, true}); });
        world->Step();
    }
    EXPECT_EQ(paid, 2);

    // And on a Java thread: a common callback that registers the next one.
    int calls = 0;
    std::function<void(CommonCallbackCode, const std::string&)> common = [&](CommonCallbackCode, const std::string&) {
        // This callback runs directly on the reporting thread with no drain between reports, so
        // the slot must accept a new callback while its old one is still running.
        if (++calls < 2) VLMSDKCallback::commonCallbackAction.Set(common);
    };
    VLMSDKCallback::commonCallbackAction.Set(common);
    AndroidVLMCommonCalllback proxy;
    FromJavaThread([&] {
        for (int i = 0; i < 3; ++i) proxy.OnJavaCall("onCall", {int32_t{990001}, std::string("m")});
    });
    EXPECT_EQ(calls, 2);
}

// Two method names stand for each state: both pause reports give false and both resume reports
// give true, in the order reported. The listener stays registered, unlike the one-shot callbacks.
TEST_F(ProxyTest, FocusReportsRunTheKeptListener) {
    std::vector<bool> focus;
    Sdk().SetGameFocusListener([&](bool f) { focus.push_back(f); });
    auto proxy = native->initListener;
    FromJavaThread([&] {
        for (const char* m : {"onPause", "pauseGame", "onResume", "resumeGame"}) proxy->OnJavaCall(m, {});
    });
    world->Step();
    EXPECT_EQ(focus, (std::vector<bool>{false, false, true, true}));
    EXPECT_TRUE(VLMSDKCallback::gameFocusAction.IsSet());
}

// Two clicks before one drain give two runs: the click listener is kept, and waiting clicks are
// not merged.
TEST_F(ProxyTest, RewardClickRunsEveryTimeOnTheMainThread) {
    int clicks = 0;
    Sdk().SetRewardClickListener([&] { ++clicks; });
    FromJavaThread([&] {
        native->rewardListener->OnJavaCall("onClicked", {});
        native->rewardListener->OnJavaCall("onClicked", {});
    });
    world->Step();
    EXPECT_EQ(clicks, 2);
}

// No world step is needed, as the callback runs inside OnJavaCall. The plain variables it writes
// can be read afterwards because FromJavaThread joins its thread before returning.
TEST_F(ProxyTest, JavaThreadCallbacksRunOnTheReportingThread) {
    std::thread::id ranOn;
    CommonCallbackCode code{};
    std::string message;
    Sdk().SetVLMCommonCallback([&](CommonCallbackCode c, const std::string& m) {
        ranOn = std::this_thread::get_id();
        code = c;
        message = m;
    });
    std::thread::id javaThread;
    FromJavaThread([&] {
        javaThread = std::this_thread::get_id();
        native->commonListener->OnJavaCall("onCall", {int32_t{990001}, std::string("params")});
    });
    EXPECT_EQ(ranOn, javaThread);
    EXPECT_EQ(code, CommonCallbackCode::FirebaseOnlineParamGet_Succ);
    EXPECT_EQ(message, "params");
    EXPECT_FALSE(VLMSDKCallback::commonCallbackAction.IsSet());
}

// The two listener forms have separate one-shot slots. The first report reads its null text as
// empty and gives "o:", the second finds that slot used up, and the third still reaches the
// campaign form as "ads/spring".
TEST_F(ProxyTest, UserSourceReportsRunOnceAndNullTextReadsEmpty) {
    std::vector<std::string> seen;
    Sdk().SetUserSourceListener(
        [&](bool organic, const std::string& s) { seen.push_back((organic ? "o:" : "p:") + s); });
    Sdk().SetUserSourceListener([&](bool, const std::string& s, const std::string& c) { seen.push_back(s + "/" + c); });
    FromJavaThread([&] {
        native->userSourceListener->OnJavaCall("onResult", {true, NullString{}});
        native->userSourceListener->OnJavaCall("onResult", {false, std::string("ads")});
        native->userSourceCampaignListener->OnJavaCall("onResult", {false, std::string("ads"), std::string("spring")});
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"o:", "ads/spring"}));
}

// Wrong case, a number as text and null are all dropped without running the callback.
// Function_bing was not in the requested list but is still passed on, so the name alone decides.
TEST_F(ProxyTest, FunctionSwitchKeyMustBeAnExactMemberName) {
    std::vector<std::pair<FunctionType, bool>> seen;
    Sdk().SetFunctionSwitchListener({FunctionType::Function_IA},
                                    [&](FunctionType f, bool on) { seen.emplace_back(f, on); });
    auto proxy = native->functionSwitchListener;
    FromJavaThread([&] {
        proxy->OnJavaCall("onFunctionSwitchResult", {std::string("Function_IA"), true});
        proxy->OnJavaCall("onFunctionSwitchResult", {std::string("function_ia"), true});
        proxy->OnJavaCall("onFunctionSwitchResult", {std::string("2"), true});
        proxy->OnJavaCall("onFunctionSwitchResult", {NullString{}, true});
        proxy->OnJavaCall("onFunctionSwitchResult", {std::string("Function_bing"), false});
    });
    EXPECT_EQ(seen, (std::vector<std::pair<FunctionType, bool>>{{FunctionType::Function_IA, true},
                                                                {FunctionType::Function_bing, false}}));
    EXPECT_TRUE(VLMSDKCallback::functionSwitchCallback.IsSet());
}

// The single argument has the wrong type and the result flag is absent. The request is still
// answered, with false through the reward callback, so the caller is not left waiting.
TEST_F(ProxyTest, MalformedReportsAreLoggedAndReadAsEmptyValues) {
    ShowReward();
    engine::LogCapture log;
    FromJavaThread([&] { native->rewardListener->OnJavaCall("onReward", {int32_t{3}}); });
    world->Step();
    EXPECT_EQ(rewards, std::vector<bool>{false});  // never a payout for a report without isReward
    EXPECT_GE(log.Count(engine::LogLevel::Warning), 1);
    // Missing arguments and an unknown method name must not throw, since the exception would pass
    // back into whatever delivered the report.
    EXPECT_NO_THROW(AndroidBannerADVLMAdCallback().OnJavaCall("onLoadFail", {}));
    EXPECT_NO_THROW(AndroidProxyCallback().OnJavaCall("somethingNew", {true}));
}

// With the show refused, no listener report is sent by this test, so the answer has to come from
// the C++ side. It is queued and not run inside the call; the interstitial, having no failure
// callback, ends through its close callback.
TEST_F(ProxyTest, AShowCallTheJavaSideRefusesAnswersWithShowFailedAtTheNextDrain) {
    native->answers.showAccepted = false;
    ShowReward();
    int closes = 0;
    Sdk().ShowInterstitialAd(
        VLMIVAdPositionName::IV_Fail, [&] { ++closes; }, IVADType::IV1);
    EXPECT_EQ(showFails, 0);
    EXPECT_EQ(closes, 0);
    world->Step();
    EXPECT_EQ(showFails, 1);
    EXPECT_TRUE(rewards.empty());
    EXPECT_EQ(closes, 1);
}

// Checks the native double itself, whose timings the other tests rely on. The counts are
// cumulative: a synchronous row expects 1 both times, so a second answer at the step would fail,
// while a NextFrame row goes from 0 to 1.
TEST_F(ProxyTest, RecordingAnswersArriveWhenAsked) {
    struct Row {
        sdk::testing::Answer answer;
        Timing timing;
        int atOnce;     // answers inside the call
        int afterStep;  // answers after one frame
        bool paid;
    } rows[] = {
        {sdk::testing::Answer::True, Timing::Synchronous, 1, 1, true},
        {sdk::testing::Answer::False, Timing::Synchronous, 1, 1, false},
        {sdk::testing::Answer::ShowFailed, Timing::Synchronous, 1, 1, false},
        {sdk::testing::Answer::True, Timing::NextFrame, 0, 1, true},
        {sdk::testing::Answer::ShowFailed, Timing::NextFrame, 0, 1, false},
        {sdk::testing::Answer::True, Timing::Never, 0, 0, false},
    };
    for (const auto& r : rows) {
        native->answers.reward = r.answer;
        native->answers.rewardTiming = r.timing;
        int answered = 0;
        bool paid = false;
        Sdk().ShowRewardAd(
            VLMRVPositionName::Get_Skill, [&](bool ok) { ++answered, paid = ok; }, [&] { ++answered; }, false);
        EXPECT_EQ(answered, r.atOnce);
        world->Step();
        EXPECT_EQ(answered, r.afterStep);
        EXPECT_EQ(paid, r.paid);
    }
}

}  // namespace

// The proxies behind the engine's Java bridge: reports reach them through
// the bridge's listener objects, and a proxy that has gone is never called.

namespace {

TEST_F(ProxyTest, ReportsThroughTheBridgeListenerReachTheProxy) {
    engine::java::FakeBridge bridge;
    // This proxy is not the one ShowReward registers, yet it can answer the request: the callbacks
    // are kept in shared slots and not in the proxy.
    auto proxy = std::make_shared<AndroidRewardADVLMAdCallback>();
    auto listener =
        std::static_pointer_cast<engine::java::FakeListener>(bridge.NewListener(proxy->InterfaceName(), proxy));
    ASSERT_TRUE(listener);
    EXPECT_EQ(listener->InterfaceName(), kJavaRewardAdListener);
    ShowReward();
    EXPECT_TRUE(
        engine::java::FakeBridge::ReportFromThread(listener, "onReward", {std::string("ok"), int32_t{0}, true}));
    world->Step();
    EXPECT_EQ(rewards, std::vector<bool>{true});

    // Drops the last strong reference, so the listener outlives its proxy. The report then returns
    // false, and the new request's callback stays unrun, leaving one reward in the list.
    proxy.reset();  // the bridge holds handlers weakly
    ShowReward();
    EXPECT_FALSE(engine::java::FakeBridge::ReportFromThread(listener, "onReward", {std::string(), int32_t{0}, true}));
    world->Step();
    EXPECT_EQ(rewards.size(), 1u);
}

}  // namespace
