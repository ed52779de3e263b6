// The screens the module's core opens, with the public actions the core and
// the host drive. Their contents and looks are built on top of these; what is
// here is each screen's contract with the core: which callbacks it calls,
// when, and what it saves.
#pragma once

#include <functional>
#include <string>

#include "reward/lists/mmo_skin_list.h"
#include "reward/lists/mmo_task_list.h"
#include "reward/mmo_inner_sdk_manager.h"
#include "reward/mmo_tables.h"
#include "reward/ui/mmo_fill.h"
#include "reward/ui/mmo_shell_screens.h"
#include "reward/ui/mmo_ui_base.h"

namespace reward {

#define MMO_UI_NAME(T) \
    std::string UIName() const override { return #T; }


// The hub: the player's id, name and gender over two parts, 0 the task list and 1 the skin list (ShowPart with
// any other value hides both). OnOpen fills the player's info and loads both lists; RefreshTask and RefreshSkin
// reload one. At OnInit the lists' tip, balance pop, next-task announcements and payout confirmations, and the
// invitation task's pop-ups, are wired to the module's screens.
//
// The invitation pop-ups and the payout confirmation are opened by their registered type names
// (kInviteProgressUI ...): a template without such a screen logs once and shows nothing.
class MMOUIMain : public MMOUIPop {
public:
    MMO_UI_NAME(MMOUIMain)
    static constexpr const char* kPlayerIDPrefix = "ID: ";
    static constexpr const char* kInviteProgressUI = "MMOUIInviteProgress";  // Init(valid, target) follows
    static constexpr const char* kInviteHelpUI = "MMOUIInviteHelp";
    static constexpr const char* kInviteCodeUI = "MMOUIInviteCode";
    static constexpr const char* kRedeemDoneUI = "MMOUIRedeemDone";

    void ShowPart(int pPartIndex);
    void RefreshTask();
    void RefreshSkin();
    void UpdateUserInfo();
    void SetSex(int pSex);  // the male marker exactly for 1, the female one exactly for 0
    // The payout confirmation after a final step, an invitation or a skin was redeemed.
    void OpenRedeemDone();
    int Part() const { return mPart; }
    int TaskRefreshes() const { return mTaskRefreshes; }
    MMOTaskList* TaskPart() const { return mTaskPart.get(); }
    MMOSkinList* SkinPart() const { return mSkinPart.get(); }
    engine::Text* PlayerIDText() const { return mTxtPlayerID.get(); }
    engine::Text* UsernameText() const { return mTxtUsername.get(); }
    engine::GameObject* MaleMarker() const { return mGobMale.get(); }
    engine::GameObject* FemaleMarker() const { return mGobFemale.get(); }
    // The hub's back button: closes the hub (its DelClose lets the module exit).
    void Back();
    // The edit button opens the profile form over the hub; the help button the help pop-up.
    void OnClickEdit();
    void OnClickHelp();
    MMOUIMain() { IsStack = true; }
    static void Describe(engine::TypeBuilder<MMOUIMain>& t);

protected:
    void OnInit() override;
    void OnOpen() override;

private:
    void WireInviteTask();
    engine::Ref<engine::Text> mTxtPlayerID, mTxtUsername;
    engine::Ref<engine::GameObject> mGobMale, mGobFemale;
    engine::Ref<MMOTaskList> mTaskPart;
    engine::Ref<MMOSkinList> mSkinPart;
    engine::Ref<engine::Button> mBtnEdit, mBtnHelp;  // optional
    int mPart = 0;
    int mTaskRefreshes = 0;
};


#undef MMO_UI_NAME

}  // namespace reward
