// The Android native interface's contract with the Java side: what each
// operation sends (method, overload, values), what comes back, and how
// failures end. Runs over whichever backend the binary links.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "engine/core/log.h"
#include "sdk/android/backend.h"
#include "sdk/native_interface_android.h"
#include "sdk/proxies.h"

namespace androidtest {
namespace {

// Gives each test its own interface object over the one backend the process shares. Because calls,
// scripts and registered callbacks live outside the fixture, they are cleared around every test
// instead of vanishing with it.
class AndroidContract : public ::testing::Test {
protected:
    void SetUp() override {
        // Starts from empty calls and default scripts, whatever ran earlier in the process.
        TheBackend().Reset();
        android = std::make_unique<VLMNativeInterfaceAndroid>(&TheBackend().Bridge());
    }
    void TearDown() override {
        TheBackend().Reset();  // no report of this test outlives it
        // The interface goes only after Reset, which waits for running reports, and the callbacks
        // go last. In the other order a report thread could still be delivering while the objects
        // behind its listener are being torn down.
        android.reset();
        VLMSDKCallback::ClearAll();
    }
    std::unique_ptr<VLMNativeInterfaceAndroid> android;
};

// JNI descriptor pieces: a class is written with slashes between "L" and ";", so the table can
// join them into signatures such as "(" + kS + "I)V".
const std::string kS = "Ljava/lang/String;";
const std::string kAd = "Lcom/handcaster/sdkbridge/AdListener;";
// The dotted form of the package, as it appears in the recorded text of a listener value, unlike
// the slashes of the descriptors above.
constexpr const char* kPkg = "com.handcaster.sdkbridge.";

// Corners bottom-left, top-left, top-right, bottom-right; the camera maps a
// world point to the screen point (x, y) unchanged.
VLMRect RectWithCorners(engine::Vec2 topLeft, engine::Vec2 bottomRight) {
    VLMRect r;
    // World y grows upwards here, so topLeft.y is the larger one. For {100, 1500} and {500, 1300}
    // the corners are (100, 1300), (100, 1500), (500, 1500) and (500, 1300).
    r.worldCorners = {engine::Vec3(topLeft.x, bottomRight.y, 0), engine::Vec3(topLeft.x, topLeft.y, 0),
                      engine::Vec3(bottomRight.x, topLeft.y, 0), engine::Vec3(bottomRight.x, bottomRight.y, 0)};
    return r;
}
VLMCamera IdentityCamera(float height) {
    // Projection drops z, so expected pixels can be worked out by hand from the corners. The
    // height is what turns the upward y into a distance from the top edge.
    return VLMCamera{[](const engine::Vec3& p) { return engine::Vec2(p.x, p.y); }, height};
}

// One operation and the single Java call it must cause. The name only labels failures, which is
// why several rows can cover the same method with different overloads or inputs. The operation
// goes through the base interface, so the overload picked is one that the base class declares.
struct Row {
    const char* name;
    std::function<void(VLMNativeInterface&)> op;
    // Empty method: the operation must not call Java.
    std::string method, descriptor, values;
};

// Rows run one after another on the same interface, and listeners registered by earlier rows stay
// registered for later ones. Enums cross as plain numbers, for example IVADType::IV3 as 2. Among
// the shake rows, a NaN or infinite second argument sends nothing, while the finite 1e30 is capped
// at 2147483647, the largest 32-bit signed value, although the parameter is a Java long.
std::vector<Row> OperationTable() {
    using I = VLMNativeInterface;
    // Builds the expected text of a listener argument: l("AdListener") gives
    // "L:com.handcaster.sdkbridge.AdListener". Only the interface is compared, not which callback
    // object sits behind it.
    auto l = [](const char* iface) { return std::string("L:") + kPkg + iface; };
    return {
        {"OpenUserTermURL", [](I& n) { n.OpenUserTermURL(); }, "OpenUserTermURL", "()V", ""},
        {"RemoveNativeAd", [](I& n) { n.RemoveNativeAd(); }, "RemoveNativeAd", "()V", ""},
        {"SetLogEnable", [](I& n) { n.SetLogEnable(true); }, "SetLogEnable", "(Z)V", "z:true"},
        {"SetBannerAdCallback", [](I& n) { n.SetBannerAdCallback(std::make_shared<AndroidBannerADVLMAdCallback>()); },
         "SetBannerAdCallback", "(" + kAd + ")V", l("AdListener")},
        {"isBannerAdReady", [](I& n) { n.isBannerAdReady(); }, "isBannerAdReady", "()Z", ""},
        {"SetFunctionSwitchCalllback",
         [](I& n) {
             // The list crosses as one string of enumerator names joined by commas in the given
             // order. An empty list, in the next row, still makes the call, with an empty string.
             n.SetFunctionSwitchCalllback({FunctionType::Function_bing, FunctionType::Function_IA},
                                          std::make_shared<AndroidFunctionSwitchCalllback>());
         },
         "SetFunctionSwitchCalllback", "(" + kS + "Lcom/handcaster/sdkbridge/FunctionSwitchListener;)V",
         "s:Function_bing,Function_IA, " + l("FunctionSwitchListener")},
        {"SetFunctionSwitchCalllback_empty",
         [](I& n) { n.SetFunctionSwitchCalllback({}, std::make_shared<AndroidFunctionSwitchCalllback>()); },
         "SetFunctionSwitchCalllback", "(" + kS + "Lcom/handcaster/sdkbridge/FunctionSwitchListener;)V",
         "s:, " + l("FunctionSwitchListener")},
        {"Review", [](I& n) { n.Review(); }, "Review", "()V", ""},
        {"GetIAPProductList", [](I& n) { EXPECT_TRUE(n.GetIAPProductList().empty()); }, "", "", ""},
        {"showBannerAd_top", [](I& n) { n.showBannerAd(VLMBannerAlign::BannerCenterTopAlign); }, "showBannerAd", "(I)V",
         "i:1"},
        {"showBannerAd_bottom", [](I& n) { n.showBannerAd(VLMBannerAlign::BannerCenterBottomAlign); }, "showBannerAd",
         "(I)V", "i:2"},
        {"GetConfigString", [](I& n) { n.GetConfigString("LevelList", "1,2"); }, "GetConfigString",
         "(" + kS + kS + ")" + kS, "s:LevelList, s:1,2"},
        {"showInterstitialAd", [](I& n) { n.showInterstitialAd("IV_Success", IVADType::IV3); }, "showInterstitialAd",
         "(" + kS + "I)V", "s:IV_Success, i:2"},
        {"RegistNotification", [](I& n) { n.RegistNotification("n1", "body", "2026-01-01", 3, "title", "sub"); },
         "RegistNotification", "(" + kS + kS + kS + "I" + kS + kS + ")V",
         "s:n1, s:body, s:2026-01-01, i:3, s:title, s:sub"},
        {"GetConfigBool", [](I& n) { n.GetConfigBool("HasBlock", true); }, "GetConfigBool", "(" + kS + "Z)Z",
         "s:HasBlock, z:true"},
        {"loadVideoAD", [](I& n) { n.loadVideoAD(); }, "loadVideoAD", "()V", ""},
        {"showVideoAd", [](I& n) { n.showVideoAd("video", 3); }, "showVideoAd", "(" + kS + "I)V", "s:video, i:3"},
        {"RegistAPNS", [](I& n) { n.RegistAPNS(); }, "", "", ""},
        {"PurchasedRemoveAds", [](I& n) { n.PurchasedRemoveAds(); }, "PurchasedRemoveAds", "()V", ""},
        {"GetChannel", [](I& n) { n.GetChannel(); }, "GetChannel", "()" + kS, ""},
        {"openWebUrl", [](I& n) { n.openWebUrl("https://a.example/x"); }, "openWebUrl", "(" + kS + ")V",
         "s:https://a.example/x"},
        {"isInterstitialAdReady", [](I& n) { n.isInterstitialAdReady(); }, "isInterstitialAdReady", "()Z", ""},
        {"showRewardAd_extra",
         [](I& n) {
             // The pairs are given as b, a but expected as {a=1, b=2}: the map's text is sorted by
             // key, so the comparison does not depend on insertion or hash order.
             n.showRewardAd("Get_More", 2, {{"b", "2"}, {"a", "1"}});
         },
         "showRewardAd", "(" + kS + "ILjava/util/HashMap;)V", "s:Get_More, i:2, {a=1, b=2}"},
        {"SetShowSDKToast", [](I& n) { n.SetShowSDKToast(false); }, "SetShowSDKToast", "(Z)V", "z:false"},
        {"openUrlBrowser", [](I& n) { n.openUrlBrowser("u"); }, "openUrlBrowser", "(" + kS + ")V", "s:u"},
        {"removeMoreGameIcon", [](I& n) { n.removeMoreGameIcon(); }, "removeMoreGameIcon", "()V", ""},
        {"dialogTips", [](I& n) { n.dialogTips("title", "content"); }, "toast", "(" + kS + ")V", "s:title"},
        {"OpenPolicyPop", [](I& n) { n.OpenPolicyPop(); }, "OpenPolicyPop", "()V", ""},
        {"SetRewardClickListener", [](I& n) { n.SetRewardClickListener([] {}); }, "", "", ""},
        {"LevelStart", [](I& n) { n.LevelStart("12"); }, "LevelStart", "(" + kS + ")V", "s:12"},
        {"LogTrackingEvent", [](I& n) { n.LogTrackingEvent(TrackingEventType::FirstOperateGame); }, "LogTrackingEvent",
         "(I)V", "i:2"},
        {"showPictureCross", [](I& n) { n.showPictureCross(); }, "showPictureCross", "()Z", ""},
        {"loadRewardAD", [](I& n) { n.loadRewardAD(); }, "loadRewardAD", "()V", ""},
        {"SetEngineSDKVersion", [](I& n) { n.SetEngineSDKVersion("2.1.0"); }, "SetEngineSDKVersion",
         "(" + kS + kS + ")V", "s:cpp, s:2.1.0"},
        {"LevelEnd", [](I& n) { n.LevelEnd("4", StageResult::StageFail); }, "LevelEnd", "(" + kS + "I)V", "s:4, i:1"},
        {"showInterstitialAd_plain", [](I& n) { n.showInterstitialAd(); }, "showInterstitialAd", "()V", ""},
        {"onEvent_5", [](I& n) { n.onEvent("ev", "k1", "v1", "k2", "v2"); }, "onEvent",
         "(" + kS + kS + kS + kS + kS + ")V", "s:ev, s:k1, s:v1, s:k2, s:v2"},
        {"SetRewardAdCallback", [](I& n) { n.SetRewardAdCallback(std::make_shared<AndroidRewardADVLMAdCallback>()); },
         "SetRewardAdCallback", "(Lcom/handcaster/sdkbridge/RewardAdListener;)V", l("RewardAdListener")},
        {"OpenMoreGame", [](I& n) { n.OpenMoreGame(); }, "OpenMoreGame", "()V", ""},
        {"cancelShake", [](I& n) { n.cancelShake(); }, "cancelShake", "()V", ""},
        {"OpenPrivacyURL", [](I& n) { n.OpenPrivacyURL(); }, "OpenPrivacyURL", "()V", ""},
        {"onEvent_map",
         [](I& n) {
             // The map overload takes a Java HashMap, so its descriptor differs from the plain and
             // key-value forms of onEvent. An empty dictionary, in the next row, still uses this
             // overload and sends {}.
             n.onEvent("ev", StringDictionary{{"level", "3"}, {"coins", "40"}});
         },
         "onEvent", "(" + kS + "Ljava/util/HashMap;)V", "s:ev, {coins=40, level=3}"},
        {"onEvent_emptyMap", [](I& n) { n.onEvent("ev", StringDictionary{}); }, "onEvent",
         "(" + kS + "Ljava/util/HashMap;)V", "s:ev, {}"},
        {"SetUserSourceCallback_campaign",
         [](I& n) { n.SetUserSourceCallback(std::make_shared<AndroidVLMUserSourceCalllbackWithCampaignName>()); },
         "SetUserSourceCallback", "(Lcom/handcaster/sdkbridge/UserSourceCampaignListener;)V",
         l("UserSourceCampaignListener")},
        {"SetUserSourceCallback",
         [](I& n) { n.SetUserSourceCallback(std::make_shared<AndroidVLMUserSourceCalllback>()); },
         "SetUserSourceCallback", "(Lcom/handcaster/sdkbridge/UserSourceListener;)V", l("UserSourceListener")},
        {"isRewardAdReady", [](I& n) { n.isRewardAdReady(); }, "isRewardAdReady", "()Z", ""},
        {"setInterstitalAdCallback",
         [](I& n) { n.setInterstitalAdCallback(std::make_shared<AndroidInterADVLMAdCallback>()); },
         "setInterstitalAdCallback", "(" + kAd + ")V", l("AdListener")},
        {"IsDebugMode", [](I& n) { EXPECT_FALSE(n.IsDebugMode()); }, "", "", ""},
        {"onEvent_1", [](I& n) { n.onEvent("ev"); }, "onEvent", "(" + kS + ")V", "s:ev"},
        {"pushMsg", [](I& n) { n.pushMsg(); }, "pushMsg", "()V", ""},
        {"loadInterstitialAD", [](I& n) { n.loadInterstitialAD(); }, "loadInterstitialAD", "()V", ""},
        {"ShareTxt", [](I& n) { n.ShareTxt("share me"); }, "ShareTxt", "(" + kS + ")V", "s:share me"},
        {"GetConfigInt", [](I& n) { n.GetConfigInt("RemoveAdsShowCount", 4); }, "GetConfigInt", "(" + kS + "I)I",
         "s:RemoveAdsShowCount, i:4"},
        {"removePictureCross", [](I& n) { n.removePictureCross(); }, "removePictureCross", "()V", ""},
        {"toast", [](I& n) { n.toast("hello"); }, "toast", "(" + kS + ")V", "s:hello"},
        {"SetGameFocusListener", [](I& n) { n.SetGameFocusListener([](bool) {}); }, "", "", ""},
        {"SetSegment", [](I& n) { n.SetSegment(SegmentType::T1); }, "", "", ""},
        {"showRewardAd", [](I& n) { n.showRewardAd("Get_SkillProgress", -1); }, "showRewardAd", "(" + kS + "I)V",
         "s:Get_SkillProgress, i:-1"},
        {"ShowNativeAd",
         [](I& n) {
             // Java gets left, top, width and height, with top measured down from the upper edge:
             // left 100, top 1920 - 1500 = 420, width 500 - 100 = 400, height 1500 - 1300 = 200.
             n.ShowNativeAd(RectWithCorners({100, 1500}, {500, 1300}), IdentityCamera(1920), "native");
         },
         "ShowNativeAd", "(" + kS + "FFFF)V", "s:native, f:100.0, f:420.0, f:400.0, f:200.0"},
        {"ShowNativeAd_nonFinite",
         [](I& n) {
             // A single NaN corner coordinate is enough to suppress the call, so Java never
             // receives a position or size that is not a number.
             n.ShowNativeAd(RectWithCorners({std::nanf(""), 1500}, {500, 1300}), IdentityCamera(1920), "native");
         },
         "", "", ""},
        {"ShowNativeAd_overlay",  // no camera: canvas units at 0.5 pixels each, on a 960-pixel screen
         [](I& n) {
             // Scaled by 0.5, left is 200 * 0.5 = 100, top is 960 - 1800 * 0.5 = 60, width is 800
             // * 0.5 = 400 and height is 400 * 0.5 = 200. The scale applies before the flip
             // against the screen height, which is already in pixels.
             VLMRect r = RectWithCorners({200, 1800}, {1000, 1400});
             r.pixelsPerUnit = 0.5f;
             r.screenPixelHeight = 960;
             // The default-made camera has no projection, so the rectangle's own scale and screen
             // height are used. The next row leaves those at their defaults as well and expects no
             // call.
             n.ShowNativeAd(r, VLMCamera{}, "native");
         },
         "ShowNativeAd", "(" + kS + "FFFF)V", "s:native, f:100.0, f:60.0, f:400.0, f:200.0"},
        {"ShowNativeAd_noCameraNoScreen", [](I& n) { n.ShowNativeAd(VLMRect{}, VLMCamera{}, "native"); }, "", "", ""},
        {"isVideoAdReady", [](I& n) { n.isVideoAdReady(); }, "isVideoAdReady", "()Z", ""},
        {"SetSDKCommonCallback", [](I& n) { n.SetSDKCommonCallback(std::make_shared<AndroidVLMCommonCalllback>()); },
         "SetSDKCommonCallback", "(Lcom/handcaster/sdkbridge/CommonListener;)V", l("CommonListener")},
        {"RemoveAllNotifications", [](I& n) { n.RemoveAllNotifications(); }, "RemoveAllNotifications", "()V", ""},
        {"shake_1_1", [](I& n) { n.shake(1, 1.0f); }, "shake", "(J)V", "j:40"},
        {"shake_0_1", [](I& n) { n.shake(0, 1.0f); }, "shake", "(J)V", "j:10"},
        {"shake_1_half", [](I& n) { n.shake(1, 0.5f); }, "shake", "(J)V", "j:30"},
        {"shake_2_0", [](I& n) { n.shake(2, 0.0f); }, "shake", "(J)V", "j:80"},
        {"shake_huge", [](I& n) { n.shake(0, 1e30f); }, "shake", "(J)V", "j:2147483647"},
        {"shake_nan", [](I& n) { n.shake(1, std::numeric_limits<float>::quiet_NaN()); }, "", "", ""},
        {"shake_inf", [](I& n) { n.shake(1, std::numeric_limits<float>::infinity()); }, "", "", ""},
        {"onEvent_3", [](I& n) { n.onEvent("ev", "k", "v"); }, "onEvent", "(" + kS + kS + kS + ")V", "s:ev, s:k, s:v"},
        {"setVideoAdCallback", [](I& n) { n.setVideoAdCallback(std::make_shared<AndroidInterADVLMAdCallback>()); },
         "setVideoAdCallback", "(" + kAd + ")V", l("AdListener")},
        {"RemoveNotification", [](I& n) { n.RemoveNotification("n1"); }, "RemoveNotification", "(" + kS + ")V", "s:n1"},
        {"hideBannerAd", [](I& n) { n.hideBannerAd(); }, "hideBannerAd", "()V", ""},
        {"showMoreGameIcon", [](I& n) { n.showMoreGameIcon(); }, "showMoreGameIcon", "()Z", ""},
        {"IsReadyNativeAd", [](I& n) { n.IsReadyNativeAd(); }, "IsReadyNativeAd", "()Z", ""},
    };
}

// Runs the whole table in one test. Taking the calls after each operation empties the record, so a
// row is judged by its own calls alone.
TEST_F(AndroidContract, EveryOperationSendsItsMethodOverloadAndValues) {
    for (const Row& row : OperationTable()) {
        // Names the backend and the row in any failure, since all rows share the same assertion
        // lines.
        SCOPED_TRACE(std::string(TheBackend().Name()) + " " + row.name);
        // Keeps the showRewardAd rows from ending in a reward or failure report, as only the
        // outgoing call matters here.
        TheBackend().RewardOutcome("none");
        row.op(*android);
        const std::vector<SeenCall> calls = TheBackend().TakeCalls();
        if (row.method.empty()) {
            // The message is evaluated only when the expectation fails, that is when there is at
            // least one call, so front() is never reached on an empty vector.
            EXPECT_TRUE(calls.empty()) << calls.front().method;
            continue;
        }
        // Guards calls[0] below. ASSERT leaves the test function, so one row with a wrong number
        // of calls also ends the rows after it.
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0], (SeenCall{row.method, row.descriptor, row.values}));
        // Registrations and banner calls make the Java side report from other threads. Waiting
        // here keeps those deliveries from running into the next row.
        TheBackend().WaitForReports();
    }
}

