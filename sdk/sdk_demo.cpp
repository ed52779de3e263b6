/*
 * Runs a demo screen for the SDK: handlers registered by name pass requests to VLMSDKManager and
 * write what they ask and what comes back as text lines. Answers that come later arrive in
 * callbacks, some on Java threads, and go into the same LineStore, which its mutex guards. Update,
 * and no callback, copies the newest lines into the panel. OpenDemoScene registers the types,
 * starts Loom and loads the scene; the component's Start then makes the first SDK calls.
 */
#include "sdk/sdk_demo.h"

#include "engine/assets/resources.h"
#include "engine/core/content.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/ui.h"
#include "engine/ui/rect_transform.h"
#include "sdk/encoding.h"
#include "sdk/loom.h"
#include "sdk/register.h"
#include "sdk/sdk_manager.h"

namespace {
// Precondition of the handlers that use it: Instance() yields a manager.
VLMSDKManager& Sdk() { return *VLMSDKManager::Instance(); }
std::string YesNo(bool b) { return b ? "true" : "false"; }
}  // namespace

void VelmoSDKDemo::LineStore::Write(const std::string& line) {
    // Straight to the engine's log: the demo is read whatever the bridge's switch says.
    engine::Log(engine::LogLevel::Info, kLinePrefix + line);
    // Taken only after the engine's log call, so other writers and Update do not wait for logging.
    std::lock_guard lock(mutex);
    all.push_back(line);
    ++version;
}

// The store is held by shared_ptr because registered callbacks share it and may be called after
// the component is gone.
VelmoSDKDemo::VelmoSDKDemo() : lines_(std::make_shared<LineStore>()) { hooks = kUpdate; }

// A copy starts with an empty store of its own. Callbacks the original has registered go on
// writing to the original's store, so the two panels never mix their lines.
VelmoSDKDemo::VelmoSDKDemo(const VelmoSDKDemo& o)
    : engine::Behaviour(o), nativeImage(o.nativeImage), logPanel(o.logPanel), lines_(std::make_shared<LineStore>()) {
    hooks = kUpdate;
}

std::vector<std::string> VelmoSDKDemo::Lines() const {
    // The list is copied under the lock, so the caller can walk the result while other threads
    // append.
    std::lock_guard lock(lines_->mutex);
    return lines_->all;
}

void VelmoSDKDemo::Start() { InitSDK(); }

void VelmoSDKDemo::Update() {
    engine::Text* panel = logPanel.get();
    // Returns before shownVersion_ changes, so lines written while there is no panel appear once
    // one is set.
    if (!panel) return;
    std::string text;
    {
        std::lock_guard lock(lines_->mutex);
        // Each write raises the version, so an equal number means nothing new and the text is not
        // rebuilt.
        if (lines_->version == shownVersion_) return;
        // Stored under the same lock as the lines are read. A line added afterwards has a higher
        // version and is drawn by the next Update.
        shownVersion_ = lines_->version;
        const auto& all = lines_->all;
        // The size is compared first because the subtraction is unsigned and would wrap for a
        // short list. If the limit were 10, 25 lines would give first = 15 and 4 lines would give
        // 0.
        const size_t first = all.size() > kMaxPanelLines ? all.size() - kMaxPanelLines : 0;
        for (size_t i = first; i < all.size(); ++i) {
            if (!text.empty()) text += "\n";
            text += all[i];
        }
    }
    // Done after the lock is released; text is a local by now, so writers are not held up by the
    // panel.
    panel->text = std::move(text);
}

void VelmoSDKDemo::InitSDK() {
    // The user-source listener is registered before the SDK is started, so a report that comes
    // right after the start finds its slot filled.
    OnButton_UserSource();
    // This handler only writes a line; the switch itself is the SetLogEnable(true) call further
    // down.
    OnButton_SetLogEnable();
    // The lambdas capture this shared_ptr and not the component, so a report that comes after the
    // component's destruction still writes to a live store.
    auto lines = lines_;
    Log("InitSDK");
    Sdk().InitSDK([lines] { lines->Write("init callback: the SDK has started"); });
    Sdk().SetLogEnable(true);
    Sdk().SetRewardClickListener([lines] { lines->Write("reward click: the advert was clicked"); });
    Log("IsDebugMode: " + YesNo(Sdk().IsDebugMode()));
    // The listener is called on a Java thread, so it only appends to the store and leaves the
    // panel to Update.
    Sdk().SetFunctionSwitchListener({FunctionType::Function_wangz, FunctionType::Function_bing},
                                    [lines](FunctionType key, bool on) {
                                        lines->Write("function switch " + ToString(key) + ": " + YesNo(on));
                                    });
    LogProducts();
}

