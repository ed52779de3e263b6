// The module's bonus pop-ups: the general bonus after a level or from the bubble (an advert doubles it), the
// install bonus (an advert pays a remotely set amount), the floating bubble and the skin-piece card (an advert
// doubles the pieces just awarded).
//
// The host holds the balance: these screens read it through MMOAgentManager::Diamond, pay through GetBonus (the
// position is the amount label's world position, where a coin flight may start) and show adverts through ShowRV
// and ShowIV. Whoever opens a screen learns of its end through DelClose.
//
// One payment per opening: the first paying tap (or advert result) disables both buttons, and an advert result
// that arrives after the opening paid, closed or was followed by another opening pays nothing. Amounts are never
// below 0, so a bonus never lowers the balance. Draws go through MMOUtils::RandomInt (tests script them). All
// tweens run on the scaled game clock. Main thread only.
#pragma once

#include <functional>
#include <string>

#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "reward/mmo_inner_sdk_manager.h"
#include "reward/mmo_tables.h"
#include "reward/ui/mmo_ui_base.h"

namespace reward {

// Advert positions of the bonus screens.
inline constexpr const char* kMMOPlaceBonusLevel = "mmo_bonus_level_progress";
inline constexpr const char* kMMOPlaceBonusPerfect = "mmo_bonus_perfect_pass";
inline constexpr const char* kMMOPlaceBonusBubble = "mmo_bonus_bubble";
inline constexpr const char* kMMOPlaceBonusInstall = "mmo_bonus_install";
inline constexpr const char* kMMOPlaceInstallRefused = "mmo_install_refused";  // the interstitial after a refusal
inline constexpr const char* kMMOPlaceSkinPiece = "mmo_skin_piece";

// The advert button's endless pulse: to kPulseScale over kPulseSeconds, linear, back and forth.
inline constexpr float kMMOPulseScale = 1.2f;
inline constexpr float kMMOPulseSeconds = 0.3f;
// Starts the pulse on pBtn from scale 1 (the pulse of an earlier opening stopped first); null: nothing.
void MMOPulseButton(engine::Button* pBtn);

// The general bonus: an amount drawn at every opening, paid as it stands (no) or twice after an advert.
class MMOUIBonusGeneral : public MMOUIPop {
public:
    std::string UIName() const override { return "MMOUIBonusGeneral"; }
    static constexpr int kLowBalanceLimit = 95000;  // below it the offer is a draw in kLowMin..kLowMax
    static constexpr int kLowMin = 55, kLowMax = 99;
    static constexpr int kBalanceCeiling = 100000;  // from kLowBalanceLimit on, offers shrink toward it

    MMOUIBonusGeneral() { IsStack = true; }
    MMOUIBonusGeneral(const MMOUIBonusGeneral& o);

    // The offer for host balance pBalance: below kLowBalanceLimit a draw in 55..99; otherwise, with
    // m = (kBalanceCeiling - pBalance) / 100 (truncated), a draw in m-20..m-1 raised to 1 when below it.
    static int DrawBonus(int pBalance);
    static std::string Title(MMOBonusType pType);
    static std::string AdPosition(MMOBonusType pType);

    // Called by the module right after OpenUI: the title and the show analytics of the type.
    void SetType(MMOBonusType pType);
    void OnClickAd();               // a rewarded advert at the type's position; WatchResult hears it
    void WatchResult(bool pWatched);  // watched: twice the amount paid, then PopOut; not watched: nothing
    void OnClickNo();               // the amount paid, then PopOut

    MMOBonusType Type() const { return mBonusType; }
    int BonusCount() const { return mBonusCount; }
    engine::Text* TitleText() const { return mTxtTitle.get(); }
    engine::Text* BonusText() const { return mTxtBonus.get(); }
    engine::Text* AdBonusText() const { return mTxtAdBonus.get(); }
    engine::Button* AdButton() const { return mBtnAd.get(); }
    engine::Button* NoButton() const { return mBtnNo.get(); }
    static void Describe(engine::TypeBuilder<MMOUIBonusGeneral>& t);

protected:
    void OnInit() override;  // binds the two buttons
    void OnOpen() override;  // draws the amount, enables the buttons, pulses the advert button

private:
    void Pay(int pCount);  // disables both buttons, GetBonus at the amount label, PopOut

