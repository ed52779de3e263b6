/*
 * Fills the invitation and redeem pop-ups from cached answers and the module's configuration. The
 * code pop-up decides at each opening whether there is a code, and that flag then governs both the
 * share button and the share handler. The progress pop-up shows nothing of its own until Init
 * passes it the counts, while the redeem pop-up sets its address on opening.
 */
#include "reward/ui/mmo_invite.h"

#include <algorithm>

#include "engine/device/device.h"
#include "reward/lists/mmo_task_list.h"
#include "reward/mmo_agent.h"
#include "reward/mmo_api_request.h"
#include "reward/mmo_api_types.h"
#include "reward/mmo_const_config.h"
#include "reward/mmo_inner_sdk_manager.h"
#include "reward/ui/mmo_shell_screens.h"

namespace reward {

// ---- own code ----

void MMOUIInviteCode::Describe(engine::TypeBuilder<MMOUIInviteCode>& t) {
    t.Field("mTxtInviteCode", &MMOUIInviteCode::mTxtInviteCode).Field("mBtnShare", &MMOUIInviteCode::mBtnShare);
    t.Method("OnClickShare", &MMOUIInviteCode::OnClickShare);
}

void MMOUIInviteCode::OnInit() {
    MMOUIPop::OnInit();
    engine::Ref<MMOUIInviteCode> self(this);
    BindBtn(mBtnShare.get(), [self] {
        if (MMOUIInviteCode* s = self.get()) s->OnClickShare();
    });
}

void MMOUIInviteCode::OnOpen() {
    MMOUIPop::OnOpen();
    auto login = MMOAPIRequestManager::Instance().GetData<MMORespondLogin>();
    // Covers both a missing login answer and one with an empty code. It is worked out anew at each
    // opening, so a code that arrives later enables share next time.
    mHasCode = login && !login->invite_code.empty();
    if (mHasCode) {
        if (engine::Text* t = mTxtInviteCode.get()) t->text = login->invite_code;
        engine::Device::SetClipboard(login->invite_code);
    }
    if (engine::Button* b = mBtnShare.get()) b->interactable = mHasCode;
}

std::string MMOUIInviteCode::ShareText(const std::string& pCode) {
    const MMOConstConfig* config = MMOConstConfig::Instance();
    std::string text = config ? MMOInnerSDKManager::Instance().GetConfigString(config->ShareContentParam) : "";
    // A missing configuration and an empty remote text both end here. Code AB12 then gives "Play
    // with me! Enter my invitation code AB12 in the reward page."
    if (text.empty()) text = kDefaultShareText;
    return MMOFillToken(text, pCode);
}

void MMOUIInviteCode::OnClickShare() {
    engine::Text* code = mTxtInviteCode.get();
    if (!mHasCode || !code) return;  // a stale tap: the button is disabled without a code
    // Logged before the host is asked to share, so it counts the tap and not a completed share.
    MMOInnerSDKManager::Instance().LogInviteAction(MMOEventValue::Share);
    MMOAgentManager::Instance().Share(ShareText(code->text));
}

// ---- progress ----

void MMOUIInviteProgress::Describe(engine::TypeBuilder<MMOUIInviteProgress>& t) {
    t.Field("mImgProgress", &MMOUIInviteProgress::mImgProgress)
        .Field("mTxtProgress", &MMOUIInviteProgress::mTxtProgress)
        .Field("mInviteList", &MMOUIInviteProgress::mInviteList);
}

void MMOUIInviteProgress::Init(int pFinishedCount, int pNeedCount) {
    // The casts keep the fraction: 3 of 10 fills 0.3, where integer division would give 0. 12 of
    // 10 is clamped to a full bar, though the text below still receives 12 and 10. The check on
    // the target avoids dividing by zero.
    if (engine::Image* bar = mImgProgress.get())
        bar->SetFillAmount(pNeedCount > 0 ? std::clamp(static_cast<float>(pFinishedCount) /
                                                           static_cast<float>(pNeedCount), 0.0f, 1.0f)
                                          : 0.0f);
    if (engine::Text* t = mTxtProgress.get()) t->text = MMOProgressText(pFinishedCount, pNeedCount);
    if (MMOInviteList* list = mInviteList.get()) list->LoadData();
}

// ---- redeem done ----

void MMOUIRedeemDone::Describe(engine::TypeBuilder<MMOUIRedeemDone>& t) {
    t.Field("mTxtEmail", &MMOUIRedeemDone::mTxtEmail).Field("mBtnContact", &MMOUIRedeemDone::mBtnContact);
    t.Method("OnClickContact", &MMOUIRedeemDone::OnClickContact).Method("OnClickOK", &MMOUIRedeemDone::OnClickOK);
}

void MMOUIRedeemDone::OnInit() {
    MMOUIPop::OnInit();
    engine::Ref<MMOUIRedeemDone> self(this);
    // Only contact is bound here; OnClickOK is registered by name in Describe.
    BindBtn(mBtnContact.get(), [self] {
        if (MMOUIRedeemDone* s = self.get()) s->OnClickContact();
    });
}

void MMOUIRedeemDone::OnOpen() {
    MMOUIPop::OnOpen();
    const MMOConstConfig* config = MMOConstConfig::Instance();
    // Without a configuration the filler text stands in for the address.
    if (engine::Text* t = mTxtEmail.get()) t->text = config ? config->EMail : kMMOFillerText;
}

void MMOUIRedeemDone::OnClickContact() { engine::Device::OpenURL(MMOUIHelp::ContactLink()); }

}  // namespace reward
