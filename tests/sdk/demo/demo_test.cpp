// The SDK demo screen over the recording native interface: its start
// sequence, and what each button sends and logs.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "sdk/register.h"
#include "sdk/sdk_demo.h"
#include "sdk/sdk_fixture.h"

using sdk::testing::NativeCall;
using sdktest::SdkTest;

namespace {

// Drives the demo screen against a recording native interface and checks two outputs: the calls
// that reach the native side and the lines the screen logs. A test sets the recorder's answers,
// opens the screen (which runs the start sequence), presses a handler or button, and steps the
// world so that queued answers get logged. Answers must be set before Open, because the start
// sequence already asks for some of them. Later tests swap in the default interface, or load the
// shipped scene instead of a bare object.
class DemoTest : public SdkTest {
protected:
    // The screen on a fresh object, its first frame stepped (the start sequence runs).
    VelmoSDKDemo& Open() {
        sdk::RegisterTypes();
        auto& go = world->CreateObject("SDKDemo");
        VelmoSDKDemo& demo = go.AddComponent<VelmoSDKDemo>();
        // One step runs the start sequence, but the init answer it queues is still waiting when
        // this returns. A test that counts lines from here must step once more first, or the line
        // "init callback: the SDK has started" lands among its own.
        world->Step();
        return demo;
    }
};

// Compares the whole list of operations, so an added, missing or reordered start call fails here.
// "Init" and "init" are two different recorded operations, and GetChannel shows up twice because
// one facade call asks the native side twice.
TEST_F(DemoTest, TheStartSequenceRegistersStartsAndListsInOrder) {
    // Both answers are read during the start sequence, so they have to be in place before Open.
    native->answers.debugMode = false;
    native->answers.products = {{"coins_100", "0.99"}};
    VelmoSDKDemo& demo = Open();
    const std::vector<std::string> want = {
        "SetUserSourceCallback", "Init", "SetEngineSDKVersion", "SetBannerAdCallback", "setInterstitalAdCallback",
        "SetRewardAdCallback", "SetSDKCommonCallback", "init", "GetChannel", "GetChannel", "SetLogEnable",
        "SetRewardClickListener", "IsDebugMode", "SetFunctionSwitchCalllback", "GetIAPProductList",
    };
    EXPECT_EQ(native->Ops(), want);
    // The first argument carries the switch names joined by a comma, in the order the screen gave
    // them.
    EXPECT_EQ(native->LastOf("SetFunctionSwitchCalllback")->args.at(0), "Function_wangz,Function_bing");
    EXPECT_EQ(native->LastOf("SetLogEnable")->args, std::vector<std::string>{"true"});
    world->Step();  // the init answer arrives at the drain
    const std::vector<std::string> lines = demo.Lines();
    const std::vector<std::string> wantLines = {
        "SetUserSourceListener",
        "SetLogEnable: the bridge's log is switched on at start",
        "InitSDK",
        "IsDebugMode: false",
        "product list: 1 entries",
        "product coins_100 = 0.99",
        "init callback: the SDK has started",
    };
    // The init line comes last although InitSDK was called early: its answer waits for the drain,
    // while the debug mode and product answers were logged within the first frame.
    EXPECT_EQ(lines, wantLines);
}

// Runs a table of handlers on one screen. For each row it clears the recorder, notes how many
// lines exist, presses, steps once, then compares exactly the new calls and the new lines. Rows
// share the screen, so a line that arrives a frame late would show up in the next row.
TEST_F(DemoTest, EachButtonMakesItsFacadeCallAndLogsWhatComesBack) {
    using Handler = void (VelmoSDKDemo::*)();
    // A row with empty sent means the press must not reach the native side, and one with empty
    // lines means it must log nothing. Both lists are compared in full, not searched.
    struct Case {
        const char* name;
        Handler press;
        std::vector<NativeCall> sent;    // what reaches the native interface
        std::vector<std::string> lines;  // what the screen writes, answers of the next drain included
    } cases[] = {
        {"init (log only)", &VelmoSDKDemo::OnButton_Init, {}, {"Init: the SDK starts once, with the screen"}},
        {"level start", &VelmoSDKDemo::OnButton_LevelStart, {{"LevelStart", {"1"}}}, {"LevelStart(1)"}},
        {"level won", &VelmoSDKDemo::OnButton_LevelSucc, {{"LevelEnd", {"1", "0"}}}, {"LevelEnd(1, StageSucc)"}},
        {"level lost", &VelmoSDKDemo::OnButton_LevelFailed, {{"LevelEnd", {"2", "1"}}}, {"LevelEnd(2, StageFail)"}},
        {"level retried", &VelmoSDKDemo::OnButton_LevelRetry, {{"LevelEnd", {"3", "2"}}}, {"LevelEnd(3, StageRetry)"}},
        {"level left", &VelmoSDKDemo::OnButton_LevelBack, {{"LevelEnd", {"4", "3"}}}, {"LevelEnd(4, StageBack)"}},
        {"rewarded advert",
         &VelmoSDKDemo::OnButton_ShowRewardAd,
         {{"SetShowSDKToast", {"true"}}, {"showRewardAd", {"RV_GetDoubleCoin", "-1"}}},
         {"ShowRewardAd(RV_GetDoubleCoin)", "reward callback: true"}},
        {"interstitial lists products",
         &VelmoSDKDemo::OnButton_ShowInterstitialAd,
         {{"GetIAPProductList", {}}},
         {"ShowInterstitialAd: lists the product list", "product list: 0 entries"}},
        {"interstitial ready?",
         &VelmoSDKDemo::OnButton_IsReadyIV,
         {{"isInterstitialAdReady", {}}},
         {"IsReadyInterstitialAd", "interstitial ready: true"}},
        {"rewarded ready?",
         &VelmoSDKDemo::OnButton_IsReadyRV,
         {{"isRewardAdReady", {}}},
         {"IsReadyRewardAd", "rewarded advert ready: false"}},
        {"banner", &VelmoSDKDemo::OnButton_ShowBanner, {{"showBannerAd", {"2"}}},
         {"ShowBanner(BannerCenterBottomAlign)"}},
        {"hide banner", &VelmoSDKDemo::OnButton_HideBanner, {{"hideBannerAd", {}}}, {"HideBanner"}},
        {"native advert, no camera",
         &VelmoSDKDemo::OnShowNativeAd,
         {{"ShowNativeAd", {"demo_native", "340", "1070", "400", "300"}}},
         {}},
        {"picture cross",
         &VelmoSDKDemo::OnButton_showPictureCross,
         {{"showPictureCross", {}}},
         {"showPictureCross", "picture cross shown: false"}},
        {"remove picture cross", &VelmoSDKDemo::OnButton_removePictureCross, {{"removePictureCross", {}}},
         {"removePictureCross"}},
        {"more-games icon",
         &VelmoSDKDemo::OnButton_showMoreGameIcon,
         {{"showMoreGameIcon", {}}},
         {"showMoreGameIcon", "more-games icon shown: false"}},
        {"remove more-games icon", &VelmoSDKDemo::OnButton_removeMoreGameIcon, {{"removeMoreGameIcon", {}}},
         {"removeMoreGameIcon"}},
        {"four events",
         &VelmoSDKDemo::OnButton_LogEventClick,
         {{"onEvent", {"demo_event"}},
          {"onEvent", {"demo_event", "demo_key", "demo_value"}},
          {"onEvent", {"demo_event", "demo_key", "demo_value", "demo_key2", "demo_value2"}},
          {"onEvent", {"demo_event", "demo_pair=demo_pair"}}},
         {"LogEvent: four forms"}},
        {"config text",
         &VelmoSDKDemo::OnButton_GetConfigStr,
         {{"GetConfigString", {"LevelList", "1,2,3,4,5"}}},
         {"GetConfigStr(LevelList)", "LevelList = 1,2,3,4,5"}},
        {"config number",
         &VelmoSDKDemo::OnButton_GetConfigInt,
         {{"GetConfigInt", {"RemoveAdsShowCount", "4"}}},
         {"GetConfigInt(RemoveAdsShowCount)", "RemoveAdsShowCount = 4"}},
        {"config switch",
         &VelmoSDKDemo::OnButton_GetConfigBool,
         {{"GetConfigBool", {"HasBlock", "false"}}},
         {"GetConfigBool(HasBlock)", "HasBlock = false"}},
        {"channel", &VelmoSDKDemo::OnButton_GetChannel, {{"GetChannel", {}}, {"GetChannel", {}}},
         {"GetChannel", "channel: GooglePlay"}},
        {"user source",
         &VelmoSDKDemo::OnButton_UserSource,
         {{"SetUserSourceCallback", {"com.handcaster.sdkbridge.UserSourceListener"}}},
         {"SetUserSourceListener"}},
        {"common callback",
         &VelmoSDKDemo::OnButton_CommonCallback,
         {{"SetSDKCommonCallback", {"com.handcaster.sdkbridge.CommonListener"}}},
         {"SetVLMCommonCallback"}},
        {"focus listener", &VelmoSDKDemo::OnButton_SetGameFocusListener, {{"SetGameFocusListener", {}}},
         {"SetGameFocusListener"}},
        {"policy", &VelmoSDKDemo::OnButton_OpenPrivacyUrl, {{"OpenPolicyPop", {}}}, {"OpenPolicyPop"}},
        {"review", &VelmoSDKDemo::OnButton_ReviewBtn, {{"Review", {}}}, {"Review"}},
    };
    // Interstitial readiness is set to true while rewarded readiness keeps answering false, so a
    // handler that asked the wrong question would log the wrong value.
    native->answers.interstitialReady = true;
    native->answers.channel = "GooglePlay";
    VelmoSDKDemo& demo = Open();
    // The native-ad area: 800 x 600 canvas units centred at (1080, 1400) of a canvas at half a pixel per unit.
    engine::Input::SetScreenSize(1080, 1920);
    auto& canvas = world->CreateObject("Canvas");
    canvas.AddComponent<engine::RectTransform>();
    // The reference is twice the 1080 x 1920 screen in both directions, which gives the scale of
    // 0.5 pixels per unit.
    canvas.AddComponent<engine::Canvas>().scaler.referenceResolution = {2160, 3840};
    auto& area = world->CreateObject("NativeArea");
    area.transform().SetParent(&canvas.transform(), false);
    auto& rect = area.AddComponent<engine::RectTransform>();
    rect.sizeDelta = {800, 600};
    // The offset is from the canvas centre (1080, 1920), so the area's centre is (1080, 1400)
    // units, or (540, 700) pixels. At 400 x 300 pixels its left edge is 540 - 200 = 340 and its
    // top is 700 + 150 = 850 from the bottom, sent as 1920 - 850 = 1070 from the top.
    rect.SetAnchoredPosition({0, -520});
    demo.nativeImage = engine::Ref<engine::Image>(&area.AddComponent<engine::Image>());
    // Lets the queued init answer be logged before the first row counts lines; otherwise it would
    // appear in that row's result.
    world->Step();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        native->ClearCalls();
        const size_t before = demo.Lines().size();
        (demo.*c.press)();
        // Brings in answers that wait for the drain, such as "reward callback: true" after the
        // rewarded advert row.
        world->Step();
        EXPECT_EQ(native->Calls(), c.sent);
        const std::vector<std::string> all = demo.Lines();
        // Skips the lines present before the press, leaving just this row's. Copying the log once
        // into a local keeps both iterators on the same vector.
        EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end()), c.lines);
    }
}