void VelmoSDKDemo::LogProducts() {
    // Held in a named local, so the count and the entries come from one answer. An empty list
    // gives only the "0 entries" line.
    const StringDictionary products = Sdk().GetIAPProductList();
    Log("product list: " + std::to_string(products.size()) + " entries");
    for (const auto& [key, value] : products) Log("product " + key + " = " + value);
}

// ---- handlers without a facade call ----

void VelmoSDKDemo::OnButton_Init() { Log("Init: the SDK starts once, with the screen"); }
void VelmoSDKDemo::OnButton_SetLogEnable() { Log("SetLogEnable: the bridge's log is switched on at start"); }
void VelmoSDKDemo::OnButton_OpenMoreGame() { Log("OpenMoreGame: not wired on this screen"); }
void VelmoSDKDemo::OnButton_OpenUserTermBtn() { Log("OpenUserTerm: not wired on this screen"); }
void VelmoSDKDemo::OnButton_OpenLocalPush() { Log("OpenLocalPush: not wired on this screen"); }

// ---- levels ----

void VelmoSDKDemo::OnButton_LevelStart() {
    Log("LevelStart(1)");
    Sdk().LevelStart(1);
}
void VelmoSDKDemo::OnButton_LevelSucc() {
    Log("LevelEnd(1, StageSucc)");
    Sdk().LevelEnd(1, StageResult::StageSucc);
}
void VelmoSDKDemo::OnButton_LevelFailed() {
    Log("LevelEnd(2, StageFail)");
    Sdk().LevelEnd(2, StageResult::StageFail);
}
void VelmoSDKDemo::OnButton_LevelRetry() {
    Log("LevelEnd(3, StageRetry)");
    Sdk().LevelEnd(3, StageResult::StageRetry);
}
void VelmoSDKDemo::OnButton_LevelBack() {
    Log(std::string("LevelEnd(") + kBackLevelText + ", StageBack)");
    // Here the level is passed as text and not as a number; the explicit std::string selects that
    // overload of LevelEnd.
    Sdk().LevelEnd(std::string(kBackLevelText), StageResult::StageBack);
}

// ---- adverts ----

void VelmoSDKDemo::OnButton_ShowRewardAd() {
    Log("ShowRewardAd(RV_GetDoubleCoin)");
    // At most one of the two lambdas runs for a request, because the first outcome empties both
    // slots. The failure text is fixed; the native code and message appear only in the bridge's
    // log.
    auto lines = lines_;
    Sdk().ShowRewardAd(
        VLMRVPositionName::RV_GetDoubleCoin,
        [lines](bool rewarded) { lines->Write("reward callback: " + YesNo(rewarded)); },
        [lines] { lines->Write("reward show failed: the advert is not ready"); }, true);
}

void VelmoSDKDemo::OnButton_ShowInterstitialAd() {
    Log("ShowInterstitialAd: lists the product list");
    LogProducts();
}

void VelmoSDKDemo::OnButton_IsReadyIV() {
    // The request is logged before the call and the answer after it, so a call that does not
    // return still leaves its name as the last line.
    Log("IsReadyInterstitialAd");
    Log("interstitial ready: " + YesNo(Sdk().IsReadyInterstitialAd()));
}

void VelmoSDKDemo::OnButton_IsReadyRV() {
    Log("IsReadyRewardAd");
    Log("rewarded advert ready: " + YesNo(Sdk().IsReadyRewardAd()));
}

void VelmoSDKDemo::OnButton_ShowBanner() {
    Log("ShowBanner(BannerCenterBottomAlign)");
    Sdk().ShowBanner(VLMBannerAlign::BannerCenterBottomAlign);
}

void VelmoSDKDemo::OnButton_HideBanner() {
    Log("HideBanner");
    Sdk().HideBanner();
}

