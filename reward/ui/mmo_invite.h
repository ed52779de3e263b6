// The invitation and redeem pop-ups: the player's own invitation code (MMOUIInviteCode), how far the invited
// players are (MMOUIInviteProgress), what invitations are about (MMOUIInviteHelp) and the confirmation of a redeem
// request with the contact mail (MMOUIRedeemDone). The invitation task widget opens the first three, the task
// list, the skin list and the invitation widget's redeem the last, each through the module's MMOUIManager by type.
// All are pop-ups: their OnInit and OnOpen run MMOUIPop's first. Main thread only.
#pragma once

#include <string>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "reward/lists/mmo_invite_list.h"
#include "reward/ui/mmo_ui_base.h"

namespace reward {

// The player's own code. At every opening the cached login answer's invite_code, when it has one, is shown and
// copied to the system clipboard; without a code the text keeps what it shows (the template's placeholder), the
// clipboard is left as it was and share is disabled, so no placeholder is ever copied or shared.
class MMOUIInviteCode : public MMOUIPop {
public:
    std::string UIName() const override { return "MMOUIInviteCode"; }
    // Used when the remote share text (MMOConstConfig::ShareContentParam) is empty; "{0}" is the code.
    static constexpr const char* kDefaultShareText = "Play with me! Enter my invitation code {0} in the reward page.";

    // Logs the share and hands the share text, its literal "{0}" replaced by the shown code, to the host
    // (MMOAgentManager::Share). Nothing without a code.
    void OnClickShare();
    // The remote share text (or kDefaultShareText) with the code put in; the text is never read as a format.
    static std::string ShareText(const std::string& pCode);
    bool HasCode() const { return mHasCode; }
    engine::Text* CodeText() const { return mTxtInviteCode.get(); }
    engine::Button* ShareButton() const { return mBtnShare.get(); }
    static void Describe(engine::TypeBuilder<MMOUIInviteCode>& t);

protected:
    void OnInit() override;  // binds share
    void OnOpen() override;  // the code, the clipboard

private:
    engine::Ref<engine::Text> mTxtInviteCode;
    engine::Ref<engine::Button> mBtnShare;
    bool mHasCode = false;
};

// How many invited players reached the required level, and the list of them. The invitation task widget calls
// Init right after opening it.
class MMOUIInviteProgress : public MMOUIPop {
public:
    std::string UIName() const override { return "MMOUIInviteProgress"; }
    // The bar at pFinishedCount / pNeedCount (empty for a target of 0 or less), the "finished/need" text, then
    // the list from the cached invitation progress answer.
    void Init(int pFinishedCount, int pNeedCount);
    float Fill() const { return mImgProgress ? mImgProgress->fillAmount() : 0; }
    engine::Text* ProgressText() const { return mTxtProgress.get(); }
    MMOInviteList* List() const { return mInviteList.get(); }
    static void Describe(engine::TypeBuilder<MMOUIInviteProgress>& t);

private:
    engine::Ref<engine::Image> mImgProgress;
    engine::Ref<engine::Text> mTxtProgress;
    engine::Ref<MMOInviteList> mInviteList;
};

// What invitations are about: the pop-up base's behaviour only (its close button).
class MMOUIInviteHelp : public MMOUIPop {
public:
    std::string UIName() const override { return "MMOUIInviteHelp"; }
    static void Describe(engine::TypeBuilder<MMOUIInviteHelp>&) {}
};

// A redeem was requested: shows the support address; contact opens the same mail link as help
// (MMOUIHelp::ContactLink); OK (the template's button, OnClickOK) closes it with the pop-up's exit.
class MMOUIRedeemDone : public MMOUIPop {
public:
    std::string UIName() const override { return "MMOUIRedeemDone"; }
    void OnClickContact();
    void OnClickOK() { PopOut(); }
    engine::Text* EmailText() const { return mTxtEmail.get(); }
    static void Describe(engine::TypeBuilder<MMOUIRedeemDone>& t);

protected:
    void OnInit() override;  // binds contact
    void OnOpen() override;  // the support address

private:
    engine::Ref<engine::Text> mTxtEmail;
    engine::Ref<engine::Button> mBtnContact;
};

}  // namespace reward
