/*
 * Turns the facade's typed calls into calls on VLMNativeInterface and supplies what the native
 * side needs with them: enum names as text, configuration defaults and callback proxies. Callbacks
 * for adverts and listeners are first put into the static slots of VLMSDKCallback, and only then
 * is the native call made. When an advert is refused, the answer is queued through Loom, so that
 * queue has to exist by then. Configuration lookups resolve a local default first and let the
 * native side give the final value.
 */
#include "sdk/sdk_native.h"

#include <cctype>
#include <charconv>
#include <memory>

#include "engine/device/device.h"
#include "sdk/debugger.h"
#include "sdk/loom.h"
#include "sdk/proxies.h"
#include "sdk/sdk_manager.h"

namespace {
// Fetched anew for each operation instead of being kept in the dispatcher; the returned shared_ptr
// keeps the object alive until the calling statement ends.
std::shared_ptr<VLMNativeInterface> Native() { return VLMNativeInterface::Instance(); }
}  // namespace

std::string ConfigValueText(const VLMConfigValue& v) {
    // An int turns into decimal text, 4 into "4". A further alternative in VLMConfigValue would
    // need its own branch, because std::get throws std::bad_variant_access when the value is not a
    // string.
    if (auto* i = std::get_if<int>(&v)) return std::to_string(*i);
    return std::get<std::string>(v);
}

// Accepts a whole decimal int with blanks around it and nothing else: " +12 " gives 12, while
// "1,2,3,4,5" stops at the first comma and gives no value.
std::optional<int> VLMSDKNative::ParseInt(const std::string& text) {
    size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    // std::from_chars takes a minus sign but no plus, so a leading plus has to be skipped by hand.
    if (b < e && text[b] == '+') ++b;
    // Catches empty text, blanks alone and a lone "+".
    if (b == e) return std::nullopt;
    int v = 0;
    auto [end, ec] = std::from_chars(text.data() + b, text.data() + e, v);
    // Both tests are needed: ec reports text without digits and values outside int, such as
    // "99999999999", while the end check rejects leftovers as in "12abc", where parsing itself
    // succeeds.
    if (ec != std::errc() || end != text.data() + e) return std::nullopt;
    return v;
}

AppChannel VLMSDKNative::ParseChannel(const std::optional<std::string>& text) {
    if (!text) return AppChannel::None;
    // The marker is compared before the enum names, so it wins over any lookup by name; text
    // matching neither falls back to None.
    if (*text == kRootChannelMarker) return AppChannel::AndroidRoot;
    return FromString<AppChannel>(*text).value_or(AppChannel::None);
}

void VLMSDKNative::InitSDK(Action _initCallback) {
    // Idempotent, so a start that failed further down can simply be retried.
    for (const auto& [key, value] : VLMParams::defaultValues()) configDefaults_.insert_or_assign(key, value);
    // The defaults are in place before this call, so a lookup made once the native side reports
    // already finds them. An exception passes through to VLMSDKManager::InitSDK, which logs it and
    // stays not started.
    Native()->Init(std::move(_initCallback));
}

void VLMSDKNative::SetGameFocusListener(ActionBool a) { Native()->SetGameFocusListener(std::move(a)); }
void VLMSDKNative::SetRewardClickListener(Action a) { Native()->SetRewardClickListener(std::move(a)); }

AppChannel VLMSDKNative::GetChannel() {
    auto native = Native();
    std::optional<std::string> raw = native->GetChannel();
    // The text may be absent, so the log line needs a stand-by word; adding an empty optional to a
    // string would not compile.
    VLMDebugger::LogAlways("channel: " + raw.value_or("(null)"));
    return ParseChannel(native->GetChannel());
}

void VLMSDKNative::PurchasedRemoveAds() { Native()->PurchasedRemoveAds(); }
void VLMSDKNative::RemoveNativeAd() { Native()->RemoveNativeAd(); }
bool VLMSDKNative::IsReadyNativeAd() { return Native()->IsReadyNativeAd(); }
void VLMSDKNative::ShowNativeAd(const VLMRect& pRect, const VLMCamera& pCam, const std::string& pAdPos) {
    Native()->ShowNativeAd(pRect, pCam, pAdPos);
}
void VLMSDKNative::ShowBanner(VLMBannerAlign align) { Native()->showBannerAd(align); }
void VLMSDKNative::HideBanner() { Native()->hideBannerAd(); }

void VLMSDKNative::ShowInterstitialAd(VLMIVAdPositionName _adPos, Action _callback, IVADType _IvType) {
    // Stored before the native call, so that a close report arriving while that call still runs
    // finds its callback. The slot is static and shared by all interstitial requests.
    VLMSDKCallback::interstitialCloseAction.Set(std::move(_callback));
    if (!Native()->showInterstitialAd(ToString(_adPos), _IvType)) {
        VLMDebugger::LogWarning("interstitial " + ToString(_adPos) + " could not be shown");
        // A refused advert is answered from here. Queuing it means the game's callback runs after
        // this method has returned, unlike the facade's answer for a suppressed advert. The lambda
        // captures nothing and so does not depend on this object's lifetime.
        Loom::QueueOnMainThread([] { sdk::RunInterstitialClose(); });
    }
}