void VelmoSDKDemo::OnShowNativeAd() {
    // The image lies on a screen-space overlay: no camera.
    VLMRect area;
    // Without an image, or on an object without a RectTransform, area keeps its default value and
    // the native advert is requested with that.
    if (engine::Image* image = nativeImage.get())
        if (auto* rect = image->gameObject().GetComponent<engine::RectTransform>()) area = sdk::RectOf(*rect);
    Sdk().ShowNative(area, VLMCamera{}, kNativePlacement);
}

void VelmoSDKDemo::OnButton_showPictureCross() {
    Log("showPictureCross");
    Log("picture cross shown: " + YesNo(Sdk().showPictureCross()));
}
void VelmoSDKDemo::OnButton_removePictureCross() {
    Log("removePictureCross");
    Sdk().removePictureCross();
}
void VelmoSDKDemo::OnButton_showMoreGameIcon() {
    Log("showMoreGameIcon");
    Log("more-games icon shown: " + YesNo(Sdk().showMoreGameIcon()));
}
void VelmoSDKDemo::OnButton_removeMoreGameIcon() {
    Log("removeMoreGameIcon");
    Sdk().removeMoreGameIcon();
}

// ---- events and configuration ----

void VelmoSDKDemo::OnButton_LogEventClick() {
    Log("LogEvent: four forms");
    // The calls go from the bare name through one and two key-value pairs to a dictionary, so one
    // press exercises each overload.
    Sdk().LogEvent(kEventName);
    Sdk().LogEvent(kEventName, kEventKey, kEventValue);
    Sdk().LogEvent(kEventName, kEventKey, kEventValue, kEventKey2, kEventValue2);
    Sdk().LogEvent(kEventName, StringDictionary{{kEventMapText, kEventMapText}});
}

void VelmoSDKDemo::OnButton_GetConfigStr() {
    Log("GetConfigStr(LevelList)");
    Log("LevelList = " + Sdk().GetConfigStr(VLMParamKey::LevelList));
}
void VelmoSDKDemo::OnButton_GetConfigInt() {
    Log("GetConfigInt(RemoveAdsShowCount)");
    Log("RemoveAdsShowCount = " + std::to_string(Sdk().GetConfigInt(VLMParamKey::RemoveAdsShowCount)));
}
void VelmoSDKDemo::OnButton_GetConfigBool() {
    Log("GetConfigBool(HasBlock)");
    Log("HasBlock = " + YesNo(Sdk().GetConfigBool(VLMParamKey::HasBlock)));
}
void VelmoSDKDemo::OnButton_GetChannel() {
    Log("GetChannel");
    Log("channel: " + ToString(Sdk().GetChannel()));
}

// ---- listeners ----

void VelmoSDKDemo::OnButton_UserSource() {
    Log("SetUserSourceListener");
    // The slot is emptied by its first report, so pressing the button again arms it for another
    // one. InitSDK has already armed it once at start.
    auto lines = lines_;
    Sdk().SetUserSourceListener([lines](bool organic, const std::string& source) {
        // Each Write locks on its own, so a line from another thread can land between these two.
        lines->Write("user source: organic " + YesNo(organic) + ", source " + source);
        lines->Write(organic ? "an organic user" : "a user brought by a campaign");
    });
}

void VelmoSDKDemo::OnButton_CommonCallback() {
    Log("SetVLMCommonCallback");
    // This is a one-shot registration too: after one report the button must be pressed again to
    // see the next.
    auto lines = lines_;
    Sdk().SetVLMCommonCallback([lines](CommonCallbackCode code, const std::string& message) {
        lines->Write("common callback " + ToString(code) + ": " + message);
    });
}

void VelmoSDKDemo::OnButton_SetGameFocusListener() {
    Log("SetGameFocusListener");
    // The focus slot is kept, so one press covers all later pauses and resumes. A second press
    // replaces the listener and does not double the lines.
    auto lines = lines_;
    Sdk().SetGameFocusListener([lines](bool focus) {
        lines->Write(focus ? "focus: the game resumes" : "focus: the game pauses");
    });
}

void VelmoSDKDemo::OnButton_OpenPrivacyUrl() {
    Log("OpenPolicyPop");
    Sdk().OpenPolicyPop();
}

void VelmoSDKDemo::OnButton_ReviewBtn() {
    Log("Review");
    Sdk().Review();
}

