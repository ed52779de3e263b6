/*
 * Turns native calls into entries in a mutex-guarded log and answers them from the public answers
 * field, with no Java side involved. Plain operations stop after logging and queries return a
 * configured value. Init and the accepted show calls go on to report a result, either through the
 * base class's Run functions inside the call or through a listener proxy. Init installs the advert
 * and common listeners, and later NextFrame reports go through the ones kept last. Set answers
 * before the call they concern, because they are read while it runs. The mutex covers the log
 * alone, not answers or the listener fields.
 */
#include "sdk/testing/recording_native_interface.h"

#include <charconv>

#include "sdk/encoding.h"

namespace sdk::testing {

namespace {
std::string B(bool b) { return b ? "true" : "false"; }
std::string I(long long v) { return std::to_string(v); }
// Without a format or precision, to_chars writes the shortest text that reads back as the same
// float, whatever the locale: 0.1f gives "0.1" and 100.0f gives "100". Tests can therefore compare
// the text exactly.
std::string F(float v) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string("?");
}
// Entries are joined in the dictionary's iteration order, so a=1 and b=2 become "a=1;b=2", and an
// empty dictionary becomes "". Nothing is escaped: a value that contains ";" or "=" reads like
// further entries.
std::string Dict(const StringDictionary& d) {
    std::string out;
    for (const auto& [k, v] : d) {
        // An entry adds at least "=", so out is empty only before the first one, even if that
        // entry has an empty key and value.
        if (!out.empty()) out += ";";
        out += k + "=" + v;
    }
    return out;
}
// Handing over a null listener is still logged, as "null", so a test can tell a cleared listener
// from a call that never came.
template <class P>
std::string L(const std::shared_ptr<P>& p) {
    return p ? p->InterfaceName() : std::string("null");
}
}  // namespace

// The new recorder starts with an empty log and default answers. Code that asks Instance() at call
// time, as VLMSDKNative does, reaches it from its next call on. Keep the returned pointer to set
// answers and read the log.
std::shared_ptr<RecordingNativeInterface> RecordingNativeInterface::Install() {
    auto r = std::make_shared<RecordingNativeInterface>();
    VLMNativeInterface::SetInstance(r);
    return r;
}

// The lock is held just for the append and is released before any game callback runs, so a
// callback may call back into the recorder without blocking on the mutex.
void RecordingNativeInterface::Record(std::string op, std::vector<std::string> args) {
    std::lock_guard lock(mutex_);
    calls_.push_back({std::move(op), std::move(args)});
}

// Returns a copy made under the lock, so the result stays valid and unchanged while more calls are
// logged or ClearCalls runs.
std::vector<NativeCall> RecordingNativeInterface::Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

// Matches the exact, case-sensitive name. Overloads share one name, so their calls come back
// together and are told apart by their arguments.
std::vector<NativeCall> RecordingNativeInterface::CallsOf(const std::string& op) const {
    std::lock_guard lock(mutex_);
    std::vector<NativeCall> out;
    for (const auto& c : calls_)
        if (c.op == op) out.push_back(c);
    return out;
}

// Takes no lock itself, since CallsOf does; std::mutex is not recursive, and locking here as well
// would block the thread on itself.
size_t RecordingNativeInterface::CountOf(const std::string& op) const { return CallsOf(op).size(); }

std::optional<NativeCall> RecordingNativeInterface::LastOf(const std::string& op) const {
    auto all = CallsOf(op);
    if (all.empty()) return std::nullopt;
    return all.back();
}

std::vector<std::string> RecordingNativeInterface::Ops() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& c : calls_) out.push_back(c.op);
    return out;
}

// Empties the log only; answers and the stored listeners stay, so a test can drop the calls made
// by Init and go on with the same setup.
void RecordingNativeInterface::ClearCalls() {
    std::lock_guard lock(mutex_);
    calls_.clear();
}

// Shared by both showRewardAd overloads, after they have logged the call. A refused show returns
// false and runs no callback. Otherwise the result is true even for Timing::Never or a show
// failure, because it says that the call was accepted, not that a reward was earned.
bool RecordingNativeInterface::AnswerShowReward() {
    if (!answers.showAccepted) return false;
    const Answer a = answers.reward;
    switch (answers.rewardTiming) {
        case Timing::Never:
            break;
        case Timing::Synchronous:
            if (a == Answer::ShowFailed) {
                RunRewardShowFailed();
            } else {
                RunRewardResult(a == Answer::True);
            }
            break;
        case Timing::NextFrame: {
            // Falls back to a temporary proxy when no listener was handed over, so a show also
            // gets its answer in a test that skipped Init. The local pointer keeps the proxy alive
            // during the call, even if rewardListener is replaced meanwhile.
            auto proxy = rewardListener ? rewardListener : std::make_shared<AndroidRewardADVLMAdCallback>();
            if (a == Answer::ShowFailed) {
                proxy->OnJavaCall("onShowFail", {int32_t{57}, std::string("show failed")});
            } else {
                // The third argument carries the outcome: Answer::False sends onReward with false,
                // which is an advert that ended without a reward, not a failed show.
                proxy->OnJavaCall("onReward", {std::string("done"), int32_t{0}, a == Answer::True});
            }
            break;
        }
    }
    return true;
}

