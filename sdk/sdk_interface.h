// IVLMSDK: the SDK interface the facade holds. Its only implementation is the
// dispatcher VLMSDKNative (sdk/sdk_native.h).
#pragma once

#include <string>
#include <vector>

#include "sdk/enums.h"
#include "sdk/native_interface.h"
#include "sdk/sdk_callback.h"

// Gives the facade one abstract surface over the native bridge: VLMSDKManager owns an instance
// through std::unique_ptr<IVLMSDK> and forwards to it, and the implementation passes the calls on
// to the native side. Queries return their value directly, while init, adverts and listeners
// answer through the callbacks handed in. An operation added here needs an override in
// VLMSDKNative, or that class becomes abstract and std::make_unique can no longer build it.
class IVLMSDK {
public:
    // The facade deletes the dispatcher through this base type, which is undefined behaviour
    // without a virtual destructor.
    virtual ~IVLMSDK() = default;

    // May throw: the facade catches std::exception, stays not started and may call again, so an
    // implementation has to tolerate repeated calls.
    virtual void InitSDK(Action _initCallback) = 0;
    virtual void SetGameFocusListener(ActionBool _gameFocusAction) = 0;
    virtual void SetRewardClickListener(Action _rewardClickAction) = 0;
    virtual AppChannel GetChannel() = 0;
    virtual void PurchasedRemoveAds() = 0;
    virtual void RemoveNativeAd() = 0;
    virtual bool IsReadyNativeAd() = 0;
    virtual void ShowNativeAd(const VLMRect& pRect, const VLMCamera& pCam, const std::string& pAdPos) = 0;
    virtual void ShowBanner(VLMBannerAlign _bannerAlign) = 0;
    virtual void HideBanner() = 0;
    virtual void ShowInterstitialAd(VLMIVAdPositionName _adPos, Action _callback, IVADType _IvType) = 0;
    // The facade sets the toast choice with SetShowSDKToast just before this call, and the two
    // have to stay in that order.
    virtual void ShowRewardAd(VLMRVPositionName _adPos, ActionBool _rewardCallback, Action _showFailedCallback) = 0;
    virtual void SetShowSDKToast(bool _useSDKToast) = 0;
    virtual bool IsReadyRewardAd() = 0;
    virtual bool IsReadyInterstitialAd() = 0;
    virtual void LogEvent(const std::string& _eventSort) = 0;
    virtual void LogEvent(const std::string& _eventSort, const std::string& _key, const std::string& _value) = 0;
    virtual void LogEvent(const std::string& _eventSort, const std::string& _key01, const std::string& _value01,
                          const std::string& _key02, const std::string& _value02) = 0;
    virtual void LogEvent(const std::string& _eventSort, const StringDictionary& _eventDic) = 0;
    virtual void LevelStart(int _level) = 0;
    virtual void LevelStart(const std::string& _level) = 0;
    // The dispatcher answers true whatever the native side did, so the result is no sign of
    // success.
    virtual bool LevelEnd(int _level, StageResult _stageResult) = 0;
    virtual bool LevelEnd(const std::string& _level, StageResult _stageResult) = 0;
    virtual void LogRewardAdBtnShow(const std::string& _pos) = 0;
    virtual std::string GetConfigStr(const std::string& _key) = 0;
    // A key whose default is not a whole number, such as LevelList with "1,2,3,4,5", is looked up
    // with 0 as its default.
    virtual int GetConfigInt(const std::string& _key) = 0;
    virtual bool GetConfigBool(const std::string& _key) = 0;
    virtual void Review() = 0;
    virtual void OpenPrivacyURL() = 0;
    virtual void OpenUserTermURL() = 0;
    virtual void OpenMoreGame() = 0;
    virtual void OpenUrlByBrowser(const std::string& _url) = 0;
    virtual void OpenPolicyPop() = 0;
    virtual void Toast(const std::string& _text) = 0;
    virtual void Shake(int _shakeType, float _intensity) = 0;
    virtual void SetUserSourceListener(UserSourceAction _userSourceAction) = 0;
    virtual void SetUserSourceListener(UserSourceWithCampaignAction _userSourceActionWithCampaignName) = 0;
    // One callback serves all the keys in the list, so it has to tell the switches apart by its
    // arguments.
    virtual void SetFunctionSwitchListener(const std::vector<FunctionType>& _functionKeys,
                                           FunctionSwitchAction _functionSwitchCallback) = 0;
    virtual void SetVLMCommonCallback(CommonCallbackAction _commonCallback) = 0;
    virtual void SetLogEnable(bool _enable) = 0;
    virtual void ShareTxt(const std::string& _shareTxt) = 0;
    virtual bool showPictureCross() = 0;
    virtual void removePictureCross() = 0;
    virtual bool showMoreGameIcon() = 0;
    virtual void removeMoreGameIcon() = 0;
    virtual void RegistAPNS() = 0;
    virtual void RegistNotification(const std::string& notiId, const std::string& body, const std::string& fireDate,
                                    int badge, const std::string& title, const std::string& subTitle) = 0;
    virtual void RemoveAllNotifications() = 0;
    virtual void RemoveNotification(const std::string& notiId) = 0;
    virtual bool IsDebugMode() = 0;
    virtual void SetSegment(SegmentType type) = 0;
    virtual StringDictionary GetIAPProductList() = 0;
};
