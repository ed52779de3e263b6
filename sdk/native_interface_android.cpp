#include "sdk/native_interface_android.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "sdk/analytics.h"
#include "sdk/debugger.h"
#include "sdk/encoding.h"
#include "sdk/proxies.h"

using engine::java::CallResult;
using engine::java::ReturnKind;
using engine::java::Value;
namespace names = sdk::java_names;

namespace {
Value Int(int v) { return Value(static_cast<int32_t>(v)); }
}  // namespace

VLMNativeInterfaceAndroid::VLMNativeInterfaceAndroid(engine::java::Bridge* bridge, const std::string& entryClass)
    : bridge_(bridge ? bridge : engine::java::CurrentBridge()) {
    if (!bridge_) throw std::runtime_error("no Java bridge is installed");
    std::string error;
    // The bridge opens the class, calls the getter and releases the class in one step.
    javaSdkObject = bridge_->CallStaticObject(entryClass, names::kGetter, {}, &error);
    if (!javaSdkObject) throw std::runtime_error(entryClass + "." + names::kGetter + " failed: " + error);
}

VLMNativeInterfaceAndroid::~VLMNativeInterfaceAndroid() = default;

// ---- call routines ----

std::optional<CallResult> VLMNativeInterfaceAndroid::SDKCall(const char* method, const Values& args, ReturnKind ret) {
    CallResult r = bridge_->Call(javaSdkObject.get(), method, args, ret);
    if (!r.ok) {
        VLMDebugger::LogError(std::string("Java call ") + method + " failed: " + r.error);
        return std::nullopt;
    }
    return r;
}

bool VLMNativeInterfaceAndroid::SDKCall(const char* method, const Values& args) {
    return SDKCall(method, args, ReturnKind::Void).has_value();
}

bool VLMNativeInterfaceAndroid::SDKCallBool(const char* method, const Values& args) {
    auto r = SDKCall(method, args, ReturnKind::Boolean);
    return r && r->boolean;
}

bool VLMNativeInterfaceAndroid::RegisterListener(const char* method, std::shared_ptr<VLMJavaProxy> proxy) {
    return RegisterListener(method, {}, std::move(proxy));
}

bool VLMNativeInterfaceAndroid::RegisterListener(const char* method, Values args, std::shared_ptr<VLMJavaProxy> proxy) {
    if (!proxy) {
        VLMDebugger::LogError(std::string("Java call ") + method + " not made: no listener given");
        return false;
    }
    std::shared_ptr<engine::java::Listener> listener = bridge_->NewListener(proxy->InterfaceName(), proxy);
    if (!listener) {
        VLMDebugger::LogError(std::string("Java call ") + method + " not made: no Java listener for " +
                              proxy->InterfaceName());
        return false;
    }
    args.emplace_back(listener);
    if (!SDKCall(method, args)) return false;
    Kept old;  // the replaced listener is released outside the lock
    std::lock_guard lock(keptMutex_);
    Kept& slot = kept_[std::string(method) + "|" + proxy->InterfaceName()];
    old = std::exchange(slot, Kept{std::move(proxy), std::move(listener)});
    return true;
}

// ---- operations, in slot order ----

void VLMNativeInterfaceAndroid::OpenUserTermURL() { SDKCall("OpenUserTermURL", {}); }
void VLMNativeInterfaceAndroid::RemoveNativeAd() { SDKCall("RemoveNativeAd", {}); }
void VLMNativeInterfaceAndroid::SetLogEnable(bool _enable) { SDKCall("SetLogEnable", {_enable}); }