// Works like AnswerShowReward, with one difference: a closed interstitial has no outcome to pass
// on, so onClosed carries no arguments.
bool RecordingNativeInterface::AnswerShowInterstitial() {
    if (!answers.showAccepted) return false;
    switch (answers.interstitialTiming) {
        case Timing::Never:
            break;
        case Timing::Synchronous:
            RunInterstitialClose();
            break;
        case Timing::NextFrame: {
            auto proxy = interstitialListener ? interstitialListener : std::make_shared<AndroidInterADVLMAdCallback>();
            if (answers.interstitial == Answer::ShowFailed) {
                proxy->OnJavaCall("onShowFail", {int32_t{58}, std::string("not ready")});
            } else {
                proxy->OnJavaCall("onClosed", {});
            }
            break;
        }
    }
    return true;
}

void RecordingNativeInterface::OpenUserTermURL() { Record("OpenUserTermURL"); }
void RecordingNativeInterface::RemoveNativeAd() { Record("RemoveNativeAd"); }
void RecordingNativeInterface::SetLogEnable(bool e) { Record("SetLogEnable", {B(e)}); }

// Logs two separate names: "Init" on entry and "init" once the init listener exists.
// CountOf("Init") and CountOf("init") therefore count different steps.
void RecordingNativeInterface::Init(Action cb) {
    Record("Init");
    VLMNativeInterface::Init(std::move(cb));  // slot + version report
    // These four setters log themselves too, so their names stand between "Init" and "init". They
    // run before the init answer, so a game callback that shows an advert straight away finds the
    // proxies in place.
    SetBannerAdCallback(std::make_shared<AndroidBannerADVLMAdCallback>());
    setInterstitalAdCallback(std::make_shared<AndroidInterADVLMAdCallback>());
    SetRewardAdCallback(std::make_shared<AndroidRewardADVLMAdCallback>());
    SetSDKCommonCallback(std::make_shared<AndroidVLMCommonCalllback>());
    initListener = std::make_shared<AndroidProxyCallback>();
    Record("init", {L(initListener)});
    switch (answers.initTiming) {
        case Timing::Never:
            break;
        case Timing::Synchronous:
            RunInitCallback();
            break;
        case Timing::NextFrame:
            // initFails is read for this timing only; it picks which method the proxy receives.
            initListener->OnJavaCall(answers.initFails ? "onInitFail" : "onInitSuccess", {});
            break;
    }
}

