// The skin list: each cell's state from the saved pieces, adverts and redeemed skins, the grey icon of a locked
// skin, the advert that grants one piece and the redeem.
#include <gtest/gtest.h>

#include <algorithm>

#include "reward/lists/mmo_skin_list.h"
#include "reward/support/data_fixture.h"
#include "reward/support/widget_fixture.h"

namespace reward_test {
namespace {

// Saved pieces, advert counts and redeemed marks go in through the user data, and the tests read
// back what the cells of a loaded list show. Button clicks and direct calls to WatchRV and Redeem
// then go the other way, from a row to the saved data and back into the reloaded cells. The table,
// the agent and the user data are shared instances, so the fixture installs its own table and
// removes it again. The three rows differ where it matters: skin 3 needs no pieces at all, which
// covers the division by a total of 0.
constexpr const char* kSkins =
    "SkinID\tSkinName\tTotalCount\tReduceCount\tMaxCount\tRatio\tSortIndex\n"
    "1\tEmber\t100\t50\t90\t1.0\t1\n"
    "2\tFrost\t100\t40\t90\t0.8\t2\n"
    "3\tFree\t0\t0\t0\t0.5\t3\n";

// An agent whose adverts end when the test says so.
class HeldAdvertAgent : public FakeAgent {
public:
    // Result callbacks in the order of the requests; a test can call them late or in another
    // order.
    std::vector<std::function<void(bool)>> pending;
    // Records the placement but does not call pDelResult, so the request stays open after ShowRV
    // returns.
    void ShowRV(const std::string& pPos, std::function<void(bool)> pDelResult) override {
        rvShown.push_back(pPos);
        pending.push_back(std::move(pDelResult));
    }
};

// Builds one template cell with its parts as children and a list that fills a separate container.
// LoadData is left to the tests, since each has to prepare the saved data first.
class SkinListTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        table.ParseText(kSkins);
        // The shared instance is a copy of `table`; changing the member later does not reach the
        // list.
        reward::MMOTableSkin::SetInstance(std::make_shared<reward::MMOTableSkin>(table));
        w = std::make_unique<WidgetWorld>();
        auto& cell = w->Add<reward::MMOSkinCell>("Tpl", nullptr);
        engine::Transform* t = &cell.transform();
        auto gob = [&](const char* n) { return engine::Ref<engine::GameObject>(&w->Rect(n, t).gameObject()); };
        cell.mImgIcon = engine::Ref<engine::Image>(&w->Add<engine::Image>("Icon", t));
        cell.mTxtName = engine::Ref<engine::Text>(&w->Add<engine::Text>("Name", t));
        cell.mImgProgress = engine::Ref<engine::Image>(&w->Add<engine::Image>("Bar", t));
        cell.mTxtProgress = engine::Ref<engine::Text>(&w->Add<engine::Text>("Progress", t));
        cell.mGobNoAd = gob("NoAd");
        cell.mGobComplete = gob("Complete");
        cell.mBtnWatchAd = engine::Ref<engine::Button>(&w->Add<engine::Button>("WatchAd", t));
        cell.mBtnRedeem = engine::Ref<engine::Button>(&w->Add<engine::Button>("Redeem", t));
        cell.gameObject().SetActive(false);
        list = &w->Add<reward::MMOSkinList>("List", nullptr);
        list->mTplCell = engine::Ref<engine::GameObject>(&cell.gameObject());
        list->mCtnCells = engine::Ref<engine::Transform>(&w->Rect("Cells", nullptr).gameObject().transform());
        list->DelRedeemDone = [this] { ++redeemDone; };
    }
    void TearDown() override {
        // The list and its cells are destroyed while the skin table is still installed.
        w.reset();
        reward::MMOTableSkin::SetInstance(nullptr);
        DataTest::TearDown();
    }
    // Valid only after a load has created the row's cell, as the pointer is not checked.
    reward::MMOSkinCell& Cell(size_t i) { return *list->CellAt(i); }
    static bool On(const engine::Ref<engine::GameObject>& g) { return g.get()->activeSelf(); }
    static bool On(const engine::Ref<engine::Button>& b) { return b.get()->gameObject().activeSelf(); }
    // An icon without a material of its own counts as coloured, so the null check is part of the
    // answer.
    static bool Grey(const reward::MMOSkinCell& c) {
        const engine::Image* icon = c.mImgIcon.get();
        return icon->material && icon->material->shader == engine::Shaders::kUiGreyscale;
    }
    // Counts over everything the fixture's agent has logged so far; clear the events first to
    // count a single load.
    int AdvertButtonsLogged() const {
        return static_cast<int>(std::count_if(agent->events.begin(), agent->events.end(), [](const FakeAgent::Event& e) {
            return e.value == reward::kMMOPlaceSkinList;
        }));
    }