void VLMNativeInterfaceAndroid::Init(Action _initCallback) {
    VLMDebugger::LogDebug("Android SDK init: reporting the bridge version");
    VLMNativeInterface::Init(std::move(_initCallback));
    VLMDebugger::LogDebug("Android SDK init: banner listener");
    SetBannerAdCallback(std::make_shared<AndroidBannerADVLMAdCallback>());
    VLMDebugger::LogDebug("Android SDK init: interstitial listener");
    setInterstitalAdCallback(std::make_shared<AndroidInterADVLMAdCallback>());
    VLMDebugger::LogDebug("Android SDK init: rewarded-advert listener");
    SetRewardAdCallback(std::make_shared<AndroidRewardADVLMAdCallback>());
    VLMDebugger::LogDebug("Android SDK init: common listener");
    SetSDKCommonCallback(std::make_shared<AndroidVLMCommonCalllback>());
    VLMDebugger::LogDebug("Android SDK init: starting the SDK");
    RegisterListener(names::kInitMethod, std::make_shared<AndroidProxyCallback>());
    VLMDebugger::LogDebug("Android SDK init: requested, the SDK answers later");
}

void VLMNativeInterfaceAndroid::SetBannerAdCallback(std::shared_ptr<AndroidBannerADVLMAdCallback> _bannerCallback) {
    RegisterListener("SetBannerAdCallback", std::move(_bannerCallback));
}
bool VLMNativeInterfaceAndroid::isBannerAdReady() { return SDKCallBool("isBannerAdReady", {}); }

void VLMNativeInterfaceAndroid::SetFunctionSwitchCalllback(
    const std::vector<FunctionType>& _functionKeys,
    std::shared_ptr<AndroidFunctionSwitchCalllback> _functionSwitchCalllback) {
    RegisterListener("SetFunctionSwitchCalllback", {sdk::FunctionSwitchNames(_functionKeys)}, std::move(_functionSwitchCalllback));
}

void VLMNativeInterfaceAndroid::Review() { SDKCall("Review", {}); }
void VLMNativeInterfaceAndroid::showBannerAd(VLMBannerAlign _pos) {
    SDKCall("showBannerAd", {Value(sdk::BannerPosition(_pos))});
}

std::string VLMNativeInterfaceAndroid::GetConfigString(const std::string& _key, const std::string& _default) {
    VLMDebugger::LogDebug("config " + _key + ", default " + _default);
    auto r = SDKCall("GetConfigString", {_key, _default}, ReturnKind::String);
    // A null answer means the SDK has no value: the caller's default stands.
    if (!r || r->isNull) return _default;
    return r->text;
}

bool VLMNativeInterfaceAndroid::showInterstitialAd(const std::string& _adPos, IVADType _IvType) {
    return SDKCall("showInterstitialAd", {_adPos, Int(static_cast<int>(_IvType))});
}

void VLMNativeInterfaceAndroid::RegistNotification(const std::string& notiId, const std::string& body,
                                                   const std::string& fireDate, int badge, const std::string& title,
                                                   const std::string& subTitle) {
    SDKCall("RegistNotification", {notiId, body, fireDate, Int(badge), title, subTitle});
}

bool VLMNativeInterfaceAndroid::GetConfigBool(const std::string& _key, bool _default) {
    VLMDebugger::LogDebug("config " + _key + ", default " + (_default ? "True" : "False"));
    auto r = SDKCall("GetConfigBool", {_key, _default}, ReturnKind::Boolean);
    return r ? r->boolean : _default;
}

void VLMNativeInterfaceAndroid::loadVideoAD() { SDKCall("loadVideoAD", {}); }
void VLMNativeInterfaceAndroid::showVideoAd(const std::string& _adPos, int _itemCount) {
    SDKCall("showVideoAd", {_adPos, Int(_itemCount)});
}
void VLMNativeInterfaceAndroid::PurchasedRemoveAds() { SDKCall("PurchasedRemoveAds", {}); }

std::optional<std::string> VLMNativeInterfaceAndroid::GetChannel() {
    auto r = SDKCall("GetChannel", {}, ReturnKind::String);
    if (!r || r->isNull) return std::nullopt;
    return r->text;
}

void VLMNativeInterfaceAndroid::openWebUrl(const std::string& _url) { SDKCall("openWebUrl", {_url}); }
bool VLMNativeInterfaceAndroid::isInterstitialAdReady() { return SDKCallBool("isInterstitialAdReady", {}); }

