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

const std::string& MMOUITip::Text() const {
    static const std::string none;
    engine::Text* t = mTxtTip.get();
    return t ? t->text : none;
}

void MMOUITip::OnOpen() {
    engine::CanvasGroup* group = mCvsBg.get();
    engine::RectTransform* rect = mRctBg.get();
    if (!group || !rect) return;
    engine::DOKill(*group);
    engine::DOKill(*rect);
    group->alpha = 0;
    rect->SetAnchoredPosition({0, kLowY});
    engine::DOFade(*group, 1, kMoveSeconds);
    engine::DOAnchorPosY(*rect, kHighY, kMoveSeconds);
    engine::DOFade(*group, 0, kMoveSeconds)->SetDelay(kHoldUntil);
    engine::Ref<MMOUITip> self(this);
    engine::DOAnchorPosY(*rect, kLowY, kMoveSeconds)->SetDelay(kHoldUntil).OnComplete([self] {
        if (MMOUITip* tip = self.get()) tip->Close();
    });
}

// ---- spinner ----

MMOUIWaiting::MMOUIWaiting(const MMOUIWaiting& o)
    : MMOUIBase(o), mRotateSpeed(o.mRotateSpeed), mTsfLoading(o.mTsfLoading) {
    hooks = kUpdate;
}

void MMOUIWaiting::Describe(engine::TypeBuilder<MMOUIWaiting>& t) {
    t.Field("mRotateSpeed", &MMOUIWaiting::mRotateSpeed).Field("mTsfLoading", &MMOUIWaiting::mTsfLoading);
}

void MMOSpinUnscaled(engine::Transform* pTransform, float pDegreesPerSecond) {
    if (!pTransform) return;
    const float dt = engine::World::Current().clock().unscaledDeltaTime();
    engine::Vec3 e = pTransform->localEulerAngles();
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
    if (mFillTween) mFillTween->Kill();
    if (engine::Text* t = mTxtFirstSign.get()) t->text = mFirstSignText;
    const bool firstRun = !MMOUserData::Instance().HasFirstLoaded();
    if (engine::GameObject* sign = mGobFirstSign.get()) sign->SetActive(firstRun);
    engine::Image* fill = mImgProgress.get();
    if (!fill) return;
    fill->SetFillAmount(0);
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
    const int percent = std::clamp(static_cast<int>(Progress() * 100), 0, 100);
    char buf[64];
    std::snprintf(buf, sizeof buf, kProgressFormat, percent);
    t->text = buf;
}

void MMOUILoading::CallInitOver() {
    if (mInitOverSent) return;  // the host's init callback once per opening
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
    mWaitingForNetwork = true;
}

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

void MMOUILoading::OnLoadOver() {
    mFillTween.reset();
    if (DelLoadOver) DelLoadOver();
    Close();
}

// ---- help ----

void MMOUIHelp::Describe(engine::TypeBuilder<MMOUIHelp>& t) { t.Field("mBtnContact", &MMOUIHelp::mBtnContact); }

void MMOUIHelp::OnInit() {
    MMOUIPop::OnInit();
    engine::Ref<MMOUIHelp> self(this);
    BindBtn(mBtnContact.get(), [self] {
        if (MMOUIHelp* help = self.get()) help->OnClickContact();
    });
}

std::string MMOUIHelp::ContactLink() {
    std::string product = kProductName;
    const std::string cleaned = kCleanedText;
    for (size_t at = product.find(cleaned); at != std::string::npos; at = product.find(cleaned, at))
        product.replace(at, cleaned.size(), kMMOFillerText);
    const MMOConstConfig* config = MMOConstConfig::Instance();
    const std::string mail = config ? config->EMail : std::string();
    char buf[512];
    std::snprintf(buf, sizeof buf, kMailFormat, mail.c_str(), product.c_str());
    return buf;
}

void MMOUIHelp::OnClickContact() { engine::Device::OpenURL(ContactLink()); }

}  // namespace reward