TEST_F(AndroidContract, InitReportsTheVersionRegistersFourListenersThenStartsTheSdk) {
    // A null init callback is accepted. The reports that registration and initSDK set off are not
    // awaited in this test; the Reset in TearDown collects them.
    android->Init(nullptr);
    const std::vector<SeenCall> calls = TheBackend().TakeCalls();
    // Method and values in the exact order expected. The listeners come before initSDK, so they
    // are already registered when the SDK starts reporting. Descriptors are not compared here.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"SetEngineSDKVersion", std::string("s:cpp, s:") + kVLMSDKVersion},
        {"SetBannerAdCallback", std::string("L:") + kPkg + "AdListener"},
        {"setInterstitalAdCallback", std::string("L:") + kPkg + "AdListener"},
        {"SetRewardAdCallback", std::string("L:") + kPkg + "RewardAdListener"},
        {"SetSDKCommonCallback", std::string("L:") + kPkg + "CommonListener"},
        {"initSDK", std::string("L:") + kPkg + "InitListener"},
    };
    // Equal sizes are required before the loop, which indexes expected by the number of calls.
    ASSERT_EQ(calls.size(), expected.size());
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].method, expected[i].first);
        EXPECT_EQ(calls[i].values, expected[i].second);
    }
}

TEST_F(AndroidContract, AnswersComeBackConverted) {
    auto& b = TheBackend();
    // A scripted answer belongs to one method and holds until Reset, so the answers below do not
    // disturb each other.
    b.Answer("isRewardAdReady", "true");
    EXPECT_TRUE(android->isRewardAdReady());
    b.Answer("showMoreGameIcon", "true");
    EXPECT_TRUE(android->showMoreGameIcon());
    // No answer is scripted for this method, so it shows that an unscripted boolean getter gives
    // false and that the true answers above stayed with their own methods.
    EXPECT_FALSE(android->isInterstitialAdReady());
    b.Answer("GetConfigBool", "true");
    // The caller's default is the opposite of the scripted answer, so true can only have come from
    // Java. The integer check does the same with 7 against a default of 4.
    EXPECT_TRUE(android->GetConfigBool("HasBlock", false));
    b.Answer("GetConfigInt", "7");
    EXPECT_EQ(android->GetConfigInt("RemoveAdsShowCount", 4), 7);
    b.Answer("GetChannel", "GooglePlay");
    EXPECT_EQ(android->GetChannel(), "GooglePlay");
    b.Answer("GetChannel", "null");
    // The answer "null" stands for a Java null, not for that text. GetChannel takes no default, so
    // null becomes std::nullopt, whereas GetConfigString below has one to fall back on.
    EXPECT_EQ(android->GetChannel(), std::nullopt);
    b.Answer("GetConfigString", "null");
    EXPECT_EQ(android->GetConfigString("LevelList", "1,2"), "1,2");  // no value: the caller's default
}

