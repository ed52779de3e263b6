/*
 * Shows the skin table with the player's saved pieces and handles the two uses of a cell: watching
 * an advert for a piece and redeeming a full set. A tap travels from the button through the cell's
 * action, with the cell's current index, to the list, which checks the row again and changes the
 * saved data. LoadData then refills the page from the saved state. An advert's result arrives
 * through a callback and is matched to its skin by mPendingSkinID.
 */
#include "reward/lists/mmo_skin_list.h"

#include "engine/core/log.h"
#include "reward/lists/mmo_cell_parts.h"
#include "reward/mmo_agent.h"
#include "reward/mmo_inner_sdk_manager.h"
#include "reward/mmo_user_data.h"
#include "reward/mmo_utils.h"

namespace reward {

using cellparts::Show;

// ---- the cell ----

MMOSkinCell::MMOSkinCell(const MMOSkinCell& o)
    : MMOListCell(o), mImgIcon(o.mImgIcon), mTxtName(o.mTxtName), mImgProgress(o.mImgProgress),
      mTxtProgress(o.mTxtProgress), mGobNoAd(o.mGobNoAd), mGobComplete(o.mGobComplete), mBtnWatchAd(o.mBtnWatchAd),
      mBtnRedeem(o.mBtnRedeem) {}  // the copy binds its own buttons; the actions are the list's to set

void MMOSkinCell::Describe(engine::TypeBuilder<MMOSkinCell>& t) {
    t.Field("mImgIcon", &MMOSkinCell::mImgIcon)
        .Field("mTxtName", &MMOSkinCell::mTxtName)
        .Field("mImgProgress", &MMOSkinCell::mImgProgress)
        .Field("mTxtProgress", &MMOSkinCell::mTxtProgress)
        .Field("mGobNoAd", &MMOSkinCell::mGobNoAd)
        .Field("mGobComplete", &MMOSkinCell::mGobComplete)
        .Field("mBtnWatchAd", &MMOSkinCell::mBtnWatchAd)
        .Field("mBtnRedeem", &MMOSkinCell::mBtnRedeem);
    t.Method("OnClickRedeem", &MMOSkinCell::OnClickRedeem).Method("OnClickWatchAd", &MMOSkinCell::OnClickWatchAd);
}

void MMOSkinCell::Awake() {
    if (mBound) return;
    mBound = true;
    BindClick(mBtnRedeem.get(), &MMOSkinCell::OnClickRedeem);
    BindClick(mBtnWatchAd.get(), &MMOSkinCell::OnClickWatchAd);
}

void MMOSkinCell::OnClickRedeem() {
    if (DelRedeem) DelRedeem(Index());
}
void MMOSkinCell::OnClickWatchAd() {
    if (DelWatchRV) DelWatchRV(Index());
}

void MMOSkinCell::ConfigSkin(const MMODataSkin& pData) {
    mSkinData = pData;
    MMOUserData& data = MMOUserData::Instance();
    const int p = data.GetSkinPieceCount(pData.SkinID);
    const int total = pData.TotalCount;
    const bool redeemed = data.IsSkinRedeemed(pData.SkinID);
    // With 3 of 10 pieces the skin is locked and grey; with 10 of 10, or once redeemed, it is in
    // colour.
    const bool enough = p >= total;
    if (engine::Image* icon = mImgIcon.get()) {
        icon->sprite = MMOUtils::LoadSkinIcon(pData.SkinID);
        MMOUtils::SetImageGray(*icon, !redeemed && !enough);  // locked
    }
    cellparts::Write(mTxtName, pData.SkinName);
    cellparts::Fill(mImgProgress, cellparts::Ratio(p, total));
    cellparts::Write(mTxtProgress, cellparts::OfTargetText(p, total));
    // Redeemed comes first because the pieces are kept: a redeemed skin can still have enough and
    // would otherwise offer the redeem button again.
    if (redeemed) {
        Show(mBtnRedeem, false);
        Show(mBtnWatchAd, false);
        Show(mGobNoAd, false);
        Show(mGobComplete, true);
        return;
    }
    const bool advert = data.IsSkinAdAvailable(pData.SkinID);
    // These three conditions exclude each other: enough pieces win over an available advert, so
    // exactly one of the three is asked to show.
    Show(mBtnRedeem, enough);
    Show(mBtnWatchAd, advert && !enough);
    Show(mGobNoAd, !advert && !enough);
    Show(mGobComplete, false);
    if (cellparts::Visible(mBtnWatchAd)) MMOInnerSDKManager::Instance().LogRVBtnShow(kMMOPlaceSkinList);
}

// ---- the list ----

void MMOSkinList::Describe(engine::TypeBuilder<MMOSkinList>& t) {
    using Cells = MMOListView<MMOSkinCell>;
    t.Field("mTplCell", static_cast<engine::Ref<engine::GameObject> MMOSkinList::*>(&Cells::mTplCell))
        .Field("mCtnCells", static_cast<engine::Ref<engine::Transform> MMOSkinList::*>(&Cells::mCtnCells));
}

int MMOSkinList::Count() const { return MMOTableSkin::Instance().Count(); }

const MMODataSkin* MMOSkinList::Row(int pIndex) const {
    if (pIndex < 0 || pIndex >= Count()) return nullptr;  // the table's indexer would clamp it to another skin
    return MMOTableSkin::Instance()[pIndex];
}

// The actions are set at every fill, since a copied cell starts without them. The Ref lets a tap
// after the list is gone do nothing.
void MMOSkinList::ConfigCell(MMOSkinCell& pCell) {
    engine::Ref<MMOSkinList> self(this);
    pCell.DelRedeem = [self](int i) {
        if (MMOSkinList* l = self.get()) l->Redeem(i);
    };
    pCell.DelWatchRV = [self](int i) {
        if (MMOSkinList* l = self.get()) l->WatchRV(i);
    };
    if (const MMODataSkin* row = Row(pCell.Index())) pCell.ConfigSkin(*row);
}

bool MMOSkinList::WatchRV(int pIndex) {
    const MMODataSkin* row = Row(pIndex);
    if (!row) {
        engine::LogWarning("skin list: advert for row ", pIndex, " of ", Count());
        return false;
    }
    // Stored before ShowRV, so a result delivered during the call already finds it. The skin's ID
    // is kept and not the row index, as the result needs nothing else.
    mPendingSkinID = row->SkinID;
    engine::Ref<MMOSkinList> self(this);
    MMOAgentManager::Instance().ShowRV(kMMOPlaceSkinList, [self](bool watched) {
        if (MMOSkinList* l = self.get()) l->AdGetSkin(watched);
    });
    return true;
}

void MMOSkinList::AdGetSkin(bool pResult) {
    const int skin = mPendingSkinID;
    // Cleared before the result is looked at, so a failed advert leaves nothing pending and a
    // repeated result stops at the check below.
    mPendingSkinID = kNoPendingSkin;
    if (!pResult) return;
    if (skin == kNoPendingSkin) {
        engine::LogWarning("skin list: an advert result with no skin waiting for it adds nothing");
        return;
    }
    MMOUserData& data = MMOUserData::Instance();
    data.AddSkinPieceCount(skin, 1);
    data.AddSkinAdCount(skin);
    // Reloading last lets the cells read the new counts: the piece that takes 9 of 10 to 10 of 10
    // swaps the advert button for redeem.
    LoadData();
}

bool MMOSkinList::Redeem(int pIndex) {
    const MMODataSkin* row = Row(pIndex);
    MMOUserData& data = MMOUserData::Instance();
    // The row is tested first, as the other conditions read through it. The saved data decides,
    // not what the tapped cell shows.
    if (!row || data.IsSkinRedeemed(row->SkinID) || data.GetSkinPieceCount(row->SkinID) < row->TotalCount) {
        engine::LogWarning("skin list: redeem of row ", pIndex, " refused (not enough pieces or redeemed)");
        return false;
    }
    data.RedeemSkin(row->SkinID);
    if (DelRedeemDone) DelRedeemDone();
    LoadData();
    return true;
}

}  // namespace reward
