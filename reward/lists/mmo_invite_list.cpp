/*
 * Shows the invited players as rows whose bar and mark compare the player's level with a remotely
 * configured one. BeforeLoad takes hold of the cached answer first; the row count, the cell
 * contents and the container height then come from that held answer. The shared pointer keeps it
 * alive while cells read it.
 */
#include "reward/lists/mmo_invite_list.h"

#include <algorithm>

#include "engine/ui/rect_transform.h"
#include "reward/lists/mmo_task_list.h"
#include "reward/mmo_api_request.h"
#include "reward/mmo_const_config.h"
#include "reward/mmo_inner_sdk_manager.h"
#include "reward/mmo_utils.h"

namespace reward {

// ---- the cell ----

void MMOInviteCell::Describe(engine::TypeBuilder<MMOInviteCell>& t) {
    t.Field("mTxtUsername", &MMOInviteCell::mTxtUsername)
        .Field("mImgProgress", &MMOInviteCell::mImgProgress)
        .Field("mTxtProgress", &MMOInviteCell::mTxtProgress)
        .Field("mGobFinished", &MMOInviteCell::mGobFinished);
}

void MMOInviteCell::ConfigInvite(const MMORespondInvitedUser& pUserData) {
    const MMOConstConfig* config = MMOConstConfig::Instance();
    const int required = config ? MMOInnerSDKManager::Instance().GetConfigInt(config->InviteLevelParam) : 0;
    const int level = pUserData.level;
    if (engine::Text* t = mTxtUsername.get()) t->text = MMOUtils::GetMaskedID(pUserData.velmoID);
    // Level 5 of a required 20 fills 0.25 and level 30 is clamped to 1; testing required first
    // also avoids dividing by zero.
    if (engine::Image* bar = mImgProgress.get())
        bar->SetFillAmount(required > 0 ? std::clamp(static_cast<float>(level) / static_cast<float>(required), 0.0f, 1.0f)
                                        : 1.0f);
    if (engine::Text* t = mTxtProgress.get()) t->text = MMOProgressText(level, required);
    if (engine::GameObject* g = mGobFinished.get()) g->SetActive(level >= required);
}

// ---- the list ----

void MMOInviteList::Describe(engine::TypeBuilder<MMOInviteList>& t) {
    using Cells = MMOListView<MMOInviteCell>;
    t.Field("mTplCell", static_cast<engine::Ref<engine::GameObject> MMOInviteList::*>(&Cells::mTplCell))
        .Field("mCtnCells", static_cast<engine::Ref<engine::Transform> MMOInviteList::*>(&Cells::mCtnCells));
}

void MMOInviteList::BeforeLoad() { mProgress = MMOAPIRequestManager::Instance().GetData<MMORespondInviteProgress>(); }

int MMOInviteList::Count() const {
    if (!mProgress) return 0;
    return static_cast<int>(std::min(mProgress->allUser.size(), static_cast<size_t>(kDisplayCap)));
}

// Needs no check of its own: Reload passes indexes below Count(), which is 0 while mProgress is
// null.
void MMOInviteList::ConfigCell(MMOInviteCell& pCell) {
    pCell.ConfigInvite(mProgress->allUser[static_cast<size_t>(pCell.Index())]);
}

void MMOInviteList::LoadData() {
    // After a refused or failed reload the container keeps its former height. Otherwise three
    // cells make 450 units, and 60 players, capped at 50, make 7500.
    if (!Reload()) return;
    engine::Transform* container = mCtnCells.get();
    auto* rect = container ? container->gameObject().GetComponent<engine::RectTransform>() : nullptr;
    if (rect) rect->sizeDelta.y = static_cast<float>(Count()) * kCellHeight;
}

}  // namespace reward