// The emoji are the hard part: each takes four bytes in UTF-8 but becomes a surrogate pair in a
// Java string, and JNI's modified UTF-8 writes that pair as six bytes. Passing the bytes through
// the modified form unconverted would change the text.
TEST_F(AndroidContract, TextWithCjkAndEmojiRoundTripsUnchanged) {
    const std::string key = "\xE5\x85\xB3\xE5\x8D\xA1";                                     // two CJK characters
    const std::string text = "\xE4\xBD\xA0\xE5\xA5\xBD \xF0\x9F\x98\x80 \xF0\x9F\x8E\x89";  // CJK, emoji
    EXPECT_EQ(android->GetConfigString(key, text), text);  // the Java side answers with the default it got
    const auto calls = TheBackend().TakeCalls();
    ASSERT_EQ(calls.size(), 1u);
    // Checks the outgoing direction separately, because two conversion errors that cancel out
    // would still pass the round trip above.
    EXPECT_EQ(calls[0].values, "s:" + key + ", s:" + text);
    // Covers the same text as an event name, a map key and a map value, since map entries may be
    // converted on a different path from plain arguments.
    android->onEvent(text, StringDictionary{{key, text}});
    EXPECT_EQ(TheBackend().TakeCalls().at(0).values, "s:" + text + ", {" + key + "=" + text + "}");
}

