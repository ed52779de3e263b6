/*
 * Applies the game-side rules in front of the dispatcher and hands everything else to it through
 * Sdk(). An advert request first meets the two switches and either ends here, answering its
 * callback at once, or goes down to the native layer. A successful InitSDK and a won level raise
 * counters in the preferences store, and CheckReviewPop reads the login counter to decide when to
 * ask for a review. InitSDK has to run before the login counter and the configuration defaults
 * mean anything.
 */
#include "sdk/sdk_manager.h"

#include <exception>

#include "engine/store/store.h"
#include "sdk/debugger.h"
#include "sdk/loom.h"

const std::vector<std::pair<std::string, VLMConfigValue>>& VLMParams::defaultValues() {
    // Built at the first call and alive until the program ends, so the returned reference stays
    // valid. VLMSDKNative turns each value into text and parses it again on lookup: HasBlock 0
    // becomes "0" and reads as false through GetConfigBool.
    static const std::vector<std::pair<std::string, VLMConfigValue>> values = {
        {"RemoveAdsShowCount", 4},
        {"LevelList", std::string("1,2,3,4,5")},
        {"HasBlock", 0},
    };
    return values;
}

// mIsInited and mSDK are left at their defaults: a copy counts as not started, and the unique_ptr
// could not be copied anyway.
VLMSDKManager::VLMSDKManager(const VLMSDKManager& o)
    : VLMSingleton<VLMSDKManager>(o), noAllAD_(o.noAllAD_), removeAds_(o.removeAds_) {}

void VLMSDKManager::OnInstanceCreate() {
    VLMSingleton<VLMSDKManager>::OnInstanceCreate();
    // Sdk() may already have made a dispatcher for an early caller; replacing it here would drop
    // whatever that object holds.
    if (!mSDK) mSDK = std::make_unique<VLMSDKNative>();
}

int VLMSDKManager::LoginCount() { return engine::Prefs::GetInt(kLoginCountKey, 0); }
int VLMSDKManager::PassCount() { return engine::Prefs::GetInt(kPassCountKey, 0); }
// A key that was never stored reads as 0, which means not asked yet.
bool VLMSDKManager::HasPoppedReview() { return engine::Prefs::GetInt(kReviewPoppedKey, 0) == 1; }

void VLMSDKManager::InitSDK(Action _initCallback) {
    if (mIsInited) return;
    // The answers come back through the main-thread queue: make sure it
    // exists, here on the main thread, before the native side can report.
    Loom::Initialize();
    try {
        Sdk().InitSDK(std::move(_initCallback));
    } catch (const std::exception& e) {
        // Start-up goes on without the SDK; a later InitSDK tries again.
        VLMDebugger::LogError(std::string("SDK start failed: ") + e.what());
        // Leaving here skips the login counter too, so a failed start is not counted as a login.
        return;
    }
    mIsInited = true;
    // The first successful start takes the counter from 0 to 1, the value CheckReviewPop treats as
    // the first login. The guard on mIsInited keeps it to one step per run.
    engine::Prefs::SetInt(kLoginCountKey, LoginCount() + 1);
    (void)GetChannel();
}

void VLMSDKManager::ShowRewardAd(VLMRVPositionName _adPos, ActionBool _rewardCallback, Action _showFailedCallback,
                                 bool showSDKToast) {
    // Tests noAllAD_ alone, not AdsSuppressed(): a player with only IsRemoveAds on can still watch
    // rewarded adverts.
    if (noAllAD_) {
        if (_rewardCallback) _rewardCallback(true);
        return;
    }
    // Goes before the show request so that the choice is in place when the advert starts.
    Sdk().SetShowSDKToast(showSDKToast);
    Sdk().ShowRewardAd(_adPos, std::move(_rewardCallback), std::move(_showFailedCallback));
}

void VLMSDKManager::ShowInterstitialAd(VLMIVAdPositionName _adPos, Action _callback, IVADType _IvType) {
    // The callback runs inside this call, before the caller's next statement, so the caller's
    // state must be ready for it beforehand.
    if (AdsSuppressed()) {
        if (_callback) _callback();
        return;
    }
    Sdk().ShowInterstitialAd(_adPos, std::move(_callback), _IvType);
}