    engine::Ref<engine::Text> mTxtTitle, mTxtBonus, mTxtAdBonus;
    engine::Ref<engine::Button> mBtnAd, mBtnNo;
    MMOBonusType mBonusType = MMOBonusType::LevelProgress;
    int mBonusCount = 55;  // the offered amount
    int mOpening = 0;      // counts openings: an advert result of an earlier one pays nothing
    bool mPaid = false;
};

// The install bonus: a remotely set amount (MMOConstConfig::BonusDiamondParam), paid only after a watched advert.
// A refusal shows an interstitial advert instead.
class MMOUIBonusInstall : public MMOUIPop {
public:
    std::string UIName() const override { return "MMOUIBonusInstall"; }
    static constexpr const char* kTitleFormat = "Install bonus: {0}";  // {0}: the amount

    MMOUIBonusInstall() { IsStack = true; }
    MMOUIBonusInstall(const MMOUIBonusInstall& o);

    void OnClickYes();                // a rewarded advert at the install position
    void WatchResult(bool pWatched);  // watched: the amount paid; either way PopOut
    void OnClickNo();                 // logged as refused, an interstitial, PopOut

    int BonusCount() const { return mBonusCount; }
    engine::Text* TitleText() const { return mTxtTitle.get(); }
    engine::Text* BonusText() const { return mTxtBonus.get(); }
    engine::Button* YesButton() const { return mBtnYes.get(); }
    engine::Button* NoButton() const { return mBtnNo.get(); }
    static void Describe(engine::TypeBuilder<MMOUIBonusInstall>& t);

protected:
    void OnInit() override;  // binds the two buttons
    void OnOpen() override;  // reads the amount (a missing, bad or negative value offers 0), pulses accept

private:
    void DisableButtons();

    engine::Ref<engine::Text> mTxtTitle, mTxtBonus;
    engine::Ref<engine::Button> mBtnYes, mBtnNo;
    int mBonusCount = 1000;  // the offered amount [Limit: >= 0]
    int mOpening = 0;
    bool mDone = false;  // a button answered this opening
};

// The floating bubble: it rises from below the screen to above it at random x positions over kRiseSeconds,
// then closes. A tap runs DelClickBubble (the module opens the bubble bonus) and closes it; it pays nothing itself.
class MMOUIBubble : public MMOUIBase {
public:
    std::string UIName() const override { return "MMOUIBubble"; }
    static constexpr float kStartY = -1320, kEndY = 1320;  // canvas units, anchored y of the rise's two ends
    static constexpr int kMinX = -370, kMaxX = 369;        // canvas units, each end's x drawn in this range
    static constexpr float kRiseSeconds = 10;

    std::function<void()> DelClickBubble;  // set by the module

