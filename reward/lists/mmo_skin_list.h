// MMOSkinList: the hub's skin page, one MMOSkinCell per row of the skin table, in table order. A cell shows the
// skin's icon, name and pieces against the pieces it needs, and one of: redeem (enough pieces), watch an advert for
// one more piece, "no more adverts", or the redeemed mark. The icon is grey while the skin is locked (not enough
// pieces and not redeemed).
//
// Adverts: WatchRV remembers the skin (at most one pending; a second request replaces it) and shows a rewarded
// advert with AdGetSkin as its result. A watched advert adds one piece and counts the advert for that skin; a
// failed or refused one adds nothing; either way nothing is pending afterwards, so a repeated result adds nothing.
// Main thread only.
#pragma once

#include <functional>

#include "engine/core/registry.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "reward/lists/mmo_list_view.h"
#include "reward/mmo_tables.h"

namespace reward {

inline constexpr const char* kMMOPlaceSkinList = "mmo_skin_list";

class MMOSkinCell : public MMOListCell {
public:
    std::function<void(int)> DelRedeem;   // the cell's index, when redeem is tapped
    std::function<void(int)> DelWatchRV;  // the cell's index, when the advert button is tapped

    engine::Ref<engine::Image> mImgIcon;
    engine::Ref<engine::Text> mTxtName;
    engine::Ref<engine::Image> mImgProgress;  // filled image [0, 1]: pieces of TotalCount
    engine::Ref<engine::Text> mTxtProgress;
    engine::Ref<engine::GameObject> mGobNoAd;      // no more adverts offered for this skin
    engine::Ref<engine::GameObject> mGobComplete;  // the skin was redeemed
    engine::Ref<engine::Button> mBtnWatchAd, mBtnRedeem;

    MMOSkinCell() = default;
    MMOSkinCell(const MMOSkinCell& o);

    // Fills the cell from the row and the saved pieces, adverts and redeemed skins.
    void ConfigSkin(const MMODataSkin& pData);
    void OnClickRedeem();
    void OnClickWatchAd();

    const MMODataSkin& SkinData() const { return mSkinData; }
    static void Describe(engine::TypeBuilder<MMOSkinCell>& t);

protected:
    void Awake() override;  // binds the two buttons once

private:
    MMODataSkin mSkinData;
    bool mBound = false;
};

class MMOSkinList : public MMOListView<MMOSkinCell> {
public:
    static constexpr int kNoPendingSkin = -1;

    std::function<void()> DelRedeemDone;  // a skin was redeemed (the hub shows the payout confirmation)

    void Init() {}
    // Shows a rewarded advert for the skin of row pIndex; false, nothing pending, for an index out of range.
    bool WatchRV(int pIndex);
    // The advert's result: true adds one piece to the pending skin and counts the advert, then reloads.
    void AdGetSkin(bool pResult);
    // Redeems the skin of row pIndex and reloads; false, nothing changed, unless it has its pieces and is not
    // redeemed yet (a stale button). Its pieces stay.
    bool Redeem(int pIndex);
    int PendingSkinID() const { return mPendingSkinID; }

    static void Describe(engine::TypeBuilder<MMOSkinList>& t);

protected:
    int Count() const override;
    void ConfigCell(MMOSkinCell& pCell) override;

private:
    const MMODataSkin* Row(int pIndex) const;
    int mPendingSkinID = kNoPendingSkin;
};

}  // namespace reward