// Shows that queued answers are logged when the drain runs them, not when they are requested: the
// reward and focus answers are raised before twenty level starts, yet their lines follow them.
TEST_F(DemoTest, LaterAnswersLogWhenTheyRunAndThePanelShowsTheLatestLines) {
    native->answers.reward = sdk::testing::Answer::ShowFailed;
    VelmoSDKDemo& demo = Open();
    auto& panelObject = world->CreateObject("LogPanel");
    demo.logPanel = engine::Ref<engine::Text>(&panelObject.AddComponent<engine::Text>());
    demo.OnButton_SetGameFocusListener();
    demo.OnButton_ShowRewardAd();
    // Focus changes arrive through the init listener, so the test raises them there after the
    // focus button has registered its callback.
    native->initListener->OnJavaCall("onPause", {});
    native->initListener->OnJavaCall("onResume", {});
    // These lines are written at once, while the three answers above still wait. They also push
    // the log past what the panel shows.
    for (int i = 0; i < 20; ++i) demo.OnButton_LevelStart();
    world->Step();
    const std::string& panel = demo.logPanel->text;
    // Newlines separate the lines and do not end the text, so the line count is the newline count
    // plus one.
    EXPECT_EQ(std::count(panel.begin(), panel.end(), '\n') + 1, static_cast<long>(VelmoSDKDemo::kMaxPanelLines));
    const std::vector<std::string> lines = demo.Lines();
    // The twenty level starts guarantee more than three lines, so stepping back three from the end
    // stays inside the vector. The three answers keep the order in which they were raised.
    const std::vector<std::string> tail(lines.end() - 3, lines.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"reward show failed: the advert is not ready",
                                              "focus: the game pauses", "focus: the game resumes"}));
    EXPECT_NE(panel.find("focus: the game resumes"), std::string::npos);
}

