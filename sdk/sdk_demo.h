// VelmoSDKDemo: a developer's test screen for the SDK bridge. A scene
// component whose public handlers are bound to the buttons of the demo scene
// (content/resources/scenes/sdk_demo.json); nothing in the game refers to it.
//
// Each handler writes its own line first, makes one facade call
// (VLMSDKManager) and then logs what comes back; answers that arrive later
// (init, reward, focus, user source, switches, common callback) log when they
// run. Lines go to the engine's log directly, whatever the bridge's log
// switch says, and to the log panel (`logPanel`, the latest kMaxPanelLines).
//
// Start (before the first frame): OnButton_UserSource, OnButton_SetLogEnable,
// InitSDK (its callback logs), SetLogEnable(true), SetRewardClickListener
// (logs), the IsDebugMode answer, SetFunctionSwitchListener for
// Function_wangz and Function_bing (logs the switch and its state), and every
// entry of GetIAPProductList.
//
// Threads: handlers run on the main thread. The user-source, switch and
// common callbacks run on a Java thread; they only append to the locked line
// store, and the panel text is rewritten on the main thread in Update. The
// store outlives the component, so a late answer never reaches a destroyed
// screen.
#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

class VelmoSDKDemo : public engine::Behaviour {
public:
    static constexpr size_t kMaxPanelLines = 18;  // lines shown on the panel, newest last
    static constexpr const char* kLinePrefix = "SDK demo: ";
    // Fixed texts of the handlers.
    static constexpr const char* kEventName = "demo_event";
    static constexpr const char* kEventKey = "demo_key";
    static constexpr const char* kEventValue = "demo_value";
    static constexpr const char* kEventKey2 = "demo_key2";
    static constexpr const char* kEventValue2 = "demo_value2";
    static constexpr const char* kEventMapText = "demo_pair";  // the map's one key and value
    static constexpr const char* kBackLevelText = "4";
    static constexpr const char* kNativePlacement = "demo_native";

    engine::Ref<engine::Image> nativeImage;  // set in the scene: its screen rectangle is the native-ad area
    engine::Ref<engine::Text> logPanel;      // set in the scene; may be none (lines then go to the log only)

    VelmoSDKDemo();
    VelmoSDKDemo(const VelmoSDKDemo& o);  // a copy gets its own line store

    // Every line written so far (oldest first), from any thread.
    std::vector<std::string> Lines() const;

    // ---- button handlers ----
    void OnButton_Init();
    void OnButton_SetLogEnable();
    void OnButton_OpenMoreGame();
    void OnButton_OpenUserTermBtn();
    void OnButton_OpenLocalPush();
    void OnButton_LevelStart();
    void OnButton_LevelSucc();
    void OnButton_LevelFailed();
    void OnButton_LevelRetry();
    void OnButton_LevelBack();
    void OnButton_ShowRewardAd();
    void OnButton_ShowInterstitialAd();  // lists the product list; shows no advert
    void OnButton_IsReadyIV();
    void OnButton_IsReadyRV();
    void OnButton_ShowBanner();
    void OnButton_HideBanner();
    void OnShowNativeAd();  // writes no line of its own
    void OnButton_showPictureCross();
    void OnButton_removePictureCross();
    void OnButton_showMoreGameIcon();
    void OnButton_removeMoreGameIcon();
    void OnButton_LogEventClick();
    void OnButton_GetConfigStr();
    void OnButton_GetConfigInt();
    void OnButton_GetConfigBool();
    void OnButton_GetChannel();
    void OnButton_UserSource();
    void OnButton_CommonCallback();
    void OnButton_SetGameFocusListener();
    void OnButton_OpenPrivacyUrl();
    void OnButton_ReviewBtn();

    static void Describe(engine::TypeBuilder<VelmoSDKDemo>& t);

protected:
    void Start() override;   // the start sequence above
    void Update() override;  // the panel shows the latest lines

private:
    // Lines written from any thread; shared with the callbacks handed to the facade.
    struct LineStore {
        mutable std::mutex mutex;
        std::vector<std::string> all;
        size_t version = 0;
        void Write(const std::string& line);
    };

    void InitSDK();
    void Log(const std::string& line) { lines_->Write(line); }
    void LogProducts();

    std::shared_ptr<LineStore> lines_;
    size_t shownVersion_ = 0;
};

namespace engine {
class World;
}

namespace sdk {
// The demo scene, a resource: a column of labelled buttons bound to the
// handlers, the native-ad area and the log panel.
inline constexpr const char* kDemoScene = "scenes/sdk_demo.json";
// Registers the UI and SDK types, makes the main-thread queue (main thread,
// before anything can report) and loads the demo scene as scene 0 of
// `world`. Returns the content errors (none for the shipped scene).
std::vector<std::string> OpenDemoScene(engine::World& world);
}  // namespace sdk