void RecordingNativeInterface::SetBannerAdCallback(std::shared_ptr<AndroidBannerADVLMAdCallback> cb) {
    // Logged before the move, because a moved-from shared_ptr is null and would be recorded as
    // "null". The other listener setters keep the same order.
    Record("SetBannerAdCallback", {L(cb)});
    bannerListener = std::move(cb);
}
bool RecordingNativeInterface::isBannerAdReady() {
    Record("isBannerAdReady");
    return answers.bannerReady;
}
void RecordingNativeInterface::SetFunctionSwitchCalllback(const std::vector<FunctionType>& keys,
                                                          std::shared_ptr<AndroidFunctionSwitchCalllback> cb) {
    // All requested switches are flattened into one text argument, so the call has two arguments
    // however many keys are passed.
    Record("SetFunctionSwitchCalllback", {FunctionSwitchNames(keys), L(cb)});
    functionSwitchListener = std::move(cb);
}
void RecordingNativeInterface::Review() { Record("Review"); }
StringDictionary RecordingNativeInterface::GetIAPProductList() {
    Record("GetIAPProductList");
    return answers.products;
}
void RecordingNativeInterface::showBannerAd(VLMBannerAlign pos) { Record("showBannerAd", {I(BannerPosition(pos))}); }
// The default is logged as well, so a test can check which default text the caller supplied. It is
// returned only for a key missing from answers.config; a key set to an empty text answers with
// that empty text.
std::string RecordingNativeInterface::GetConfigString(const std::string& key, const std::string& def) {
    Record("GetConfigString", {key, def});
    auto it = answers.config.find(key);
    return it == answers.config.end() ? def : it->second;
}
bool RecordingNativeInterface::showInterstitialAd(const std::string& pos, IVADType type) {
    Record("showInterstitialAd", {pos, I(static_cast<int32_t>(type))});
    return AnswerShowInterstitial();
}
void RecordingNativeInterface::RegistNotification(const std::string& notiId, const std::string& body,
                                                  const std::string& fireDate, int badge, const std::string& title,
                                                  const std::string& subTitle) {
    Record("RegistNotification", {notiId, body, fireDate, I(badge), title, subTitle});
}
// A configured key never falls back to the default: "true" and "1" give true, and any other text,
// such as "TRUE" or "yes", gives false even if def is true.
bool RecordingNativeInterface::GetConfigBool(const std::string& key, bool def) {
    Record("GetConfigBool", {key, B(def)});
    auto it = answers.config.find(key);
    if (it == answers.config.end()) return def;
    return it->second == "true" || it->second == "1";
}
void RecordingNativeInterface::loadVideoAD() { Record("loadVideoAD"); }
void RecordingNativeInterface::showVideoAd(const std::string& pos, int count) {
    Record("showVideoAd", {pos, I(count)});
}
void RecordingNativeInterface::RegistAPNS() { Record("RegistAPNS"); }
void RecordingNativeInterface::PurchasedRemoveAds() { Record("PurchasedRemoveAds"); }
// The answer may be nullopt, which lets a test act out a native side that returns no channel text
// at all.
std::optional<std::string> RecordingNativeInterface::GetChannel() {
    Record("GetChannel");
    return answers.channel;
}
void RecordingNativeInterface::openWebUrl(const std::string& url) { Record("openWebUrl", {url}); }
bool RecordingNativeInterface::isInterstitialAdReady() {
    Record("isInterstitialAdReady");
    return answers.interstitialReady;
}
bool RecordingNativeInterface::showRewardAd(const std::string& pos, int count, const StringDictionary& extra) {
    Record("showRewardAd", {pos, I(count), Dict(extra)});
    return AnswerShowReward();
}
void RecordingNativeInterface::SetShowSDKToast(bool b) { Record("SetShowSDKToast", {B(b)}); }
void RecordingNativeInterface::openUrlBrowser(const std::string& url) { Record("openUrlBrowser", {url}); }
void RecordingNativeInterface::removeMoreGameIcon() { Record("removeMoreGameIcon"); }
void RecordingNativeInterface::dialogTips(const std::string& title, const std::string& content) {
    Record("dialogTips", {title, content});
}
void RecordingNativeInterface::OpenPolicyPop() { Record("OpenPolicyPop"); }
// An action has no text form, so only the name is logged. The action itself goes on to the base
// class rather than ending here.
void RecordingNativeInterface::SetRewardClickListener(Action a) {
    Record("SetRewardClickListener");
    VLMNativeInterface::SetRewardClickListener(std::move(a));
}
void RecordingNativeInterface::LevelStart(const std::string& level) { Record("LevelStart", {level}); }
void RecordingNativeInterface::LogTrackingEvent(TrackingEventType t) {
    Record("LogTrackingEvent", {I(static_cast<int32_t>(t))});
}
bool RecordingNativeInterface::showPictureCross() {
    Record("showPictureCross");
    return answers.pictureCross;
}
void RecordingNativeInterface::loadRewardAD() { Record("loadRewardAD"); }
void RecordingNativeInterface::SetEngineSDKVersion(const std::string& v) { Record("SetEngineSDKVersion", {v}); }
void RecordingNativeInterface::LevelEnd(const std::string& level, StageResult r) {
    Record("LevelEnd", {level, I(static_cast<int32_t>(r))});
}
// This overload logs no arguments and gives no answer: no close or failure is reported, whatever
// the interstitial answers say.
void RecordingNativeInterface::showInterstitialAd() { Record("showInterstitialAd"); }
// The four onEvent overloads share one name and differ in argument count: one for the name alone,
// two with a dictionary, three with one pair, five with two pairs.
void RecordingNativeInterface::onEvent(const std::string& name, const std::string& k1, const std::string& v1,
                                       const std::string& k2, const std::string& v2) {
    Record("onEvent", {name, k1, v1, k2, v2});
}
void RecordingNativeInterface::SetRewardAdCallback(std::shared_ptr<AndroidRewardADVLMAdCallback> cb) {
    Record("SetRewardAdCallback", {L(cb)});
    rewardListener = std::move(cb);
}
void RecordingNativeInterface::OpenMoreGame() { Record("OpenMoreGame"); }
void RecordingNativeInterface::cancelShake() { Record("cancelShake"); }
void RecordingNativeInterface::OpenPrivacyURL() { Record("OpenPrivacyURL"); }
void RecordingNativeInterface::onEvent(const std::string& name, const StringDictionary& kv) {
    Record("onEvent", {name, Dict(kv)});
}
void RecordingNativeInterface::SetUserSourceCallback(
    std::shared_ptr<AndroidVLMUserSourceCalllbackWithCampaignName> cb) {
    Record("SetUserSourceCallback", {L(cb)});
    userSourceCampaignListener = std::move(cb);
}
// Each overload fills its own field and leaves the other alone, so both listeners can be set at
// the same time.
void RecordingNativeInterface::SetUserSourceCallback(std::shared_ptr<AndroidVLMUserSourceCalllback> cb) {
    Record("SetUserSourceCallback", {L(cb)});
    userSourceListener = std::move(cb);
}
bool RecordingNativeInterface::isRewardAdReady() {
    Record("isRewardAdReady");
    return answers.rewardReady;
}
void RecordingNativeInterface::setInterstitalAdCallback(std::shared_ptr<AndroidInterADVLMAdCallback> cb) {
    Record("setInterstitalAdCallback", {L(cb)});
    interstitialListener = std::move(cb);
}
bool RecordingNativeInterface::IsDebugMode() {
    Record("IsDebugMode");
    return answers.debugMode;
}
void RecordingNativeInterface::onEvent(const std::string& name) { Record("onEvent", {name}); }
void RecordingNativeInterface::pushMsg() { Record("pushMsg"); }
void RecordingNativeInterface::loadInterstitialAD() { Record("loadInterstitialAD"); }
void RecordingNativeInterface::ShareTxt(const std::string& text) { Record("ShareTxt", {text}); }
int RecordingNativeInterface::GetConfigInt(const std::string& key, int def) {
    Record("GetConfigInt", {key, I(def)});
    auto it = answers.config.find(key);
    if (it == answers.config.end()) return def;
    // from_chars leaves v untouched when it fails, so starting from def makes unreadable text
    // answer the default. With def 7, "12" gives 12 and "12abc" also gives 12, while "abc", "+5",
    // " 5" and a number too large for int all give 7.
    int v = def;
    std::from_chars(it->second.data(), it->second.data() + it->second.size(), v);
    return v;
}
void RecordingNativeInterface::removePictureCross() { Record("removePictureCross"); }
void RecordingNativeInterface::toast(const std::string& text) { Record("toast", {text}); }
void RecordingNativeInterface::SetGameFocusListener(ActionBool a) {
    Record("SetGameFocusListener");
    VLMNativeInterface::SetGameFocusListener(std::move(a));
}
void RecordingNativeInterface::SetSegment(SegmentType type) { Record("SetSegment", {I(static_cast<int32_t>(type))}); }
// Logs two arguments where the overload with extra events logs three, the last being "" for an
// empty dictionary.
bool RecordingNativeInterface::showRewardAd(const std::string& pos, int count) {
    Record("showRewardAd", {pos, I(count)});
    return AnswerShowReward();
}
void RecordingNativeInterface::ShowNativeAd(const VLMRect& rect, const VLMCamera& cam, const std::string& pos) {
    // What the Android interface sends; nothing when the rectangle lands on no screen.
    const auto p = NativeAdRectangle(rect, cam);
    if (p) Record("ShowNativeAd", {pos, F(p->left), F(p->top), F(p->width), F(p->height)});
}
bool RecordingNativeInterface::isVideoAdReady() {
    Record("isVideoAdReady");
    return answers.videoReady;
}
void RecordingNativeInterface::SetSDKCommonCallback(std::shared_ptr<AndroidVLMCommonCalllback> cb) {
    Record("SetSDKCommonCallback", {L(cb)});
    commonListener = std::move(cb);
}
void RecordingNativeInterface::RemoveAllNotifications() { Record("RemoveAllNotifications"); }
void RecordingNativeInterface::shake(int type, float intensity) {
    if (auto v = ShakeValue(type, intensity)) Record("shake", {I(*v)});  // nothing is sent for a non-finite intensity
}
void RecordingNativeInterface::onEvent(const std::string& name, const std::string& k, const std::string& v) {
    Record("onEvent", {name, k, v});
}
// The listener is logged but not kept, so this recorder never reports through it.
void RecordingNativeInterface::setVideoAdCallback(std::shared_ptr<AndroidInterADVLMAdCallback> cb) {
    Record("setVideoAdCallback", {L(cb)});
}
void RecordingNativeInterface::RemoveNotification(const std::string& notiId) { Record("RemoveNotification", {notiId}); }
void RecordingNativeInterface::hideBannerAd() { Record("hideBannerAd"); }
bool RecordingNativeInterface::showMoreGameIcon() {
    Record("showMoreGameIcon");
    return answers.moreGameIcon;
}
bool RecordingNativeInterface::IsReadyNativeAd() {
    Record("IsReadyNativeAd");
    return answers.nativeReady;
}

}  // namespace sdk::testing