// One way of calling Java that must survive an exception. The method is the Java name scripted to
// throw, and callAndCheck both makes the call and checks what the caller gets back.
struct ErrorRow {
    const char* name;
    const char* method;
    std::function<void(VLMNativeInterfaceAndroid&)> callAndCheck;
};

TEST_F(AndroidContract, AJavaExceptionGivesTheDefaultAndOneErrorLine) {
    using A = VLMNativeInterfaceAndroid;
    // The config rows use defaults such as true, 5 and "d", so a result that merely fell to false,
    // zero or empty text would be noticed. Calls with no default must give false or std::nullopt,
    // and void calls must simply return.
    const ErrorRow rows[] = {
        {"boolean", "isRewardAdReady", [](A& n) { EXPECT_FALSE(n.isRewardAdReady()); }},
        {"boolean config", "GetConfigBool", [](A& n) { EXPECT_TRUE(n.GetConfigBool("HasBlock", true)); }},
        {"int", "GetConfigInt", [](A& n) { EXPECT_EQ(n.GetConfigInt("RemoveAdsShowCount", 5), 5); }},
        {"text", "GetChannel", [](A& n) { EXPECT_EQ(n.GetChannel(), std::nullopt); }},
        {"text config", "GetConfigString", [](A& n) { EXPECT_EQ(n.GetConfigString("LevelList", "d"), "d"); }},
        {"void", "onEvent", [](A& n) { n.onEvent("ev"); }},
        {"void listener", "SetRewardAdCallback",
         [](A& n) { n.SetRewardAdCallback(std::make_shared<AndroidRewardADVLMAdCallback>()); }},
        {"reward show", "showRewardAd", [](A& n) { EXPECT_FALSE(n.showRewardAd("Get_More", -1)); }},
        {"interstitial show", "showInterstitialAd",
         [](A& n) { EXPECT_FALSE(n.showInterstitialAd("IV_Success", IVADType::IV1)); }},
    };
    for (const ErrorRow& row : rows) {
        SCOPED_TRACE(std::string(TheBackend().Name()) + " " + row.name);
        // Reset removes the previous row's exception and has to come before Throw, because it
        // would wipe the new script too.
        TheBackend().Reset();
        TheBackend().Throw(row.method, "boom");
        // A new capture for each row, opened just before the call, so the count below covers that
        // row's lines only.
        engine::LogCapture log;
        row.callAndCheck(*android);
        // Exactly one line: a failure must be neither silent nor logged again on its way up.
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains("java.lang.IllegalStateException: boom"));
    }
}