void VLMSDKManager::ShowBanner(VLMBannerAlign _bannerAlign) {
    if (AdsSuppressed()) return;
    Sdk().ShowBanner(_bannerAlign);
}

void VLMSDKManager::ShowNative(const VLMRect& pRect, const VLMCamera& pCam, const std::string& pAdPos) {
    if (AdsSuppressed()) return;
    Sdk().ShowNativeAd(pRect, pCam, pAdPos);
}

// Not tied to the switches: the two setters below call it after turning theirs on, when
// AdsSuppressed() is already true.
void VLMSDKManager::HideBanner() { Sdk().HideBanner(); }
void VLMSDKManager::RemoveNative() { Sdk().RemoveNativeAd(); }
bool VLMSDKManager::IsReadyRewardAd() { return Sdk().IsReadyRewardAd(); }
// Reports the native state without looking at the switches, so it can be true while
// ShowInterstitialAd would skip the advert.
bool VLMSDKManager::IsReadyInterstitialAd() { return Sdk().IsReadyInterstitialAd(); }
bool VLMSDKManager::IsReadyNativeAd() { return Sdk().IsReadyNativeAd(); }
void VLMSDKManager::PurchasedRemoveAds() { Sdk().PurchasedRemoveAds(); }

// Level 7 becomes "7" and takes the text overload, so numbered and named levels share one path.
void VLMSDKManager::LevelStart(int _level) { LevelStart(std::to_string(_level)); }
void VLMSDKManager::LevelStart(const std::string& _level) { Sdk().LevelStart(_level); }

bool VLMSDKManager::LevelEnd(int _level, StageResult _stageResult) {
    return LevelEnd(std::to_string(_level), _stageResult);
}

bool VLMSDKManager::LevelEnd(const std::string& _level, StageResult _stageResult) {
    (void)Sdk().LevelEnd(_level, _stageResult);
    // Only StageSucc counts: with 4 stored, a won level writes 5, and any other result leaves 4.
    if (_stageResult == StageResult::StageSucc) engine::Prefs::SetInt(kPassCountKey, PassCount() + 1);
    return true;
}

void VLMSDKManager::LogEvent(const std::string& _eventSort) { Sdk().LogEvent(_eventSort); }
void VLMSDKManager::LogEvent(const std::string& _eventSort, const std::string& _key, const std::string& _value) {
    Sdk().LogEvent(_eventSort, _key, _value);
}
void VLMSDKManager::LogEvent(const std::string& _eventSort, const std::string& _key01, const std::string& _value01,
                             const std::string& _key02, const std::string& _value02) {
    Sdk().LogEvent(_eventSort, _key01, _value01, _key02, _value02);
}
void VLMSDKManager::LogEvent(const std::string& _eventSort, const StringDictionary& _eventDic) {
    Sdk().LogEvent(_eventSort, _eventDic);
}
void VLMSDKManager::LogRewardAdBtnShow(const std::string& _pos) { Sdk().LogRewardAdBtnShow(_pos); }

std::string VLMSDKManager::GetConfigStr(VLMParamKey _key) { return Sdk().GetConfigStr(ToString(_key)); }
int VLMSDKManager::GetConfigInt(VLMParamKey _key) { return Sdk().GetConfigInt(ToString(_key)); }
bool VLMSDKManager::GetConfigBool(VLMParamKey _key) { return Sdk().GetConfigBool(ToString(_key)); }

AppChannel VLMSDKManager::GetChannel() { return Sdk().GetChannel(); }
void VLMSDKManager::Review() { Sdk().Review(); }
void VLMSDKManager::OpenMoreGame() { Sdk().OpenMoreGame(); }
void VLMSDKManager::OpenUrlByBrowser(const std::string& _url) { Sdk().OpenUrlByBrowser(_url); }
void VLMSDKManager::OpenPolicyPop() { Sdk().OpenPolicyPop(); }
void VLMSDKManager::Toast(const std::string& text) { Sdk().Toast(text); }
void VLMSDKManager::Share(const std::string& shareText) { Sdk().ShareTxt(shareText); }
void VLMSDKManager::Shake(int _shakeType, float _intensity) { Sdk().Shake(_shakeType, _intensity); }