TEST_F(DemoTest, OnADesktopTheRewardButtonHearsTheAdvertIsNotReady) {
    // The swap comes before Open, so the start sequence itself already runs on the default
    // interface.
    VLMNativeInterface::SetInstance(std::make_shared<VLMNativeInterfaceDefault>());
    VelmoSDKDemo& demo = Open();
    demo.OnButton_IsReadyRV();
    demo.OnButton_ShowRewardAd();
    // The refusal of the advert is delivered at the drain; without this step its line would be
    // absent.
    world->Step();
    const std::vector<std::string> lines = demo.Lines();
    const std::vector<std::string> tail(lines.end() - 4, lines.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"IsReadyRewardAd", "rewarded advert ready: false",
                                              "ShowRewardAd(RV_GetDoubleCoin)",
                                              "reward show failed: the advert is not ready"}));
}

// Checks the wiring of the scene rather than exact output: each button found in it must cause a
// logged line or a native call when pressed.
TEST_F(DemoTest, EveryButtonOfTheShippedSceneReachesItsHandler) {
    engine::Input::SetScreenSize(1080, 1920);
    ASSERT_TRUE(sdk::OpenDemoScene(*world).empty());
    // Runs the screen's first frame before the first press, so its start calls are not counted for
    // a button.
    world->Step();
    auto* demo = world->FindObjectOfType<VelmoSDKDemo>();
    ASSERT_NE(demo, nullptr);
    const auto buttons = world->FindObjectsOfType<engine::Button>();
    EXPECT_EQ(buttons.size(), 31u);  // one per handler
    for (engine::Button* button : buttons) {
        SCOPED_TRACE(button->gameObject().name());
        native->ClearCalls();
        const size_t before = demo->Lines().size();
        button->Press();
        world->Step();
        // Either sign is enough, because some handlers give just one: the init button logs without
        // a native call, and the native advert button sends a call without logging.
        EXPECT_TRUE(demo->Lines().size() > before || !native->Calls().empty()) << "the press did nothing";
    }
    // The native-ad area of the scene (1040 x 170 units, its top 900 units up a 1920-pixel screen at one pixel
    // per unit), sent without a camera, in screen pixels.
    world->Find("Canvas/Buttons/OnShowNativeAd")->GetComponent<engine::Button>()->Press();
    const auto sent = native->LastOf("ShowNativeAd");
    ASSERT_TRUE(sent);
    // The 40 pixels left over from 1080 - 1040 split into 20 on each side, and the top edge is
    // 1920 - 900 = 1020 pixels down from the top of the screen.
    EXPECT_EQ(sent->args, (std::vector<std::string>{"demo_native", "20", "1020", "1040", "170"}));
}

}  // namespace