    reward::MMOTableSkin table;
    std::unique_ptr<WidgetWorld> w;
    reward::MMOSkinList* list = nullptr;
    int redeemDone = 0;
};

TEST_F(SkinListTest, CellStateFromPiecesAdvertsAndRedeem) {
    struct Case {
        const char* name;
        int skinID = 0, pieces = 0, adverts = 0;
        bool redeemed = false;
        bool wantRedeem = false, wantWatch = false, wantNoAd = false, wantComplete = false, wantGrey = false;
        const char* wantText = nullptr;
        float wantFill = 0;
    };
    // Each limit is tried alone. With 30 pieces, below the 90 of MaxCount, only the ten adverts
    // can close the offer; with 90 pieces and no advert, only the piece limit can. Skin 3 has 0 of
    // 0 pieces, which is enough to redeem, yet its bar must read 0 and not the result of 0/0.
    const Case cases[] = {
        {.name = "no piece yet: advert offered", .skinID = 1, .pieces = 0, .wantWatch = true, .wantGrey = true,
         .wantText = "0/100", .wantFill = 0},
        {.name = "half-way", .skinID = 1, .pieces = 50, .wantWatch = true, .wantGrey = true, .wantText = "50/100",
         .wantFill = 0.5f},
        {.name = "ten adverts watched: no more", .skinID = 1, .pieces = 30, .adverts = 10, .wantNoAd = true,
         .wantGrey = true, .wantText = "30/100", .wantFill = 0.3f},
        {.name = "pieces at the most awarded: no more adverts", .skinID = 1, .pieces = 90, .wantNoAd = true,
         .wantGrey = true, .wantText = "90/100", .wantFill = 0.9f},
        {.name = "all pieces: redeem, in colour", .skinID = 1, .pieces = 100, .wantRedeem = true, .wantText = "100/100",
         .wantFill = 1},
        {.name = "redeemed: the mark only", .skinID = 1, .pieces = 100, .redeemed = true, .wantComplete = true,
         .wantText = "100/100", .wantFill = 1},
        {.name = "a skin of 0 pieces shows an empty fill", .skinID = 3, .pieces = 0, .wantRedeem = true,
         .wantText = "0/0", .wantFill = 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both the loaded record and the saved one have to go. AddSkinPieceCount adds to what is
        // there, so the 30 pieces of the third case would otherwise become 80 on top of the 50
        // before.
        reward::MMOUserData::Unload();
        engine::SaveStore::Delete(reward::MMOUserData::kKey);  // a fresh record per case
        Data().AddSkinPieceCount(c.skinID, c.pieces);
        // Advert counts are kept apart from pieces: ten of these leave the text at 30/100.
        for (int i = 0; i < c.adverts; ++i) Data().AddSkinAdCount(c.skinID);
        if (c.redeemed) Data().RedeemSkin(c.skinID);
        agent->events.clear();
        list->LoadData();
        ASSERT_EQ(list->PoolSize(), 3u);
        // The skin IDs 1 to 3 match their SortIndex, so the row is the ID less one.
        reward::MMOSkinCell& cell = Cell(static_cast<size_t>(c.skinID - 1));
        EXPECT_EQ(cell.SkinData().SkinID, c.skinID);
        EXPECT_EQ(On(cell.mBtnRedeem), c.wantRedeem);
        EXPECT_EQ(On(cell.mBtnWatchAd), c.wantWatch);
        EXPECT_EQ(On(cell.mGobNoAd), c.wantNoAd);
        EXPECT_EQ(On(cell.mGobComplete), c.wantComplete);
        EXPECT_EQ(Grey(cell), c.wantGrey);
        EXPECT_EQ(cell.mTxtProgress.get()->text, c.wantText);
        EXPECT_NEAR(cell.mImgProgress.get()->fillAmount(), c.wantFill, 1e-4);
        int offered = 0;  // one shown advert button logged per cell that offers one
        // Goes over all three cells, because the neighbours of the tested skin log their buttons
        // in the same load.
        for (size_t i = 0; i < list->PoolSize(); ++i) offered += On(Cell(i).mBtnWatchAd);
        EXPECT_EQ(AdvertButtonsLogged(), offered);
    }
    EXPECT_EQ(Cell(0).mTxtName.get()->text, "Ember");
}

TEST_F(SkinListTest, AWatchedAdvertGrantsOnePieceToTheSkinOfTheTappedCell) {
    list->LoadData();
    // Goes through the button and not WatchRV, so the link from the cell to its row is tested too.
    // Row 1 holds skin 2.
    Cell(1).mBtnWatchAd.get()->onClick.Invoke();
    EXPECT_EQ(agent->rvShown, std::vector<std::string>{reward::kMMOPlaceSkinList});
    EXPECT_EQ(Data().GetSkinPieceCount(2), 1);
    EXPECT_EQ(Data().GetSkinAdCount(2), 1);
    EXPECT_EQ(Data().GetSkinPieceCount(1), 0);
    EXPECT_EQ(Cell(1).mTxtProgress.get()->text, "1/100");  // reloaded
    EXPECT_EQ(list->PendingSkinID(), reward::MMOSkinList::kNoPendingSkin);

    // The advert now ends unwatched: neither count moves, but the pending skin must still be
    // cleared.
    agent->rvWatched = false;
    Cell(1).mBtnWatchAd.get()->onClick.Invoke();
    EXPECT_EQ(Data().GetSkinPieceCount(2), 1);
    EXPECT_EQ(Data().GetSkinAdCount(2), 1);
    EXPECT_EQ(list->PendingSkinID(), reward::MMOSkinList::kNoPendingSkin);
}

TEST_F(SkinListTest, OnlyTheLastAdvertRequestIsPaidAndOnlyOnce) {
    auto held = std::make_shared<HeldAdvertAgent>();
    // Takes the place of the fixture's agent, so `agent` sees none of the adverts below.
    reward::MMOAgentManager::Instance().Init(held);
    list->LoadData();
    ASSERT_TRUE(list->WatchRV(0));
    ASSERT_TRUE(list->WatchRV(1));  // replaces the first
    EXPECT_EQ(list->PendingSkinID(), 2);
    ASSERT_EQ(held->pending.size(), 2u);
    // The results arrive newest first. The first pays skin 2 and clears the pending skin; if the
    // second were paid as well, skin 1 would hold a piece or skin 2 would hold two.
    held->pending[1](true);
    held->pending[0](true);  // a late result of the replaced request: nothing is pending any more
    EXPECT_EQ(Data().GetSkinPieceCount(1), 0);
    EXPECT_EQ(Data().GetSkinPieceCount(2), 1);
    EXPECT_EQ(Data().GetSkinAdCount(2), 1);
    EXPECT_FALSE(list->WatchRV(7));  // no such row
    EXPECT_EQ(held->pending.size(), 2u);
}

TEST_F(SkinListTest, RedeemNeedsEveryPieceAndKeepsThem) {
    // One short of the 100 needed.
    Data().AddSkinPieceCount(1, 99);
    list->LoadData();
    EXPECT_FALSE(list->Redeem(0));  // a stale button
    EXPECT_FALSE(Data().IsSkinRedeemed(1));
    Data().AddSkinPieceCount(1, 1);
    list->LoadData();
    Cell(0).mBtnRedeem.get()->onClick.Invoke();
    EXPECT_TRUE(Data().IsSkinRedeemed(1));
    // Redeeming sets a mark and does not spend the pieces. The count therefore still qualifies,
    // and only the mark stops the second redeem below.
    EXPECT_EQ(Data().GetSkinPieceCount(1), 100);
    EXPECT_EQ(redeemDone, 1);
    EXPECT_TRUE(On(Cell(0).mGobComplete));
    EXPECT_FALSE(list->Redeem(0));  // once only
    EXPECT_EQ(redeemDone, 1);
}

}  // namespace
}  // namespace reward_test