bool VLMNativeInterfaceAndroid::showRewardAd(const std::string& _adPos, int _itemCount,
                                             const StringDictionary& _extraEvent) {
    return SDKCall("showRewardAd", {_adPos, Int(_itemCount), Analytics::ToJavaHashMap(_extraEvent)});
}

void VLMNativeInterfaceAndroid::SetShowSDKToast(bool _useSDKToast) { SDKCall("SetShowSDKToast", {_useSDKToast}); }
void VLMNativeInterfaceAndroid::openUrlBrowser(const std::string& _url) { SDKCall("openUrlBrowser", {_url}); }
void VLMNativeInterfaceAndroid::removeMoreGameIcon() { SDKCall("removeMoreGameIcon", {}); }

void VLMNativeInterfaceAndroid::dialogTips(const std::string& _titleStr, const std::string&) {
    // The SDK has no dialog with a title and a text; the title goes as a toast.
    SDKCall("toast", {_titleStr});
}

void VLMNativeInterfaceAndroid::OpenPolicyPop() { SDKCall("OpenPolicyPop", {}); }
void VLMNativeInterfaceAndroid::LevelStart(const std::string& _levelId) { SDKCall("LevelStart", {_levelId}); }
void VLMNativeInterfaceAndroid::LogTrackingEvent(TrackingEventType _eventType) {
    SDKCall("LogTrackingEvent", {Int(static_cast<int>(_eventType))});
}
bool VLMNativeInterfaceAndroid::showPictureCross() { return SDKCallBool("showPictureCross", {}); }
void VLMNativeInterfaceAndroid::loadRewardAD() { SDKCall("loadRewardAD", {}); }
void VLMNativeInterfaceAndroid::SetEngineSDKVersion(const std::string& version) {
    SDKCall("SetEngineSDKVersion", {std::string(names::kEngineLabel), version});
}
void VLMNativeInterfaceAndroid::LevelEnd(const std::string& _levelId, StageResult _stageResult) {
    SDKCall("LevelEnd", {_levelId, Int(static_cast<int>(_stageResult))});
}
void VLMNativeInterfaceAndroid::showInterstitialAd() { SDKCall("showInterstitialAd", {}); }

void VLMNativeInterfaceAndroid::onEvent(const std::string& _eventName, const std::string& _key01,
                                        const std::string& _value01, const std::string& _key02,
                                        const std::string& _value02) {
    SDKCall("onEvent", {_eventName, _key01, _value01, _key02, _value02});
}

void VLMNativeInterfaceAndroid::SetRewardAdCallback(std::shared_ptr<AndroidRewardADVLMAdCallback> _rewardCallback) {
    RegisterListener("SetRewardAdCallback", std::move(_rewardCallback));
}

void VLMNativeInterfaceAndroid::OpenMoreGame() { SDKCall("OpenMoreGame", {}); }
void VLMNativeInterfaceAndroid::cancelShake() { SDKCall("cancelShake", {}); }
void VLMNativeInterfaceAndroid::OpenPrivacyURL() { SDKCall("OpenPrivacyURL", {}); }

void VLMNativeInterfaceAndroid::onEvent(const std::string& _eventName, const StringDictionary& _keyValues) {
    SDKCall("onEvent", {_eventName, Analytics::ToJavaHashMap(_keyValues)});
}

void VLMNativeInterfaceAndroid::SetUserSourceCallback(
    std::shared_ptr<AndroidVLMUserSourceCalllbackWithCampaignName> _userSourceCallback) {
    RegisterListener("SetUserSourceCallback", std::move(_userSourceCallback));
}
void VLMNativeInterfaceAndroid::SetUserSourceCallback(
    std::shared_ptr<AndroidVLMUserSourceCalllback> _userSourceCallback) {
    RegisterListener("SetUserSourceCallback", std::move(_userSourceCallback));
}

