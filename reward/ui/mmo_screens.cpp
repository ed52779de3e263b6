#include "reward/ui/mmo_screens.h"

#include <algorithm>

#include "engine/core/log.h"
#include "reward/mmo_api_request.h"
#include "reward/mmo_api_types.h"
#include "reward/mmo_module.h"
#include "reward/mmo_user_data.h"
#include "reward/ui/mmo_new_task.h"
#include "reward/widgets/res_shower.h"

namespace reward {

// ---- forms ----

namespace {
bool SaveProfile(const std::string& name, int sex) {
    if (name.empty()) {
        engine::LogWarning("MMO: a profile needs a name");
        return false;
    }
    MMOUserData& data = MMOUserData::Instance();
    data.SetUsername(name);
    data.SetSex(sex);
    return true;
}
}  // namespace

bool MMOUIFill::Submit(const std::string& pName, int pSex) {
    if (!SaveProfile(pName, pSex)) return false;
    MMOInnerSDKManager& sdk = MMOInnerSDKManager::Instance();
    sdk.LogRobuxAction(MMOEventValue::ProfileSubmit);
    sdk.LogUserGender(pSex == 1 ? MMOEventValue::Male : MMOEventValue::Female);
    sdk.LogUserType(MMOEventValue::UserProfile);
    if (DelRegistered) DelRegistered();
    Close();
    return true;
}

bool MMOUIFirstFill::Submit(const std::string& pName, int pSex) {
    if (!SaveProfile(pName, pSex)) return false;
    mSubmitted = true;
    MMOUserData::Instance().FinishFirstSubmit();
    MMOInnerSDKManager::Instance().LogEvent(MMOEventID::FirstFillSubmit);
    MMOInnerSDKManager::Instance().LogUserType(MMOEventValue::UserFirstSubmit);
    if (DelRegistered) DelRegistered();
    if (DelSubmit) DelSubmit();
    Close();
    return true;
}

void MMOUIFirstFill::Later() {
    MMOInnerSDKManager::Instance().LogEvent(MMOEventID::FirstFillLater);
    MMOInnerSDKManager::Instance().LogUserType(MMOEventValue::UserFirstLater);
    MMOUserData::Instance().FinishFirstSubmit();
    MMOUserData::Instance().FinishGuide();
    Close();
}

void MMOUIGuide::Finish() {
    MMOUserData::Instance().FinishGuide();
    Close();
}

void MMOUIBubble::ClickBubble() {
    auto click = DelClickBubble;
    Close();
    if (click) click();
}

void MMOUIMain::Back() { Close(); }

void MMOUIMain::Describe(engine::TypeBuilder<MMOUIMain>& t) {
    t.Field("mTxtPlayerID", &MMOUIMain::mTxtPlayerID)
        .Field("mTxtUsername", &MMOUIMain::mTxtUsername)
        .Field("mGobMale", &MMOUIMain::mGobMale)
        .Field("mGobFemale", &MMOUIMain::mGobFemale)
        .Field("mTaskPart", &MMOUIMain::mTaskPart)
        .Field("mSkinPart", &MMOUIMain::mSkinPart);
}

void MMOUIMain::OnInit() {
    MMOUIPop::OnInit();
    MMOTaskList* list = mTaskPart.get();
    if (!list) return;
    list->DelShowTip = [](const std::string& tip) { MMOModule::Instance().ShowTip(tip); };
    engine::Ref<MMOUIMain> self(this);
    list->DelPopRes = [self](int delta, int balance) {
        MMOUIMain* main = self.get();
        MMOUITop* top = main ? main->Manager().GetUI<MMOUITop>() : nullptr;
        if (ResBar* bar = top ? top->DiamondBar() : nullptr) bar->PopRes(delta, balance);
    };
    list->DelNewTask = [self](const std::string& text, MMOTaskType kind) {
        MMOUIMain* main = self.get();
        if (MMOUINewTask* pop = main ? main->Manager().OpenUI<MMOUINewTask>() : nullptr) pop->ConfigInfo(text, kind);
    };
    // The payout confirmation: the announcement's final-step form.
    list->DelRedeemDone = [self] {
        MMOUIMain* main = self.get();
        if (MMOUINewTask* pop = main ? main->Manager().OpenUI<MMOUINewTask>() : nullptr)
            pop->ConfigInfo(MMOUINewTask::kFinalTitle, MMOTaskType::Final);
    };
}

void MMOUIMain::OnOpen() {
    MMOUIPop::OnOpen();
    if (MMOTaskList* list = mTaskPart.get()) list->Init();
    UpdateUserInfo();
    if (MMOTaskList* list = mTaskPart.get()) list->LoadData();
}

void MMOUIMain::ShowPart(int pPartIndex) {
    mPart = pPartIndex;
    if (MMOTaskList* list = mTaskPart.get()) list->Show(pPartIndex == 0);
    if (engine::GameObject* skins = mSkinPart.get()) skins->SetActive(pPartIndex == 1);
}

void MMOUIMain::RefreshTask() {
    ++mTaskRefreshes;
    if (MMOTaskList* list = mTaskPart.get(); list && IsOpened()) list->LoadData();
}

void MMOUIMain::UpdateUserInfo() {
    auto login = MMOAPIRequestManager::Instance().GetData<MMORespondLogin>();
    if (engine::Text* id = mTxtPlayerID.get()) id->text = login ? kPlayerIDPrefix + login->user_id : kMMOFillerText;
    if (engine::Text* name = mTxtUsername.get()) name->text = MMOUserData::Instance().Username();
    SetSex(MMOUserData::Instance().Sex());
}

void MMOUIMain::SetSex(int pSex) {
    if (engine::GameObject* male = mGobMale.get()) male->SetActive(pSex == 1);
    if (engine::GameObject* female = mGobFemale.get()) female->SetActive(pSex == 0);
}

void MMOUIBonusGeneral::SetType(MMOBonusType pType) {
    mType = pType;
    MMOInnerSDKManager::Instance().LogGeneralBonusRV(pType, true);
}

void MMOUISkinPiece::ConfigSkin(const MMODataSkin& pSkin, int pPieces) {
    mSkinID = pSkin.SkinID;
    mPieces = pPieces;
}

void MMOUIInviteVerify::Accepted() {
    MMOUserData::Instance().SetHasBeenInvited(true);
    MMOInnerSDKManager::Instance().LogInviteAction(MMOEventValue::Accepted);
    if (DelInvited) DelInvited();
    Close();
}

}  // namespace reward