void VLMSDKManager::SetUserSourceListener(UserSourceAction a) { Sdk().SetUserSourceListener(std::move(a)); }
void VLMSDKManager::SetUserSourceListener(UserSourceWithCampaignAction a) { Sdk().SetUserSourceListener(std::move(a)); }
void VLMSDKManager::SetFunctionSwitchListener(const std::vector<FunctionType>& keys, FunctionSwitchAction a) {
    Sdk().SetFunctionSwitchListener(keys, std::move(a));
}
void VLMSDKManager::SetVLMCommonCallback(CommonCallbackAction a) { Sdk().SetVLMCommonCallback(std::move(a)); }
void VLMSDKManager::SetGameFocusListener(ActionBool a) { Sdk().SetGameFocusListener(std::move(a)); }
void VLMSDKManager::SetRewardClickListener(Action a) { Sdk().SetRewardClickListener(std::move(a)); }

void VLMSDKManager::SetLogEnable(bool _enable) {
    // Sets the bridge's own flag and the native side's together, so that the two logs do not drift
    // apart.
    StaticOtherConfig::logEnable = _enable;
    Sdk().SetLogEnable(_enable);
}

bool VLMSDKManager::showPictureCross() { return Sdk().showPictureCross(); }
bool VLMSDKManager::showMoreGameIcon() { return Sdk().showMoreGameIcon(); }
void VLMSDKManager::removePictureCross() { Sdk().removePictureCross(); }
void VLMSDKManager::removeMoreGameIcon() { Sdk().removeMoreGameIcon(); }
void VLMSDKManager::RegistAPNS() { Sdk().RegistAPNS(); }
void VLMSDKManager::RegistNotification(const std::string& notiId, const std::string& body, const std::string& fireDate,
                                       int badge, const std::string& title, const std::string& subTitle) {
    Sdk().RegistNotification(notiId, body, fireDate, badge, title, subTitle);
}
void VLMSDKManager::RemoveAllNotifications() { Sdk().RemoveAllNotifications(); }
void VLMSDKManager::RemoveNotification(const std::string& notiId) { Sdk().RemoveNotification(notiId); }
bool VLMSDKManager::IsDebugMode() { return Sdk().IsDebugMode(); }
void VLMSDKManager::SetSegment(SegmentType type) { Sdk().SetSegment(type); }
StringDictionary VLMSDKManager::GetIAPProductList() { return Sdk().GetIAPProductList(); }

// Writing true forwards both calls again even if the switch was already on. Writing false only
// clears the flag; no banner comes back by itself. The flag lives in this object and is not
// written to the preferences here.
void VLMSDKManager::SetIsNoAllAD(bool on) {
    noAllAD_ = on;
    if (on) {
        PurchasedRemoveAds();
        HideBanner();
    }
}

void VLMSDKManager::SetIsRemoveAds(bool on) {
    removeAds_ = on;
    if (on) {
        PurchasedRemoveAds();
        HideBanner();
    }
}

bool VLMSDKManager::IsIAPEnabled() {
    const AppChannel c = GetChannel();
    // A missing or unrecognised channel text arrives as AppChannel::None, so purchases are then
    // off.
    return c == AppChannel::AppStore_GB || c == AppChannel::GooglePlay;
}

// Asks at most once per stored flag: level reviewLevelFirstLogin counts during login 1, level
// reviewLevelLaterLogin from login 2 on. With 0 logins, before any successful InitSDK, neither
// branch matches and the answer is false.
bool VLMSDKManager::CheckReviewPop(int pLevel) {
    if (HasPoppedReview()) return false;
    const int logins = LoginCount();
    if (logins == 1 && pLevel == StaticOtherConfig::reviewLevelFirstLogin) {
        VLMDebugger::LogAlways("review requested on the first start");
    } else if (logins >= 2 && pLevel == StaticOtherConfig::reviewLevelLaterLogin) {
        VLMDebugger::LogAlways("review requested on a later start");
    } else {
        return false;
    }
    // Stored before the request, so a review call that fails is not repeated at a later level.
    engine::Prefs::SetInt(kReviewPoppedKey, 1);
    Review();
    return true;
}
