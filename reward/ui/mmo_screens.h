// The screens the module's core opens, with the public actions the core and
// the host drive. Their contents and looks are built on top of these; what is
// here is each screen's contract with the core: which callbacks it calls,
// when, and what it saves.
#pragma once

#include <functional>
#include <string>

#include "reward/mmo_inner_sdk_manager.h"
#include "reward/mmo_tables.h"
#include "reward/ui/mmo_ui_base.h"

namespace reward {

#define MMO_UI_NAME(T) \
    std::string UIName() const override { return #T; }

// The loading screen. Its first progress runs for kFirstRunSeconds on the
// first run (until MMOUserData::FinishLoading) and kSeconds later, in
// unscaled time, and stops short of full; DelInitOver runs once when it ends.
// FinishRest fills the bar in kFinishSeconds, then runs DelLoadOver and
// closes. NotifyInitOver reports that the login of a regained focus was
// answered (a screen waiting for the network may go on).
class MMOUILoading : public MMOUIBase {
public:
    MMO_UI_NAME(MMOUILoading)
    static constexpr float kFirstRunSeconds = 3.0f;  // seconds, unscaled
    static constexpr float kSeconds = 1.5f;          // seconds, unscaled
    static constexpr float kFinishSeconds = 0.5f;    // seconds, unscaled
    static constexpr float kFirstProgress = 0.9f;    // fill where the first progress stops [0..1]

    std::function<void()> DelInitOver;
    std::function<void()> DelLoadOver;

    void FinishRest();
    void NotifyInitOver() { ++mInitNotices; }
    float Progress() const { return mProgress; }
    int InitNotices() const { return mInitNotices; }

    MMOUILoading() { hooks = kUpdate; }

protected:
    void OnOpen() override;
    void Update() override;

private:
    float mProgress = 0;
    float mElapsed = 0;
    float mDuration = kSeconds;
    bool mInitOver = false;
    bool mFinishing = false;
    float mFinishElapsed = 0;
    int mInitNotices = 0;
};

// The profile form (name and gender).
class MMOUIFill : public MMOUIBase {
public:
    MMO_UI_NAME(MMOUIFill)
    std::function<void()> DelRegistered;  // after a submission saved the profile
    // Saves the name and gender, runs DelRegistered and closes. An empty name is refused.
    bool Submit(const std::string& pName, int pSex);
    MMOUIFill() { IsStack = true; }
};

// The first-registration pop-up of the first start.
class MMOUIFirstFill : public MMOUIBase {
public:
    MMO_UI_NAME(MMOUIFirstFill)
    std::function<void()> DelRegistered;  // after a submission saved the profile
    std::function<void()> DelSubmit;      // after a submission, before the pop-up closes
    // Saves the profile and the first submission, runs DelRegistered and
    // DelSubmit, then closes. An empty name is refused.
    bool Submit(const std::string& pName, int pSex);
    // Puts the registration off: the guide counts as finished; closes.
    void Later();
    bool Submitted() const { return mSubmitted; }
    MMOUIFirstFill() { IsStack = true; }

protected:
    void OnOpen() override { mSubmitted = false; }

private:
    bool mSubmitted = false;
};

// The guide through the hub; Finish marks it finished and closes.
class MMOUIGuide : public MMOUIBase {
public:
    MMO_UI_NAME(MMOUIGuide)
    void Finish();
    MMOUIGuide() { IsStack = true; }
};

// The floating bubble; a tap closes it and runs DelClickBubble.
class MMOUIBubble : public MMOUIBase {
public:
    MMO_UI_NAME(MMOUIBubble)
    std::function<void()> DelClickBubble;
    void ClickBubble();
};

// The hub's top bar (balance, back).
class MMOUITop : public MMOUIBase {
public:
    MMO_UI_NAME(MMOUITop)
};

// The hub: part 0 tasks, part 1 skins.
class MMOUIMain : public MMOUIBase {
public:
    MMO_UI_NAME(MMOUIMain)
    void ShowPart(int pPartIndex) { mPart = pPartIndex; }
    void RefreshTask() { ++mTaskRefreshes; }
    int Part() const { return mPart; }
    int TaskRefreshes() const { return mTaskRefreshes; }
    // The hub's back button: closes the hub (its DelClose lets the module exit).
    void Back();
    MMOUIMain() { IsStack = true; }

private:
    int mPart = 0;
    int mTaskRefreshes = 0;
};

// A general bonus pop-up (level progress, perfect pass, bubble).
class MMOUIBonusGeneral : public MMOUIBase {
public:
    MMO_UI_NAME(MMOUIBonusGeneral)
    void SetType(MMOBonusType pType);
    MMOBonusType Type() const { return mType; }
    MMOUIBonusGeneral() { IsStack = true; }

private:
    MMOBonusType mType = MMOBonusType::LevelProgress;
};

// The install bonus pop-up.
class MMOUIBonusInstall : public MMOUIBase {
public:
    MMO_UI_NAME(MMOUIBonusInstall)
    MMOUIBonusInstall() { IsStack = true; }
};

// The skin-piece card: the skin and the pieces just added.
class MMOUISkinPiece : public MMOUIBase {
public:
    MMO_UI_NAME(MMOUISkinPiece)
    void ConfigSkin(const MMODataSkin& pSkin, int pPieces);
    int SkinID() const { return mSkinID; }
    int Pieces() const { return mPieces; }
    MMOUISkinPiece() { IsStack = true; }

private:
    int mSkinID = 0;
    int mPieces = 0;
};

// The invitation-code entry. Accepted marks the user invited, runs DelInvited and closes.
class MMOUIInviteVerify : public MMOUIBase {
public:
    MMO_UI_NAME(MMOUIInviteVerify)
    std::function<void()> DelInvited;
    void Accepted();
    MMOUIInviteVerify() { IsStack = true; }
};

// Shown while the device has no network after the application regained focus.
class MMOUINoConnection : public MMOUIBase {
public:
    MMO_UI_NAME(MMOUINoConnection)
};

// A short message over the module's screens.
class MMOUITip : public MMOUIBase {
public:
    MMO_UI_NAME(MMOUITip)
    void SetText(const std::string& pText) { mText = pText; }
    const std::string& Text() const { return mText; }

private:
    std::string mText;
};

#undef MMO_UI_NAME

}  // namespace reward
