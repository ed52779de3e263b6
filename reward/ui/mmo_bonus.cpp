/*
 * Offers rewards on pop-ups and a card, and floats a bubble whose tap is handed to a callback.
 * OnInit binds the buttons once, OnOpen resets the state of one opening, and SetType or ConfigSkin
 * then fills in what the opener knows. An accepted offer goes through ShowRV, whose callback
 * compares the opening number it captured with mOpening before it touches the screen. The flags
 * mPaid, mDone and mCollecting are set before money moves or a screen leaves, so a late tap or
 * advert result finds the opening already settled.
 */
#include "reward/ui/mmo_bonus.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/tweens.h"
#include "reward/lists/mmo_task_list.h"
#include "reward/mmo_agent.h"
#include "reward/mmo_const_config.h"
#include "reward/mmo_user_data.h"
#include "reward/mmo_utils.h"
#include "reward/widgets/res_shower.h"

namespace reward {

namespace {

IMMOAgent& Agent() { return MMOAgentManager::Instance(); }
MMOInnerSDKManager& Sdk() { return MMOInnerSDKManager::Instance(); }

std::string Reward(int pCount) { return kMMORewardPrefix + std::to_string(pCount); }

// An unset widget reference is skipped, here and in the helpers below, so a screen that lacks a
// label or button still opens and pays.
void SetText(const engine::Ref<engine::Text>& pText, const std::string& pValue) {
    if (engine::Text* t = pText.get()) t->text = pValue;
}

void SetInteractable(const engine::Ref<engine::Button>& pBtn, bool pOn) {
    if (engine::Button* b = pBtn.get()) b->interactable = pOn;
}

// The pulse loops without end and can be stopped at any scale between 1 and 1.2, so the scale is
// put back to 1 after the kill.
void StopPulse(const engine::Ref<engine::Button>& pBtn) {
    if (engine::Button* b = pBtn.get()) {
        engine::DOKill(b->transform());
        b->transform().SetLocalScale({1, 1, 1});
    }
}

// Gives the payment a position even when the amount label is missing: the pop-up's own transform
// stands in.
engine::Vec3 WorldPosition(const engine::Ref<engine::Text>& pText, const engine::Transform& pFallback) {
    if (engine::Text* t = pText.get()) return t->transform().position();
    return pFallback.position();
}

}  // namespace

// The scale is reset before the new tween because the yoyo swings between the starting scale and
// the target. Started from a leftover 1.1, the button would swing between 1.1 and 1.2. One full
// swing takes 0.6 s.
void MMOPulseButton(engine::Button* pBtn) {
    if (!pBtn) return;
    engine::DOKill(pBtn->transform());
    pBtn->transform().SetLocalScale({1, 1, 1});
    engine::DOScale(pBtn->transform(), kMMOPulseScale, kMMOPulseSeconds)
        ->SetLoops(-1, engine::LoopType::Yoyo)
        .SetEase(engine::Ease::Linear);
}

// ---- the general bonus ----

MMOUIBonusGeneral::MMOUIBonusGeneral(const MMOUIBonusGeneral& o)
    : MMOUIPop(o), mTxtTitle(o.mTxtTitle), mTxtBonus(o.mTxtBonus), mTxtAdBonus(o.mTxtAdBonus), mBtnAd(o.mBtnAd),
      mBtnNo(o.mBtnNo) {}

// Registers the same five widget references that the copy constructor carries over, so a new
// widget field belongs in both. The amount, the opening number and the paid flag are in neither: a
// copy starts with their defaults.
void MMOUIBonusGeneral::Describe(engine::TypeBuilder<MMOUIBonusGeneral>& t) {
    t.Field("mTxtTitle", &MMOUIBonusGeneral::mTxtTitle)
        .Field("mTxtBonus", &MMOUIBonusGeneral::mTxtBonus)
        .Field("mTxtAdBonus", &MMOUIBonusGeneral::mTxtAdBonus)
        .Field("mBtnAd", &MMOUIBonusGeneral::mBtnAd)
        .Field("mBtnNo", &MMOUIBonusGeneral::mBtnNo);
    t.Method("OnClickAd", &MMOUIBonusGeneral::OnClickAd).Method("OnClickNo", &MMOUIBonusGeneral::OnClickNo);
}

// From the limit on, m is a hundredth of the gap to the ceiling, so offers shrink as the gap
// closes. A balance of 95000 gives m = 50 and a draw in 30..49; 98000 gives m = 20 and a draw in
// 0..19, where 0 becomes 1; 99950 gives m = 0 and always 1. A balance above the ceiling makes m
// zero or negative and also offers 1.
int MMOUIBonusGeneral::DrawBonus(int pBalance) {
    if (pBalance < kLowBalanceLimit) return MMOUtils::RandomInt(kLowMin, kLowMax);
    const int m = (kBalanceCeiling - pBalance) / 100;
    // Near the ceiling the window m-20..m-1 reaches below 1: those draws (all of them once m <= 1) offer 1.
    return std::max(1, MMOUtils::RandomInt(m - 20, m - 1));
}

std::string MMOUIBonusGeneral::Title(MMOBonusType pType) {
    switch (pType) {
        case MMOBonusType::LevelProgress:
            return "Milestone bonus!";
        case MMOBonusType::PerfectPass:
            return "Perfect pass!";
        case MMOBonusType::Bubble:
            return "Lucky bubble!";
    }
    // Reached by a value without a case above, which still gets a usable title.
    return "Bonus!";
}

std::string MMOUIBonusGeneral::AdPosition(MMOBonusType pType) {
    switch (pType) {
        case MMOBonusType::LevelProgress:
            return kMMOPlaceBonusLevel;
        case MMOBonusType::PerfectPass:
            return kMMOPlaceBonusPerfect;
        case MMOBonusType::Bubble:
            return kMMOPlaceBonusBubble;
    }
    // A value without a case shares the level position, so ShowRV and the show log still receive a
    // known one.
    return kMMOPlaceBonusLevel;
}

void MMOUIBonusGeneral::OnInit() {
    MMOUIPop::OnInit();
    // The callbacks hold a reference that is looked up at the tap, not a raw this, so a tap does
    // nothing once the screen is gone.
    engine::Ref<MMOUIBonusGeneral> self(this);
    BindBtn(mBtnAd.get(), [self] {
        if (MMOUIBonusGeneral* s = self.get()) s->OnClickAd();
    });
    BindBtn(mBtnNo.get(), [self] {
        if (MMOUIBonusGeneral* s = self.get()) s->OnClickNo();
    });
}

// Raising mOpening cuts off adverts started in an earlier opening. The amount is drawn once and
// kept, so the labels and the later payment agree: a draw of 70 shows 70 and 140. The title and
// type are still those of the previous opening until SetType runs.
void MMOUIBonusGeneral::OnOpen() {
    MMOUIPop::OnOpen();
    ++mOpening;
    mPaid = false;
    mBonusCount = DrawBonus(Agent().Diamond());
    SetText(mTxtBonus, Reward(mBonusCount));
    SetText(mTxtAdBonus, Reward(2 * mBonusCount));
    SetInteractable(mBtnAd, true);
    SetInteractable(mBtnNo, true);
    MMOPulseButton(mBtnAd.get());
}

// Runs once per opening, after OnOpen, since each call logs a show. The true passed here marks the
// offer as shown; WatchResult logs the same type with false once the advert was watched. OnClickAd
// later uses the type stored here to pick its position.
void MMOUIBonusGeneral::SetType(MMOBonusType pType) {
    mBonusType = pType;
    SetText(mTxtTitle, Title(pType));
    Sdk().LogGeneralBonusRV(pType, true);
    Sdk().LogRVBtnShow(AdPosition(pType));
}

// Starting an advert settles nothing: mPaid stays false and both buttons stay enabled, so the
// plain amount can still be taken meanwhile. If two adverts were started in one opening, both
// callbacks carry the same number, and the mPaid check in WatchResult lets only the first watched
// one pay.
void MMOUIBonusGeneral::OnClickAd() {
    if (mPaid) return;
    engine::Ref<MMOUIBonusGeneral> self(this);
    const int opening = mOpening;
    Agent().ShowRV(AdPosition(mBonusType), [self, opening](bool watched) {
        MMOUIBonusGeneral* s = self.get();
        // The advert may end after the player took the plain amount, or after the pop-up closed.
        if (!s || s->mOpening != opening || !s->IsOpened()) return;
        s->WatchResult(watched);
    });
}

void MMOUIBonusGeneral::WatchResult(bool pWatched) {
    if (!pWatched || mPaid) return;  // a failed advert changes nothing: the plain amount is still on offer
    Sdk().LogGeneralBonusRV(mBonusType, false);
    Pay(2 * mBonusCount);
}

void MMOUIBonusGeneral::OnClickNo() {
    if (mPaid) return;
    Pay(mBonusCount);
}

// Both ways of being paid end here, and their callers have checked mPaid. The flag is set before
// GetBonus, so anything that comes back into this screen during the payment finds it settled. The
// label's position is read before PopOut begins.
void MMOUIBonusGeneral::Pay(int pCount) {
    mPaid = true;
    SetInteractable(mBtnAd, false);
    SetInteractable(mBtnNo, false);
    StopPulse(mBtnAd);
    Agent().GetBonus(WorldPosition(mTxtBonus, transform()), pCount);
    PopOut();
}

// ---- the install bonus ----

MMOUIBonusInstall::MMOUIBonusInstall(const MMOUIBonusInstall& o)
    : MMOUIPop(o), mTxtTitle(o.mTxtTitle), mTxtBonus(o.mTxtBonus), mBtnYes(o.mBtnYes), mBtnNo(o.mBtnNo) {}

void MMOUIBonusInstall::Describe(engine::TypeBuilder<MMOUIBonusInstall>& t) {
    t.Field("mTxtTitle", &MMOUIBonusInstall::mTxtTitle)
        .Field("mTxtBonus", &MMOUIBonusInstall::mTxtBonus)
        .Field("mBtnYes", &MMOUIBonusInstall::mBtnYes)
        .Field("mBtnNo", &MMOUIBonusInstall::mBtnNo);
    t.Method("OnClickYes", &MMOUIBonusInstall::OnClickYes).Method("OnClickNo", &MMOUIBonusInstall::OnClickNo);
}

void MMOUIBonusInstall::OnInit() {
    MMOUIPop::OnInit();
    engine::Ref<MMOUIBonusInstall> self(this);
    BindBtn(mBtnYes.get(), [self] {
        if (MMOUIBonusInstall* s = self.get()) s->OnClickYes();
    });
    BindBtn(mBtnNo.get(), [self] {
        if (MMOUIBonusInstall* s = self.get()) s->OnClickNo();
    });
}

// No later call supplies a type here, so the title and the show log are handled at once. A remote
// value of 500 gives the title "Install bonus: 500"; without a config, or with -20, the offer
// still opens and shows 0.
void MMOUIBonusInstall::OnOpen() {
    MMOUIPop::OnOpen();
    ++mOpening;
    mDone = false;
    const MMOConstConfig* config = MMOConstConfig::Instance();
    const int remote = config ? Sdk().GetConfigInt(config->BonusDiamondParam) : 0;
    if (remote < 0) engine::LogWarning("MMO: the remote install bonus ", remote, " is below 0; 0 is offered");
    mBonusCount = std::max(remote, 0);  // a negative remote amount would take balance away
    SetText(mTxtTitle, MMOFillToken(kTitleFormat, std::to_string(mBonusCount)));
    SetText(mTxtBonus, Reward(mBonusCount));
    SetInteractable(mBtnYes, true);
    SetInteractable(mBtnNo, true);
    MMOPulseButton(mBtnYes.get());
    Sdk().LogRVBtnShow(kMMOPlaceBonusInstall);
}

// As in the general bonus, the advert leaves the buttons enabled until a result or a refusal
// arrives. A refusal in the meantime sets mDone, and WatchResult then ignores the advert.
void MMOUIBonusInstall::OnClickYes() {
    if (mDone) return;
    engine::Ref<MMOUIBonusInstall> self(this);
    const int opening = mOpening;
    Agent().ShowRV(kMMOPlaceBonusInstall, [self, opening](bool watched) {
        MMOUIBonusInstall* s = self.get();
        if (!s || s->mOpening != opening || !s->IsOpened()) return;
        s->WatchResult(watched);
    });
}

// Unlike the general bonus, either result ends the offer, so the buttons go first. A watched
// advert is logged even when the amount is 0, but GetBonus is then skipped.
void MMOUIBonusInstall::WatchResult(bool pWatched) {
    if (mDone) return;
    DisableButtons();
    if (pWatched) {
        Sdk().LogInstallRV(MMOEventValue::Watched);
        if (mBonusCount > 0) Agent().GetBonus(WorldPosition(mTxtBonus, transform()), mBonusCount);
    }
    PopOut();  // a failed advert closes the offer without payment
}

// The refusal is settled before the interstitial is requested. No callback is passed to ShowIV, so
// the pop-up leaves without waiting for a result.
void MMOUIBonusInstall::OnClickNo() {
    if (mDone) return;
    DisableButtons();
    Sdk().LogInstallRV(MMOEventValue::Refused);
    Agent().ShowIV(kMMOPlaceInstallRefused);
    PopOut();
}

// Disabled buttons stop taps only; an advert result does not pass through them, which is why mDone
// is set as well.
void MMOUIBonusInstall::DisableButtons() {
    mDone = true;
    SetInteractable(mBtnYes, false);
    SetInteractable(mBtnNo, false);
    StopPulse(mBtnYes);
}

// ---- the bubble ----

MMOUIBubble::MMOUIBubble(const MMOUIBubble& o) : MMOUIBase(o), mRctBubble(o.mRctBubble), mBtnBubble(o.mBtnBubble) {}

void MMOUIBubble::Describe(engine::TypeBuilder<MMOUIBubble>& t) {
    t.Field("mRctBubble", &MMOUIBubble::mRctBubble).Field("mBtnBubble", &MMOUIBubble::mBtnBubble);
    t.Method("OnClickBubble", &MMOUIBubble::OnClickBubble);
}

void MMOUIBubble::OnInit() {
    engine::Ref<MMOUIBubble> self(this);
    BindBtn(mBtnBubble.get(), [self] {
        if (MMOUIBubble* s = self.get()) s->OnClickBubble();
    });
}

// The end of the rise is what closes an untapped bubble, so without a rect the screen closes at
// once instead of staying open. The kill keeps a rise left from an earlier opening from moving
// this bubble or closing it early. The two x draws are independent, so the path slants: from -300
// to 200 it drifts 50 units a second while rising 264.
void MMOUIBubble::OnOpen() {
    engine::RectTransform* bubble = mRctBubble.get();
    if (!bubble) {
        engine::LogError("MMO: the bubble screen has no bubble; it closes");
        Close();
        return;
    }
    bubble->gameObject().SetActive(true);
    engine::DOKill(*bubble);
    const float x0 = static_cast<float>(MMOUtils::RandomInt(kMinX, kMaxX));
    const float x1 = static_cast<float>(MMOUtils::RandomInt(kMinX, kMaxX));
    bubble->SetAnchoredPosition({x0, kStartY});
    engine::Ref<MMOUIBubble> self(this);
    engine::DOAnchorPos(*bubble, {x1, kEndY}, kRiseSeconds)->SetEase(engine::Ease::Linear).OnComplete([self] {
        if (MMOUIBubble* s = self.get()) s->Close();
    });
}

// The opened check keeps a second tap from running the callback again after the close. The
// callback is tested because calling an empty std::function throws. Killing the rise keeps its
// completion from calling Close a second time.
void MMOUIBubble::OnClickBubble() {
    if (!IsOpened()) return;
    if (DelClickBubble) DelClickBubble();
    if (engine::RectTransform* bubble = mRctBubble.get()) engine::DOKill(*bubble);
    Close();
}

// ---- the skin-piece card ----

MMOUISkinPiece::MMOUISkinPiece(const MMOUISkinPiece& o)
    : MMOUIBase(o), mImgIcon(o.mImgIcon), mTxtName(o.mTxtName), mTxtAddCount(o.mTxtAddCount),
      mImgProgress(o.mImgProgress), mTxtProgress(o.mTxtProgress), mBtnDouble(o.mBtnDouble), mBtnClaim(o.mBtnClaim),
      mGobSkin(o.mGobSkin), mTsfHead(o.mTsfHead), mTsfBtns(o.mTsfBtns), mTsfCard(o.mTsfCard), mTsfFront(o.mTsfFront),
      mTsfBack(o.mTsfBack) {}

void MMOUISkinPiece::Describe(engine::TypeBuilder<MMOUISkinPiece>& t) {
    t.Field("mImgIcon", &MMOUISkinPiece::mImgIcon)
        .Field("mTxtName", &MMOUISkinPiece::mTxtName)
        .Field("mTxtAddCount", &MMOUISkinPiece::mTxtAddCount)
        .Field("mImgProgress", &MMOUISkinPiece::mImgProgress)
        .Field("mTxtProgress", &MMOUISkinPiece::mTxtProgress)
        .Field("mBtnDouble", &MMOUISkinPiece::mBtnDouble)
        .Field("mBtnClaim", &MMOUISkinPiece::mBtnClaim)
        .Field("mGobSkin", &MMOUISkinPiece::mGobSkin)
        .Field("mTsfHead", &MMOUISkinPiece::mTsfHead)
        .Field("mTsfBtns", &MMOUISkinPiece::mTsfBtns)
        .Field("mTsfCard", &MMOUISkinPiece::mTsfCard)
        .Field("mTsfFront", &MMOUISkinPiece::mTsfFront)
        .Field("mTsfBack", &MMOUISkinPiece::mTsfBack);
    t.Method("OnClickDouble", &MMOUISkinPiece::OnClickDouble).Method("OnClickClaim", &MMOUISkinPiece::OnClickClaim);
}

void MMOUISkinPiece::OnInit() {
    engine::Ref<MMOUISkinPiece> self(this);
    BindBtn(mBtnDouble.get(), [self] {
        if (MMOUISkinPiece* s = self.get()) s->OnClickDouble();
    });
    BindBtn(mBtnClaim.get(), [self] {
        if (MMOUISkinPiece* s = self.get()) s->OnClickClaim();
    });
}

// Undoes what Collect left behind, when the card had shrunk to nothing at the target and the
// target was showing. The flip lasts 0.6 s: the back narrows until 0.3 s, then the front widens
// from the edge-on scale 0 set here. ConfigSkin fills in the texts afterwards.
void MMOUISkinPiece::OnOpen() {
    ++mOpening;
    mCollecting = false;
    SetInteractable(mBtnDouble, true);
    SetInteractable(mBtnClaim, true);
    if (engine::GameObject* target = mGobSkin.get()) {
        target->SetActive(false);
        target->transform().SetLocalScale({1, 1, 1});
    }
    engine::Transform* head = mTsfHead.get();
    engine::Transform* btns = mTsfBtns.get();
    engine::Transform* card = mTsfCard.get();
    engine::Transform* front = mTsfFront.get();
    engine::Transform* back = mTsfBack.get();
    if (head) head->SetLocalScale({0, 0, 0});
    if (btns) btns->SetLocalScale({0, 0, 0});
    if (back) back->SetLocalScale({1, 1, 1});
    if (front) front->SetLocalScale({0, 1, 1});
    if (card) {
        // An earlier sequence must stop before the position and scale are reset, or it would
        // overwrite them on its next step.
        engine::DOKill(*card);
        card->SetLocalPosition({0, 0, 0});
        card->SetLocalScale({1, 1, 1});
        // The whole sequence has the card as its target, so one DOKill on the card, here or in
        // Collect, also stops the parts that move the back, front, heading and buttons.
        auto seq = engine::DOSequence(engine::TweenTarget::Of(*card));
        seq->Append(engine::DOLocalJump(*card, {0, kLiftY, 0}, kJumpHeight, 1, kFlipSeconds));
        if (back) seq->Join(engine::DOScaleX(*back, 0, kFlipSeconds)->SetEase(engine::Ease::Linear).Ptr());
        if (front) seq->Append(engine::DOScaleX(*front, 1, kFlipSeconds)->SetEase(engine::Ease::Linear).Ptr());
        else
            seq->AppendInterval(kFlipSeconds);
        // Insert sets a start time counted from the beginning of the sequence, so heading and
        // buttons grow along with the front. Append would hold them back until 0.6 s.
        if (head) seq->Insert(kFlipSeconds, engine::DOScale(*head, 1, kFlipSeconds)->SetEase(engine::Ease::OutBack).Ptr());
        if (btns) seq->Insert(kFlipSeconds, engine::DOScale(*btns, 1, kFlipSeconds)->SetEase(engine::Ease::OutBack).Ptr());
    } else {
        // Without a card no sequence runs, and heading and buttons would stay at scale 0 with
        // nothing to tap.
        if (head) head->SetLocalScale({1, 1, 1});
        if (btns) btns->SetLocalScale({1, 1, 1});
    }
    Sdk().LogRVBtnShow(kMMOPlaceSkinPiece);
}

// Keeps the skin and the award for DoubleGet. The count comes from the save data, so the pieces
// must be added before this call. With 7 of 20 pieces the bar fills to 0.35 and the text reads "7
// / 20"; a total of 0 leaves the bar empty and avoids the division.
void MMOUISkinPiece::ConfigSkin(const MMODataSkin& pData, int pAddCount) {
    mSkinData = pData;
    mAddCount = pAddCount;
    if (engine::Image* icon = mImgIcon.get()) icon->sprite = MMOUtils::LoadSkinIcon(pData.SkinID);
    SetText(mTxtName, pData.SkinName);
    SetText(mTxtAddCount, Reward(pAddCount));
    const int n = MMOUserData::Instance().GetSkinPieceCount(pData.SkinID);
    const float fill = pData.TotalCount > 0 ? static_cast<float>(n) / static_cast<float>(pData.TotalCount) : 0.0f;
    if (engine::Image* bar = mImgProgress.get()) bar->SetFillAmount(fill);
    SetText(mTxtProgress, std::to_string(n) + kProgressSeparator + std::to_string(pData.TotalCount));
}

void MMOUISkinPiece::OnClickDouble() {
    if (mCollecting) return;
    engine::Ref<MMOUISkinPiece> self(this);
    const int opening = mOpening;
    Agent().ShowRV(kMMOPlaceSkinPiece, [self, opening](bool watched) {
        MMOUISkinPiece* s = self.get();
        if (!s || s->mOpening != opening || !s->IsOpened()) return;
        s->DoubleGet(watched);
    });
}

// The first award is already saved, so adding mAddCount once more makes it double: an award of 3
// adds 3 and the label shows 6. The mCollecting check matters when the player claims while the
// advert runs, because the screen stays open during the card's flight and the callback's own
// checks still pass.
void MMOUISkinPiece::DoubleGet(bool pWatched) {
    if (!pWatched || mCollecting) return;  // a failed advert changes nothing; claim still takes the award
    Sdk().LogClaimSkin(MMOEventValue::DoubleClaim);
    MMOUserData::Instance().AddSkinPieceCount(mSkinData.SkinID, mAddCount);
    SetText(mTxtAddCount, Reward(2 * mAddCount));
    Collect();  // the bar keeps the count it showed: the card flies away at once
}

// Writes nothing to the save data, since the award was stored before the card opened.
void MMOUISkinPiece::OnClickClaim() {
    if (mCollecting) return;
    Sdk().LogClaimSkin(MMOEventValue::Claim);
    Collect();
}

// Runs 1.6 s in all: the card shrinks until 0.5 s, flies until 1.3 s and vanishes by 1.6 s, and
// only then does the screen close. Without a card there is nothing to wait for and it closes at
// once.
void MMOUISkinPiece::Collect() {
    if (mCollecting) return;
    mCollecting = true;
    SetInteractable(mBtnDouble, false);
    SetInteractable(mBtnClaim, false);
    engine::Transform* card = mTsfCard.get();
    engine::Ref<MMOUISkinPiece> self(this);
    if (!card) {
        Close();
        return;
    }
    // A tap can come before the flip has ended; its sequence would otherwise go on scaling the
    // same card, heading and buttons.
    engine::DOKill(*card);
    auto seq = engine::DOSequence(engine::TweenTarget::Of(*card));
    seq->Append(engine::DOScale(*card, kShrinkTo, kShrinkSeconds)->SetEase(engine::Ease::InBack).Ptr());
    if (engine::Transform* head = mTsfHead.get())
        seq->Join(engine::DOScale(*head, 0, kHideSeconds)->SetEase(engine::Ease::InBack).Ptr());
    if (engine::Transform* btns = mTsfBtns.get())
        seq->Join(engine::DOScale(*btns, 0, kHideSeconds)->SetEase(engine::Ease::InBack).Ptr());
    seq->AppendCallback([self] {
        if (MMOUISkinPiece* s = self.get())
            if (engine::GameObject* target = s->mGobSkin.get()) target->SetActive(true);
    });
    // The destination is fixed at the tap, while the target is still hidden, so the flight does
    // not follow a target that moves later. Without a target the card jumps on the spot and the
    // closing steps still run.
    const engine::Vec3 to = mGobSkin.get() ? mGobSkin.get()->transform().position() : card->position();
    seq->Append(engine::DOJump(*card, to, kFlyHeight, 1, kFlySeconds));
    seq->Append(engine::DOScale(*card, 0, kVanishSeconds));
    seq->AppendCallback([self] {
        if (MMOUISkinPiece* s = self.get()) s->Close();
    });
}

}  // namespace reward
