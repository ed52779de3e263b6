// The screens the module's core opens, with the public actions the core and
// the host drive. Their contents and looks are built on top of these; what is
// here is each screen's contract with the core: which callbacks it calls,
// when, and what it saves.
#pragma once

#include <functional>
#include <string>

#include "reward/lists/mmo_task_list.h"
#include "reward/mmo_inner_sdk_manager.h"
#include "reward/mmo_tables.h"
#include "reward/ui/mmo_shell_screens.h"
#include "reward/ui/mmo_ui_base.h"

namespace reward {

#define MMO_UI_NAME(T) \
    std::string UIName() const override { return #T; }


// The profile form (name and gender).
class MMOUIFill : public MMOUIPop {
public:
    MMO_UI_NAME(MMOUIFill)
    std::function<void()> DelRegistered;  // after a submission saved the profile
    // Saves the name and gender, runs DelRegistered and closes. An empty name is refused.
    bool Submit(const std::string& pName, int pSex);
    MMOUIFill() { IsStack = true; }
};

// The first-registration pop-up of the first start.
class MMOUIFirstFill : public MMOUIPop {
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
    void OnOpen() override {
        MMOUIPop::OnOpen();
        mSubmitted = false;
    }

private:
    bool mSubmitted = false;
};

// The guide through the hub; Finish marks it finished and closes.
class MMOUIGuide : public MMOUIPop {
public:
    MMO_UI_NAME(MMOUIGuide)
    void Finish();
    MMOUIGuide() { IsStack = true; }
};

// The floating bubble; a tap closes it and runs DelClickBubble.
class MMOUIBubble : public MMOUIPop {
public:
    MMO_UI_NAME(MMOUIBubble)
    std::function<void()> DelClickBubble;
    void ClickBubble();
};


// The hub: the player's id, name and gender over two parts, 0 the task list and 1 the skin page (ShowPart with
// any other value hides both). OnOpen fills the player's info and loads the task list; RefreshTask reloads it.
// The task list's tip, balance pop and next-task announcements are wired to the module's screens at OnInit.
class MMOUIMain : public MMOUIPop {
public:
    MMO_UI_NAME(MMOUIMain)
    static constexpr const char* kPlayerIDPrefix = "ID: ";

    void ShowPart(int pPartIndex);
    void RefreshTask();
    void UpdateUserInfo();
    void SetSex(int pSex);  // the male marker exactly for 1, the female one exactly for 0
    int Part() const { return mPart; }
    int TaskRefreshes() const { return mTaskRefreshes; }
    MMOTaskList* TaskPart() const { return mTaskPart.get(); }
    engine::Text* PlayerIDText() const { return mTxtPlayerID.get(); }
    engine::Text* UsernameText() const { return mTxtUsername.get(); }
    engine::GameObject* MaleMarker() const { return mGobMale.get(); }
    engine::GameObject* FemaleMarker() const { return mGobFemale.get(); }
    // The hub's back button: closes the hub (its DelClose lets the module exit).
    void Back();
    MMOUIMain() { IsStack = true; }
    static void Describe(engine::TypeBuilder<MMOUIMain>& t);

protected:
    void OnInit() override;
    void OnOpen() override;

private:
    engine::Ref<engine::Text> mTxtPlayerID, mTxtUsername;
    engine::Ref<engine::GameObject> mGobMale, mGobFemale;
    engine::Ref<MMOTaskList> mTaskPart;
    engine::Ref<engine::GameObject> mSkinPart;
    int mPart = 0;
    int mTaskRefreshes = 0;
};

// A general bonus pop-up (level progress, perfect pass, bubble).
class MMOUIBonusGeneral : public MMOUIPop {
public:
    MMO_UI_NAME(MMOUIBonusGeneral)
    void SetType(MMOBonusType pType);
    MMOBonusType Type() const { return mType; }
    MMOUIBonusGeneral() { IsStack = true; }

private:
    MMOBonusType mType = MMOBonusType::LevelProgress;
};

// The install bonus pop-up.
class MMOUIBonusInstall : public MMOUIPop {
public:
    MMO_UI_NAME(MMOUIBonusInstall)
    MMOUIBonusInstall() { IsStack = true; }
};

// The skin-piece card: the skin and the pieces just added.
class MMOUISkinPiece : public MMOUIPop {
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
class MMOUIInviteVerify : public MMOUIPop {
public:
    MMO_UI_NAME(MMOUIInviteVerify)
    std::function<void()> DelInvited;
    void Accepted();
    MMOUIInviteVerify() { IsStack = true; }
};



#undef MMO_UI_NAME

}  // namespace reward
