/*
 * Connects the hub to its two lists and, through the manager, to the screens that open over it.
 * OnInit hangs the callbacks on the skin list, the invitation task and the task list; OnOpen then
 * initialises the lists, fills in the player and loads the data. Callbacks that need the hub hold
 * a Ref and test it when they run, so they do nothing once it yields no hub. Lists and labels are
 * null-checked, so a template may leave them out.
 */
#include "reward/ui/mmo_screens.h"

#include <algorithm>

#include "engine/core/log.h"
#include "reward/lists/mmo_invite_task.h"
#include "reward/mmo_api_request.h"
#include "reward/mmo_api_types.h"
#include "reward/mmo_module.h"
#include "reward/mmo_user_data.h"
#include "reward/ui/mmo_fill.h"
#include "reward/ui/mmo_invite.h"
#include "reward/ui/mmo_new_task.h"
#include "reward/widgets/res_shower.h"

namespace reward {

void MMOUIMain::Back() { Close(); }

void MMOUIMain::OnClickEdit() { Manager().OpenUI<MMOUIFill>(); }

void MMOUIMain::OnClickHelp() { Manager().OpenUI<MMOUIHelp>(); }

void MMOUIMain::Describe(engine::TypeBuilder<MMOUIMain>& t) {
    t.Field("mTxtPlayerID", &MMOUIMain::mTxtPlayerID)
        .Field("mTxtUsername", &MMOUIMain::mTxtUsername)
        .Field("mGobMale", &MMOUIMain::mGobMale)
        .Field("mGobFemale", &MMOUIMain::mGobFemale)
        .Field("mTaskPart", &MMOUIMain::mTaskPart)
        .Field("mSkinPart", &MMOUIMain::mSkinPart)
        .Field("mBtnEdit", &MMOUIMain::mBtnEdit)
        .Field("mBtnHelp", &MMOUIMain::mBtnHelp);
    t.Method("OnClickEdit", &MMOUIMain::OnClickEdit).Method("OnClickHelp", &MMOUIMain::OnClickHelp);
}

void MMOUIMain::OnInit() {
    // The base finds the panel for the enter and exit motions and binds the close button, so this
    // call has to stay.
    MMOUIPop::OnInit();
    BindBtn(mBtnEdit.get(), &MMOUIMain::OnClickEdit);
    BindBtn(mBtnHelp.get(), &MMOUIMain::OnClickHelp);
    engine::Ref<MMOUIMain> self(this);
    auto redeemDone = [self] {
        if (MMOUIMain* main = self.get()) main->OpenRedeemDone();
    };
    if (MMOSkinList* skins = mSkinPart.get()) skins->DelRedeemDone = redeemDone;
    WireInviteTask();
    MMOTaskList* list = mTaskPart.get();
    // The skin list and the invitation task are wired above this return, so they work in a hub
    // without a task list.
    if (!list) return;
    list->DelShowTip = [](const std::string& tip) { MMOModule::Instance().ShowTip(tip); };
    // GetUI only looks the top bar up: unlike OpenUI it neither opens it nor logs when it is
    // missing, and the pop is then skipped.
    list->DelPopRes = [self](int delta, int balance) {
        MMOUIMain* main = self.get();
        MMOUITop* top = main ? main->Manager().GetUI<MMOUITop>() : nullptr;
        if (ResBar* bar = top ? top->DiamondBar() : nullptr) bar->PopRes(delta, balance);
    };
    // ConfigInfo comes after OpenUI, whose first activation runs the pop-up's OnInit; a missing
    // pop-up gives null and the announcement is dropped.
    list->DelNewTask = [self](const std::string& text, MMOTaskType kind) {
        MMOUIMain* main = self.get();
        if (MMOUINewTask* pop = main ? main->Manager().OpenUI<MMOUINewTask>() : nullptr) pop->ConfigInfo(text, kind);
    };
    list->DelRedeemDone = redeemDone;
}

void MMOUIMain::WireInviteTask() {
    MMOInviteTask* invite = gameObject().GetComponentInChildren<MMOInviteTask>(true);
    if (!invite) return;
    engine::Ref<MMOUIMain> self(this);
    auto open = [self](const char* name) -> MMOUIBase* {
        MMOUIMain* main = self.get();
        return main ? main->Manager().OpenUI(name) : nullptr;
    };
    // OpenUI by name returns the base type. The cast gives null both for a missing screen and for
    // one of another class, so Init is reached only on the right pop-up.
    invite->DelOpenProgress = [open](int valid, int target) {
        if (auto* pop = dynamic_cast<MMOUIInviteProgress*>(open(kInviteProgressUI))) pop->Init(valid, target);
    };
    invite->DelOpenHelp = [open] { open(kInviteHelpUI); };
    invite->DelOpenCode = [open] { open(kInviteCodeUI); };
    invite->DelRedeemDone = [self] {
        if (MMOUIMain* main = self.get()) main->OpenRedeemDone();
    };
}

void MMOUIMain::OpenRedeemDone() {
    Manager().OpenUI(kRedeemDoneUI);
}

// Runs at each opening, so Init and LoadData repeat. Both lists get Init before either one loads.
void MMOUIMain::OnOpen() {
    MMOUIPop::OnOpen();
    if (MMOTaskList* list = mTaskPart.get()) list->Init();
    if (MMOSkinList* skins = mSkinPart.get()) skins->Init();
    UpdateUserInfo();
    if (MMOTaskList* list = mTaskPart.get()) list->LoadData();
    if (MMOSkinList* skins = mSkinPart.get()) skins->LoadData();
}

void MMOUIMain::ShowPart(int pPartIndex) {
    mPart = pPartIndex;
    if (MMOTaskList* list = mTaskPart.get()) list->Show(pPartIndex == 0);
    if (MMOSkinList* skins = mSkinPart.get()) skins->Show(pPartIndex == 1);
}

// The counter rises even while the hub is closed, but the load is skipped then, as the next OnOpen
// loads anyway.
void MMOUIMain::RefreshTask() {
    ++mTaskRefreshes;
    if (MMOTaskList* list = mTaskPart.get(); list && IsOpened()) list->LoadData();
}

void MMOUIMain::RefreshSkin() {
    if (MMOSkinList* skins = mSkinPart.get(); skins && IsOpened()) skins->LoadData();
}

void MMOUIMain::UpdateUserInfo() {
    auto login = MMOAPIRequestManager::Instance().GetData<MMORespondLogin>();
    // A user_id of "42" shows as "ID: 42"; before a login reply exists the filler text stands in.
    if (engine::Text* id = mTxtPlayerID.get()) id->text = login ? kPlayerIDPrefix + login->user_id : kMMOFillerText;
    if (engine::Text* name = mTxtUsername.get()) name->text = MMOUserData::Instance().Username();
    SetSex(MMOUserData::Instance().Sex());
}

void MMOUIMain::SetSex(int pSex) {
    if (engine::GameObject* male = mGobMale.get()) male->SetActive(pSex == 1);
    if (engine::GameObject* female = mGobFemale.get()) female->SetActive(pSex == 0);
}

}  // namespace reward
