// MMOInviteList: the invited players of the cached invitation progress answer (MMOAPIRequestManager::GetData of
// MMORespondInviteProgress), one MMOInviteCell each, in the answer's order and at most kDisplayCap of them (the
// server's list is unbounded). Without a cached answer the list shows no cell. After each load the container is
// sized to its cells, so the scroll view around it scrolls over all of them. Main thread only.
#pragma once

#include "engine/core/registry.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "reward/lists/mmo_list_view.h"
#include "reward/mmo_api_types.h"

namespace reward {

class MMOInviteCell : public MMOListCell {
public:
    engine::Ref<engine::Text> mTxtUsername;   // the masked player id
    engine::Ref<engine::Image> mImgProgress;  // filled image: level of the remote required level [0, 1]
    engine::Ref<engine::Text> mTxtProgress;   // "level/required"
    engine::Ref<engine::GameObject> mGobFinished;  // shown exactly when the level reached the required one

    // Fills the cell; the required level is the remote integer under MMOConstConfig::InviteLevelParam, read
    // afresh (0 or less: every level has reached it).
    void ConfigInvite(const MMORespondInvitedUser& pUserData);
    static void Describe(engine::TypeBuilder<MMOInviteCell>& t);
};

class MMOInviteList : public MMOListView<MMOInviteCell> {
public:
    static constexpr int kDisplayCap = 50;     // cells shown at most
    static constexpr float kCellHeight = 150;  // canvas units per cell, spacing included [Limit: > 0]

    void LoadData() override;
    static void Describe(engine::TypeBuilder<MMOInviteList>& t);

protected:
    void BeforeLoad() override;
    int Count() const override;
    void ConfigCell(MMOInviteCell& pCell) override;

private:
    std::shared_ptr<const MMORespondInviteProgress> mProgress;  // the answer of the current load
};

}  // namespace reward