    MMOUIBubble() { IsStack = false; }
    MMOUIBubble(const MMOUIBubble& o);
    void OnClickBubble();
    engine::RectTransform* BubbleRect() const { return mRctBubble.get(); }
    engine::Button* BubbleButton() const { return mBtnBubble.get(); }
    static void Describe(engine::TypeBuilder<MMOUIBubble>& t);

protected:
    void OnInit() override;  // the bubble's button runs OnClickBubble
    void OnOpen() override;  // places the bubble below the screen and starts the rise

private:
    engine::Ref<engine::RectTransform> mRctBubble;
    engine::Ref<engine::Button> mBtnBubble;
};

// The skin-piece card: the skin whose pieces the module has just added, on a card that flips over as it opens.
// Claim keeps the award; an advert (double) adds the same pieces again. Either way the card flies into mGobSkin
// and the screen closes.
//
// Opening: the card jumps to (0, 100) (height 200, 0.3 s) while its back narrows to nothing (0.3 s, linear);
// then the front widens (0.3 s, linear) while heading and buttons grow in (0.3 s, back-out).
// Collect: the card shrinks to 0.2 (0.5 s, back-in) while heading and buttons shrink away (0.3 s, back-in); the
// target shows; the card jumps to it (height 100, 0.8 s), shrinks to 0 (0.3 s); the screen closes.
class MMOUISkinPiece : public MMOUIBase {
public:
    std::string UIName() const override { return "MMOUISkinPiece"; }
    static constexpr float kFlipSeconds = 0.3f;
    static constexpr float kJumpHeight = 200;       // canvas units, the opening's jump
    static constexpr float kLiftY = 100;            // canvas units, where the card rests after the jump
    static constexpr float kShrinkSeconds = 0.5f;   // the card, at the collect's start
    static constexpr float kShrinkTo = 0.2f;
    static constexpr float kHideSeconds = 0.3f;     // heading and buttons, at the collect's start
    static constexpr float kFlyHeight = 100;        // canvas units, the jump into the target
    static constexpr float kFlySeconds = 0.8f;
    static constexpr float kVanishSeconds = 0.3f;
    static constexpr float kCollectSeconds = kShrinkSeconds + kFlySeconds + kVanishSeconds;
    static constexpr const char* kProgressSeparator = " / ";  // "n / TotalCount"

    MMOUISkinPiece() { IsStack = true; }
    MMOUISkinPiece(const MMOUISkinPiece& o);

    // Called by the module right after OpenUI, once the pieces are in the save data: the skin's icon and name,
    // the award, and the progress with the award counted.
    void ConfigSkin(const MMODataSkin& pData, int pAddCount);
    void OnClickDouble();         // a rewarded advert at the skin position; DoubleGet hears it
    void DoubleGet(bool pWatched);  // watched: the pieces added again, the award text doubled, Collect
    void OnClickClaim();          // Collect
    void Collect();               // disables both buttons and flies the card away (above), then Close

    int SkinID() const { return mSkinData.SkinID; }
    int AddCount() const { return mAddCount; }
    engine::Text* NameText() const { return mTxtName.get(); }
    engine::Text* AddCountText() const { return mTxtAddCount.get(); }
    engine::Text* ProgressText() const { return mTxtProgress.get(); }
    engine::Image* ProgressFill() const { return mImgProgress.get(); }
    engine::Image* Icon() const { return mImgIcon.get(); }
    engine::Button* DoubleButton() const { return mBtnDouble.get(); }
    engine::Button* ClaimButton() const { return mBtnClaim.get(); }
    engine::Transform* Card() const { return mTsfCard.get(); }
    engine::Transform* Front() const { return mTsfFront.get(); }
    engine::Transform* Back() const { return mTsfBack.get(); }
    engine::GameObject* SkinTarget() const { return mGobSkin.get(); }
    static void Describe(engine::TypeBuilder<MMOUISkinPiece>& t);

protected:
    void OnInit() override;  // binds the two buttons
    void OnOpen() override;  // resets the card and plays the flip

private:
    engine::Ref<engine::Image> mImgIcon;
    engine::Ref<engine::Text> mTxtName, mTxtAddCount;
    engine::Ref<engine::Image> mImgProgress;
    engine::Ref<engine::Text> mTxtProgress;
    engine::Ref<engine::Button> mBtnDouble, mBtnClaim;
    engine::Ref<engine::GameObject> mGobSkin;
    engine::Ref<engine::Transform> mTsfHead, mTsfBtns, mTsfCard, mTsfFront, mTsfBack;
    MMODataSkin mSkinData;
    int mAddCount = 0;  // pieces awarded
    int mOpening = 0;
    bool mCollecting = false;  // Collect ran this opening
};

}  // namespace reward