void VelmoSDKDemo::Describe(engine::TypeBuilder<VelmoSDKDemo>& t) {
    t.Field("nativeImage", &VelmoSDKDemo::nativeImage).Field("logPanel", &VelmoSDKDemo::logPanel);
// The # operator turns the method's own name into the registered string, so the two cannot drift
// apart. Renaming a handler therefore changes its registered name, and data that refers to it by
// name must follow.
#define HC_DEMO_METHOD(name) t.Method(#name, &VelmoSDKDemo::name)
    HC_DEMO_METHOD(OnButton_Init);
    HC_DEMO_METHOD(OnButton_SetLogEnable);
    HC_DEMO_METHOD(OnButton_OpenMoreGame);
    HC_DEMO_METHOD(OnButton_OpenUserTermBtn);
    HC_DEMO_METHOD(OnButton_OpenLocalPush);
    HC_DEMO_METHOD(OnButton_LevelStart);
    HC_DEMO_METHOD(OnButton_LevelSucc);
    HC_DEMO_METHOD(OnButton_LevelFailed);
    HC_DEMO_METHOD(OnButton_LevelRetry);
    HC_DEMO_METHOD(OnButton_LevelBack);
    HC_DEMO_METHOD(OnButton_ShowRewardAd);
    HC_DEMO_METHOD(OnButton_ShowInterstitialAd);
    HC_DEMO_METHOD(OnButton_IsReadyIV);
    HC_DEMO_METHOD(OnButton_IsReadyRV);
    HC_DEMO_METHOD(OnButton_ShowBanner);
    HC_DEMO_METHOD(OnButton_HideBanner);
    HC_DEMO_METHOD(OnShowNativeAd);
    HC_DEMO_METHOD(OnButton_showPictureCross);
    HC_DEMO_METHOD(OnButton_removePictureCross);
    HC_DEMO_METHOD(OnButton_showMoreGameIcon);
    HC_DEMO_METHOD(OnButton_removeMoreGameIcon);
    HC_DEMO_METHOD(OnButton_LogEventClick);
    HC_DEMO_METHOD(OnButton_GetConfigStr);
    HC_DEMO_METHOD(OnButton_GetConfigInt);
    HC_DEMO_METHOD(OnButton_GetConfigBool);
    HC_DEMO_METHOD(OnButton_GetChannel);
    HC_DEMO_METHOD(OnButton_UserSource);
    HC_DEMO_METHOD(OnButton_CommonCallback);
    HC_DEMO_METHOD(OnButton_SetGameFocusListener);
    HC_DEMO_METHOD(OnButton_OpenPrivacyUrl);
    HC_DEMO_METHOD(OnButton_ReviewBtn);
#undef HC_DEMO_METHOD
}

namespace sdk {

// Types are registered before the scene is built, since building it needs them. The errors are
// read straight after LoadSceneNow, which relies on the loader having run by then.
std::vector<std::string> OpenDemoScene(engine::World& world) {
    engine::RegisterUiTypes();
    RegisterTypes();
    // Shared with the loader, which stays registered in the world after this function returns. The
    // caller gets a copy, so errors from a later load of scene 0 are not in its list.
    auto errors = std::make_shared<std::vector<std::string>>();
    world.RegisterScene(0, [errors](engine::World& w) {
        std::string error;
        auto text = engine::Resources::LoadText(kDemoScene, &error);
        if (!text) {
            errors->push_back(std::string(kDemoScene) + ": " + error);
            return;
        }
        // The last argument turns exceptions off: malformed text gives a discarded value, which
        // the next test turns into an error entry.
        engine::Json scene = engine::Json::parse(*text, nullptr, false);
        if (scene.is_discarded()) {
            errors->push_back(std::string(kDemoScene) + " is not valid JSON");
            return;
        }
        // The screen draws plain colours: it needs no assets.
        auto noAssets = [](const std::string&, std::type_index) { return std::shared_ptr<void>(); };
        // Errors from building are collected one by one and added to the list, unlike the two
        // failures above, which end the load at once.
        for (auto& e : engine::BuildScene(w, scene, noAssets, kDemoScene)) errors->push_back(std::move(e));
    });
    // Comes before the load because starting the demo calls the SDK, whose reports may queue
    // main-thread work; with no live dispatcher that work would be dropped.
    Loom::Initialize();
    world.LoadSceneNow(0);
    for (const auto& e : *errors) engine::LogError("SDK demo scene: ", e);
    return *errors;
}

}  // namespace sdk
