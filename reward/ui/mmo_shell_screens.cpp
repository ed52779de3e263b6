/*
 * Implements the shell screens on the manager's hooks: buttons are bound once in OnInit, while
 * OnOpen resets whatever an earlier opening left behind. The toast and the loading screen are
 * driven by tweens whose completion callbacks move them on and finally close them. For loading the
 * path is OnOpen, OnInitOver, CallInitOver, then FinishRest from outside, and OnLoadOver. The
 * spinner instead turns a little in each Update.
 */
#include "reward/ui/mmo_shell_screens.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/tween/sequence.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/tweens.h"
#include "reward/mmo_agent.h"
#include "reward/mmo_const_config.h"
#include "reward/mmo_module.h"
#include "reward/mmo_user_data.h"
#include "reward/lists/mmo_task_list.h"

namespace reward {

// ---- top bar ----

void MMOUITop::Describe(engine::TypeBuilder<MMOUITop>& t) {
    t.Field("mBtnHelp", &MMOUITop::mBtnHelp).Field("mDimondBar", &MMOUITop::mDimondBar).Field("mCoinBar", &MMOUITop::mCoinBar);
}

void MMOUITop::OnInit() {
    engine::Ref<MMOUITop> self(this);
    BindBtn(mBtnHelp.get(), [self] {
        if (MMOUITop* top = self.get()) top->OnClickHelp();
    });
}

void MMOUITop::OnOpen() {
    // Read anew at each opening, so a balance that changed while the bar was closed is shown.
    if (ResBar* bar = mDimondBar.get()) bar->InitBar(MMOAgentManager::Instance().Diamond(), true, nullptr, nullptr);
}

void MMOUITop::OnClickHelp() { Manager().OpenUI<MMOUIHelp>(); }

// ---- toast ----

void MMOUITip::Describe(engine::TypeBuilder<MMOUITip>& t) {
    t.Field("mCvsBg", &MMOUITip::mCvsBg).Field("mRctBg", &MMOUITip::mRctBg).Field("mTxtTip", &MMOUITip::mTxtTip);
}

void MMOUITip::SetTip(const std::string& pTipStr) {
    if (engine::Text* t = mTxtTip.get()) t->text = pTipStr;
}

// Returns a reference, so a static empty string stands in when there is no label. Otherwise it
// refers to the label's own text and changes with the next SetTip.
const std::string& MMOUITip::Text() const {
    static const std::string none;
    engine::Text* t = mTxtTip.get();
    return t ? t->text : none;
}

void MMOUITip::OnOpen() {
    engine::CanvasGroup* group = mCvsBg.get();
    engine::RectTransform* rect = mRctBg.get();
    if (!group || !rect) return;
    // Tweens of an earlier opening must go first. If the toast is reopened after 1 s, the old sink
    // would end 0.6 s into the new showing and its callback would close the toast early.
    engine::DOKill(*group);
    engine::DOKill(*rect);
    group->alpha = 0;
    rect->SetAnchoredPosition({0, kLowY});
    engine::DOFade(*group, 1, kMoveSeconds);
    engine::DOAnchorPosY(*rect, kHighY, kMoveSeconds);
    // Both delays count from the opening, not from the end of the rise, so the toast stands fully
    // shown from 0.3 s to 1.3 s. Only the sink carries the Close, which therefore runs once.
    engine::DOFade(*group, 0, kMoveSeconds)->SetDelay(kHoldUntil);
    engine::Ref<MMOUITip> self(this);
    engine::DOAnchorPosY(*rect, kLowY, kMoveSeconds)->SetDelay(kHoldUntil).OnComplete([self] {
        if (MMOUITip* tip = self.get()) tip->Close();
    });
}

// ---- spinner ----

MMOUIWaiting::MMOUIWaiting(const MMOUIWaiting& o)
    : MMOUIBase(o), mRotateSpeed(o.mRotateSpeed), mTsfLoading(o.mTsfLoading) {
    // The base's copy constructor clears the hooks; without setting this one again a copied
    // spinner would get no Update and stand still.
    hooks = kUpdate;
}

void MMOUIWaiting::Describe(engine::TypeBuilder<MMOUIWaiting>& t) {
    t.Field("mRotateSpeed", &MMOUIWaiting::mRotateSpeed).Field("mTsfLoading", &MMOUIWaiting::mTsfLoading);
}

void MMOSpinUnscaled(engine::Transform* pTransform, float pDegreesPerSecond) {
    if (!pTransform) return;
    const float dt = engine::World::Current().clock().unscaledDeltaTime();
    engine::Vec3 e = pTransform->localEulerAngles();
    // At -240 degrees per second a frame of 0.05 s adds -12, so 5 becomes -7. fmod keeps the sign
    // and holds the result within one turn either way, so the angle cannot grow without bound.
    e.z = std::fmod(e.z + pDegreesPerSecond * dt, 360.0f);
    pTransform->SetLocalEulerAngles(e);
}

void MMOUIWaiting::Update() { MMOSpinUnscaled(mTsfLoading.get(), mRotateSpeed); }

// ---- loading ----

void MMOUILoading::Describe(engine::TypeBuilder<MMOUILoading>& t) {
    t.Field("mGobFirstSign", &MMOUILoading::mGobFirstSign)
        .Field("mTxtProgress", &MMOUILoading::mTxtProgress)
        .Field("mImgProgress", &MMOUILoading::mImgProgress);
}

// The sign's own text has to be saved here, before OnInitOver can overwrite it with the no-network
// message; OnOpen puts it back.
void MMOUILoading::Awake() {
    if (engine::GameObject* sign = mGobFirstSign.get())
        mTxtFirstSign = engine::Ref<engine::Text>(sign->GetComponentInChildren<engine::Text>(true));
    if (engine::Text* t = mTxtFirstSign.get()) mFirstSignText = t->text;
}

bool MMOUILoading::FirstSignShown() const {
    engine::GameObject* sign = mGobFirstSign.get();
    return sign && sign->activeSelf();
}

const std::string& MMOUILoading::ProgressText() const {
    static const std::string none;
    engine::Text* t = mTxtProgress.get();
    return t ? t->text : none;
}

void MMOUILoading::OnOpen() {
    mWaitingForNetwork = false;
    mInitOverSent = false;
    // A fill still running from an earlier opening would otherwise complete into this one and call
    // OnInitOver too soon.
    if (mFillTween) mFillTween->Kill();
    if (engine::Text* t = mTxtFirstSign.get()) t->text = mFirstSignText;
    // One flag decides both the sign and the pace: a first run shows the sign and fills for 10 s,
    // a later one hides it and takes 1 s.
    const bool firstRun = !MMOUserData::Instance().HasFirstLoaded();
    if (engine::GameObject* sign = mGobFirstSign.get()) sign->SetActive(firstRun);
    engine::Image* fill = mImgProgress.get();
    if (!fill) return;
    fill->SetFillAmount(0);
    // Called once by hand so that the label reads 0% before the tween's first update.
    UpdateText();
    const float to = engine::World::Current().random().Range(kFillMin, kFillMax);
    engine::Ref<MMOUILoading> self(this);
    mFillTween = engine::DOFillAmount(*fill, to, firstRun ? kFirstRunSeconds : kSeconds);
    mFillTween->OnUpdate([self] {
        if (MMOUILoading* l = self.get()) l->UpdateText();
    });
    mFillTween->OnComplete([self] {
        if (MMOUILoading* l = self.get()) l->OnInitOver();
    });
}

void MMOUILoading::UpdateText() {
    engine::Text* t = mTxtProgress.get();
    if (!t) return;
    // The cast cuts off the fraction: a fill of 0.937 shows 93 and 0.999 shows 99, so 100 appears
    // only when the bar is full.
    const int percent = std::clamp(static_cast<int>(Progress() * 100), 0, 100);
    char buf[64];
    std::snprintf(buf, sizeof buf, kProgressFormat, percent);
    t->text = buf;
}

void MMOUILoading::CallInitOver() {
    if (mInitOverSent) return;  // the host's init callback once per opening
    // Set before the call, so a callback that leads back here cannot send a second time.
    mInitOverSent = true;
    if (DelInitOver) DelInitOver();
}

void MMOUILoading::OnInitOver() {
    if (engine::Device::NetworkReachable()) {
        CallInitOver();
        return;
    }
    if (engine::GameObject* sign = mGobFirstSign.get()) sign->SetActive(true);
    if (engine::Text* t = mTxtFirstSign.get()) t->text = kNoNetworkMessage;
    // Set only after the fill has ended without a network; until then NotifyInitOver just counts.
    mWaitingForNetwork = true;
}

// Takes the caller's word and does not test the network again. The waiting flag stays set, so a
// repeated notice gets as far as CallInitOver, which drops it.
void MMOUILoading::NotifyInitOver() {
    ++mInitNotices;
    if (!IsOpened() || !mWaitingForNetwork) return;
    if (engine::GameObject* sign = mGobFirstSign.get()) sign->SetActive(false);
    CallInitOver();
}

void MMOUILoading::FinishRest() {
    engine::Image* fill = mImgProgress.get();
    if (!fill) {
        OnLoadOver();
        return;
    }
    if (mFillTween) {
        // The callbacks are taken off before the kill, so the cancelled first fill can neither
        // touch the label nor reach OnInitOver.
        mFillTween->OnUpdate(nullptr).OnComplete(nullptr);
        mFillTween->Kill();
    }
    engine::Ref<MMOUILoading> self(this);
    mFillTween = engine::DOFillAmount(*fill, 1, kFinishSeconds);
    mFillTween->OnUpdate([self] {
        if (MMOUILoading* l = self.get()) l->UpdateText();
    });
    mFillTween->OnComplete([self] {
        if (MMOUILoading* l = self.get()) l->OnLoadOver();
    });
}

// DelLoadOver runs while the screen is still open; DelClose follows from Close. Without a fill
// image FinishRest comes straight here.
void MMOUILoading::OnLoadOver() {
    mFillTween.reset();
    if (DelLoadOver) DelLoadOver();
    Close();
}

// ---- help ----

void MMOUIHelp::Describe(engine::TypeBuilder<MMOUIHelp>& t) {
    t.Field("mBtnContact", &MMOUIHelp::mBtnContact);
    t.Method("OnClickContact", &MMOUIHelp::OnClickContact).Method("OnClickOK", &MMOUIHelp::OnClickOK);
}

void MMOUIHelp::OnInit() {
    MMOUIPop::OnInit();
    engine::Ref<MMOUIHelp> self(this);
    BindBtn(mBtnContact.get(), [self] {
        if (MMOUIHelp* help = self.get()) help->OnClickContact();
    });
}

void MMOUIHelp::OnOpen() {
    MMOUIPop::OnOpen();
    transform().SetAsLastSibling();  // the template places it before the hub, which would cover it
}

std::string MMOUIHelp::ContactLink(const std::string& pEMail, const std::string& pProductName) {
    std::string product = pProductName;
    const std::string cleaned = kCleanedText;
    const std::string filler = kMMOFillerText;
    // The search resumes behind the inserted filler. Starting again at the same place would never
    // end if the filler contained the text being replaced.
    for (size_t at = product.find(cleaned); at != std::string::npos; at = product.find(cleaned, at + filler.size()))
        product.replace(at, cleaned.size(), filler);
    // Encoded values hold no "{", so the second fill cannot see a token the first one put in.
    const std::string link = MMOFillToken(kMailFormat, engine::PercentEncode(pEMail, "@"));
    // Encoding turns an "&" in the product name into %26, so it stays part of the subject.
    return MMOFillToken(link, engine::PercentEncode(product), "{1}");
}

std::string MMOUIHelp::ContactLink() {
    const MMOConstConfig* config = MMOConstConfig::Instance();
    // Without a settings object the address is empty, and the link still carries the subject.
    return ContactLink(config ? config->EMail : std::string(), kProductName);
}

void MMOUIHelp::OnClickContact() { engine::Device::OpenURL(ContactLink()); }

}  // namespace reward