bool VLMNativeInterfaceAndroid::isRewardAdReady() { return SDKCallBool("isRewardAdReady", {}); }
void VLMNativeInterfaceAndroid::setInterstitalAdCallback(std::shared_ptr<AndroidInterADVLMAdCallback> _interCallback) {
    RegisterListener("setInterstitalAdCallback", std::move(_interCallback));
}

void VLMNativeInterfaceAndroid::onEvent(const std::string& _eventName) { SDKCall("onEvent", {_eventName}); }
void VLMNativeInterfaceAndroid::pushMsg() { SDKCall("pushMsg", {}); }
void VLMNativeInterfaceAndroid::loadInterstitialAD() { SDKCall("loadInterstitialAD", {}); }
void VLMNativeInterfaceAndroid::ShareTxt(const std::string& _shareTxt) { SDKCall("ShareTxt", {_shareTxt}); }

int VLMNativeInterfaceAndroid::GetConfigInt(const std::string& _key, int _default) {
    VLMDebugger::LogDebug("config " + _key + ", default " + std::to_string(_default));
    auto r = SDKCall("GetConfigInt", {_key, Int(_default)}, ReturnKind::Int);
    return r ? r->integer : _default;
}

void VLMNativeInterfaceAndroid::removePictureCross() { SDKCall("removePictureCross", {}); }
void VLMNativeInterfaceAndroid::toast(const std::string& _content) { SDKCall("toast", {_content}); }

bool VLMNativeInterfaceAndroid::showRewardAd(const std::string& _adPos, int _itemCount) {
    return SDKCall("showRewardAd", {_adPos, Int(_itemCount)});
}

void VLMNativeInterfaceAndroid::ShowNativeAd(const VLMRect& pRect, const VLMCamera& pCam, const std::string& pAdPos) {
    auto r = sdk::NativeAdRectangle(pRect, pCam);
    if (!r) {
        VLMDebugger::LogError("native advert " + pAdPos + " not shown: its rectangle does not land on the screen");
        return;
    }
    SDKCall("ShowNativeAd", {pAdPos, r->left, r->top, r->width, r->height});
}

bool VLMNativeInterfaceAndroid::isVideoAdReady() { return SDKCallBool("isVideoAdReady", {}); }
void VLMNativeInterfaceAndroid::SetSDKCommonCallback(std::shared_ptr<AndroidVLMCommonCalllback> _commonCallback) {
    RegisterListener("SetSDKCommonCallback", std::move(_commonCallback));
}
void VLMNativeInterfaceAndroid::RemoveAllNotifications() { SDKCall("RemoveAllNotifications", {}); }

void VLMNativeInterfaceAndroid::shake(int _shakeType, float _intensity) {
    auto strength = sdk::ShakeValue(_shakeType, _intensity);
    if (!strength) {
        VLMDebugger::LogError("vibration not sent: intensity is not a finite number");
        return;
    }
    SDKCall("shake", {Value(*strength)});
}

void VLMNativeInterfaceAndroid::onEvent(const std::string& _eventName, const std::string& _key01,
                                        const std::string& _value01) {
    SDKCall("onEvent", {_eventName, _key01, _value01});
}

void VLMNativeInterfaceAndroid::setVideoAdCallback(std::shared_ptr<AndroidInterADVLMAdCallback> _videoCallback) {
    RegisterListener("setVideoAdCallback", std::move(_videoCallback));
}
void VLMNativeInterfaceAndroid::RemoveNotification(const std::string& notiId) {
    SDKCall("RemoveNotification", {notiId});
}
void VLMNativeInterfaceAndroid::hideBannerAd() { SDKCall("hideBannerAd", {}); }
bool VLMNativeInterfaceAndroid::showMoreGameIcon() { return SDKCallBool("showMoreGameIcon", {}); }
bool VLMNativeInterfaceAndroid::IsReadyNativeAd() { return SDKCallBool("IsReadyNativeAd", {}); }

namespace sdk {
void InstallAndroidNativeInterface() {
    VLMNativeInterface::SetFactory([] { return std::make_unique<VLMNativeInterfaceAndroid>(); });
}
}  // namespace sdk