void VLMSDKNative::ShowRewardAd(VLMRVPositionName _adPos, ActionBool _rewardCallback, Action _showFailedCallback) {
    // Both callbacks go in with one call before the show request, so a report never meets the new
    // reward callback paired with the old failure callback.
    VLMSDKCallback::SetRewardCallbacks(std::move(_rewardCallback), std::move(_showFailedCallback));
    if (!Native()->showRewardAd(ToString(_adPos), -1)) {
        VLMDebugger::LogWarning("rewarded advert " + ToString(_adPos) + " could not be shown");
        // Takes the failure route, queued for the main thread like the interstitial answer above.
        Loom::QueueOnMainThread([] { sdk::RunRewardShowFailed(); });
    }
}

void VLMSDKNative::SetShowSDKToast(bool b) { Native()->SetShowSDKToast(b); }
bool VLMSDKNative::IsReadyRewardAd() { return Native()->isRewardAdReady(); }
bool VLMSDKNative::IsReadyInterstitialAd() { return Native()->isInterstitialAdReady(); }

void VLMSDKNative::LogEvent(const std::string& name) {
    // Written before the native call, so the attempt is in the log even if the call fails.
    VLMDebugger::LogDebug("event: " + name);
    Native()->onEvent(name);
}
void VLMSDKNative::LogEvent(const std::string& name, const std::string& key, const std::string& value) {
    VLMDebugger::LogDebug("event: " + name + " " + key + "=" + value);
    Native()->onEvent(name, key, value);
}
void VLMSDKNative::LogEvent(const std::string& name, const std::string& key1, const std::string& value1,
                            const std::string& key2, const std::string& value2) {
    VLMDebugger::LogDebug("event: " + name + " " + key1 + "=" + value1 + " " + key2 + "=" + value2);
    Native()->onEvent(name, key1, value1, key2, value2);
}
void VLMSDKNative::LogEvent(const std::string& name, const StringDictionary& dic) {
    // Logs the number of entries only, not the keys and values.
    VLMDebugger::LogDebug("event: " + name + " with " + std::to_string(dic.size()) + " entries");
    Native()->onEvent(name, dic);
}

void VLMSDKNative::LevelStart(int level) {
    VLMDebugger::LogDebug("level start: " + std::to_string(level));
    Native()->LevelStart(std::to_string(level));
}
void VLMSDKNative::LevelStart(const std::string& level) {
    VLMDebugger::LogDebug("level start: " + level);
    Native()->LevelStart(level);
}
bool VLMSDKNative::LevelEnd(int level, StageResult result) {
    VLMDebugger::LogDebug("level end: " + std::to_string(level) + " " + ToString(result));
    Native()->LevelEnd(std::to_string(level), result);
    // A fixed answer that tells nothing about the native call; the facade ignores it as well.
    return true;
}
bool VLMSDKNative::LevelEnd(const std::string& level, StageResult result) {
    VLMDebugger::LogDebug("level end: " + level + " " + ToString(result));
    Native()->LevelEnd(level, result);
    return true;
}

void VLMSDKNative::LogRewardAdBtnShow(const std::string& pos) {
    VLMDebugger::LogDebug("reward button shown: " + pos);
    // An ordinary event with one key, sent straight to onEvent, so the log gets the line above but
    // no "event:" line.
    Native()->onEvent(kRewardButtonEvent, kRewardButtonKey, pos);
}

std::string VLMSDKNative::GetConfigDefaultValue(const std::string& key) const {
    // Stays in use for a key without a default, which before the first InitSDK means every key, as
    // the table is filled there.
    std::string text = kVLMFallbackText;
    if (auto it = configDefaults_.find(key); it != configDefaults_.end()) text = ConfigValueText(it->second);
    VLMDebugger::LogAlways("config default " + key + ": " + text);
    return text;
}

std::string VLMSDKNative::GetConfigStr(const std::string& key) {
    const std::string def = GetConfigDefaultValue(key);
    // The default travels down with the key, and whatever the native side returns is the result.
    std::string answer = Native()->GetConfigString(key, def);
    VLMDebugger::LogDebug("config " + key + ": " + answer);
    return answer;
}

int VLMSDKNative::GetConfigInt(const std::string& key) {
    // RemoveAdsShowCount goes from 4 to "4" and back to 4; a default that is no number becomes 0.
    const int def = ParseInt(GetConfigDefaultValue(key)).value_or(0);
    int answer = Native()->GetConfigInt(key, def);
    VLMDebugger::LogDebug("config " + key + ": " + std::to_string(answer));
    return answer;
}

