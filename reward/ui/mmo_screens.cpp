#include "reward/ui/mmo_screens.h"

#include <algorithm>

#include "engine/core/log.h"
#include "reward/mmo_user_data.h"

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