TEST_F(AndroidContract, MissingEntryClassFallsBackToTheDefaultInterface) {
    // Drops any instance already made, so that the next Instance() call has to go through the
    // factory set below. The fixture's own android object plays no part in this test.
    VLMNativeInterface::SetInstance(nullptr);
    VLMNativeInterface::SetFactory([] {
        return std::make_unique<VLMNativeInterfaceAndroid>(&TheBackend().Bridge(),
                                                           "com.handcaster.sdkbridge.NoSuchSdk");
    });
    {
        engine::LogCapture log;
        auto native = VLMNativeInterface::Instance();
        // The concrete type is the evidence: the factory was asked for the Android interface, yet
        // callers get the default one instead of a null pointer or an exception.
        EXPECT_NE(dynamic_cast<VLMNativeInterfaceDefault*>(native.get()), nullptr);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains("NoSuchSdk"));
    }
    // With the real entry class the Android interface is made.
    VLMNativeInterface::SetInstance(nullptr);
    // The fallback instance was dropped on the line before, otherwise the check below would see it
    // again and not a newly made one.
    sdk::InstallAndroidNativeInterface();
    EXPECT_NE(dynamic_cast<VLMNativeInterfaceAndroid*>(VLMNativeInterface::Instance().get()), nullptr);
    // Instance and factory are process-wide and TearDown does not touch them, so both are put back
    // by hand for the tests that follow.
    VLMNativeInterface::SetInstance(nullptr);
    VLMNativeInterface::SetFactory(nullptr);
}

}  // namespace
}  // namespace androidtest