bool VLMSDKNative::GetConfigBool(const std::string& key) {
    // Any default that parses to a number other than 0 counts as true: 4 is true and 0 is false. A
    // word such as "true" does not parse and gives false.
    const bool def = ParseInt(GetConfigDefaultValue(key)).value_or(0) != 0;
    bool answer = Native()->GetConfigBool(key, def);
    VLMDebugger::LogDebug("config " + key + ": " + (answer ? "True" : "False"));
    return answer;
}

void VLMSDKNative::Review() {
    VLMDebugger::LogDebug("review requested");
    Native()->Review();
}
void VLMSDKNative::OpenPrivacyURL() {
    VLMDebugger::LogDebug("privacy page requested");
    Native()->OpenPrivacyURL();
}
void VLMSDKNative::OpenUserTermURL() {
    VLMDebugger::LogDebug("terms page requested");
    Native()->OpenUserTermURL();
}
void VLMSDKNative::OpenMoreGame() {
    VLMDebugger::LogDebug("more games requested");
    Native()->OpenMoreGame();
}
void VLMSDKNative::OpenUrlByBrowser(const std::string& url) {
    VLMDebugger::LogDebug("opening a link in the browser");
    // Goes through the engine's device layer, not through Native() like the neighbouring page
    // requests.
    engine::Device::OpenURL(url);
}
void VLMSDKNative::OpenPolicyPop() {
    VLMDebugger::LogDebug("policy pop-up requested");
    Native()->OpenPolicyPop();
}
void VLMSDKNative::Toast(const std::string& text) { Native()->toast(text); }
void VLMSDKNative::Shake(int type, float intensity) { Native()->shake(type, intensity); }

void VLMSDKNative::SetUserSourceListener(UserSourceAction a) {
    // The proxy below is built without the action, which therefore has to be in its slot before
    // the proxy is registered and can be called.
    VLMSDKCallback::userSourceCallbackAction.Set(std::move(a));
    Native()->SetUserSourceCallback(std::make_shared<AndroidVLMUserSourceCalllback>());
}
void VLMSDKNative::SetUserSourceListener(UserSourceWithCampaignAction a) {
    // This overload has its own slot and its own proxy type but registers through the same native
    // setter; slot and proxy must be changed as a pair.
    VLMSDKCallback::userSourceCallbackWithCampaignNameAction.Set(std::move(a));
    Native()->SetUserSourceCallback(std::make_shared<AndroidVLMUserSourceCalllbackWithCampaignName>());
}
void VLMSDKNative::SetFunctionSwitchListener(const std::vector<FunctionType>& keys, FunctionSwitchAction a) {
    // There is one slot for all switches, whatever keys are listed.
    VLMSDKCallback::functionSwitchCallback.Set(std::move(a));
    Native()->SetFunctionSwitchCalllback(keys, std::make_shared<AndroidFunctionSwitchCalllback>());
}
void VLMSDKNative::SetVLMCommonCallback(CommonCallbackAction a) {
    VLMSDKCallback::commonCallbackAction.Set(std::move(a));
    Native()->SetSDKCommonCallback(std::make_shared<AndroidVLMCommonCalllback>());
}

void VLMSDKNative::SetLogEnable(bool b) { Native()->SetLogEnable(b); }
void VLMSDKNative::ShareTxt(const std::string& text) { Native()->ShareTxt(text); }
bool VLMSDKNative::showPictureCross() { return Native()->showPictureCross(); }
void VLMSDKNative::removePictureCross() { Native()->removePictureCross(); }
bool VLMSDKNative::showMoreGameIcon() { return Native()->showMoreGameIcon(); }
void VLMSDKNative::removeMoreGameIcon() { Native()->removeMoreGameIcon(); }
void VLMSDKNative::RegistAPNS() { Native()->RegistAPNS(); }
void VLMSDKNative::RegistNotification(const std::string& notiId, const std::string& body, const std::string& fireDate,
                                      int badge, const std::string& title, const std::string& subTitle) {
    Native()->RegistNotification(notiId, body, fireDate, badge, title, subTitle);
}
void VLMSDKNative::RemoveAllNotifications() { Native()->RemoveAllNotifications(); }
void VLMSDKNative::RemoveNotification(const std::string& notiId) { Native()->RemoveNotification(notiId); }
bool VLMSDKNative::IsDebugMode() { return Native()->IsDebugMode(); }
void VLMSDKNative::SetSegment(SegmentType type) { Native()->SetSegment(type); }
StringDictionary VLMSDKNative::GetIAPProductList() { return Native()->GetIAPProductList(); }

// This and LogTrackingEvent are not part of IVLMSDK, so they cannot be called through the pointer
// the facade holds, only on a VLMSDKNative.
void VLMSDKNative::SetEngineSDKVersion(const std::string& sdkVersion) { Native()->SetEngineSDKVersion(sdkVersion); }
void VLMSDKNative::LogTrackingEvent(TrackingEventType type) {
    VLMDebugger::LogDebug("tracking event: " + ToString(type));
    Native()->LogTrackingEvent(type);
}
