// Upgrades: buying with coins or by advert, the toast of the first two
// levels, prices, hit points and the cells' display.
#include <gtest/gtest.h>

#include "game/shop/shop_support.h"
#include "game/upgrade.h"
#include "game/upgrade_ui.h"

namespace gametest {
namespace {

using sdk::testing::Answer;

class UpgradeTest : public ShopSuite {
protected:
    // The panel is stepped one frame before it is returned, so a test reads or clicks a panel that
    // has already been through an update. Anything the panel should find in the record has to be
    // written before this call.
    game::Upgrade& Panel() {
        engine::GameObject& go = Place("ui/upgrade.json");
        Step();
        return *go.GetComponent<game::Upgrade>();
    }
};

// Every row boots its own game, presses one upgrade button and compares the live record, then the
// saved one. In the first row 120 coins less the price of 50 leave 70, level 1 becomes 2 and the
// next price is 55. When coins are short, LevelIndex decides: 0 and 1 give a toast, 2 and above
// ask for an advert, which raises the level without touching the coins.
TEST_F(UpgradeTest, PurchaseTable) {
    enum Op { Power, Coin, Blood };
    struct Case {
        const char* name;
        Op op;
        int cash, level, price, levelIndex;
        Answer answer;
        int cashAfter, levelAfter, priceAfter, toasts, adverts;
    } cases[] = {
        {"new record: first purchase costs 50", Power, 120, 1, 50, 0, Answer::True, 70, 2, 55, 0, 0},
        {"exactly the price leaves 0", Coin, 55, 2, 55, 0, Answer::True, 0, 3, 60, 0, 0},
        {"hit points with coins", Blood, 100, 4, 65, 5, Answer::True, 35, 5, 70, 0, 0},
        {"too few coins on the first level: toast", Power, 49, 1, 50, 0, Answer::True, 49, 1, 50, 1, 0},
        {"too few coins on the second level: toast", Blood, 0, 1, 50, 1, Answer::True, 0, 1, 50, 1, 0},
        {"third level: advert watched", Coin, 10, 3, 60, 2, Answer::True, 10, 4, 65, 0, 1},
        {"advert not watched", Blood, 10, 3, 60, 2, Answer::False, 10, 3, 60, 0, 1},
        {"advert failed to show", Power, 10, 3, 60, 7, Answer::ShowFailed, 10, 3, 60, 1, 1},
        {"hit points by advert", Blood, 0, 9, 90, 3, Answer::True, 0, 10, 95, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Pointers to members let one body serve the three upgrades, since the record keeps a
        // separate level and price field for each.
        int32_t game::UserData::*level = c.op == Power  ? &game::UserData::PowerLevel
                                         : c.op == Coin ? &game::UserData::CoinLevel
                                                        : &game::UserData::BloodLevel;
        int32_t game::UserData::*price = c.op == Power  ? &game::UserData::PowerCash
                                         : c.op == Coin ? &game::UserData::CoinCash
                                                        : &game::UserData::BloodCash;
        StartGame([&](game::UserData& d) {
            d.Cash = c.cash;
            d.LevelIndex = c.levelIndex;
            d.*level = c.level;
            d.*price = c.price;
        });
        native->answers.reward = c.answer;
        // This reference points into the live record, so it shows what the purchase wrote. It is
        // not used after NextRun, which resets the GameSet; the saved level is read through Set()
        // again.
        auto& d = Set().userData;
        game::Upgrade& panel = Panel();
        engine::Transform* btn = c.op == Power  ? panel.PowerBtn.get()
                                 : c.op == Coin ? panel.CoinBtn.get()
                                                : panel.BloodBtn.get();
        btn->gameObject().GetComponent<engine::Button>()->onClick.Invoke();  // the button is bound
        // Two frames leave room for an advert's answer that comes later than the click.
        Step(2);
        EXPECT_EQ(d.Cash, c.cashAfter);
        EXPECT_EQ(d.*level, c.levelAfter);
        EXPECT_EQ(d.*price, c.priceAfter);
        EXPECT_EQ(Toasts(), c.toasts);
        EXPECT_EQ(native->CountOf("showRewardAd"), size_t(c.adverts));
        // Only rows that expect an advert read its arguments, because without a call there is
        // nothing for LastOf to give.
        if (c.adverts) {
            EXPECT_EQ(native->LastOf("showRewardAd")->args.at(0), "Get_BuffUpgrade");
        }
        // Level 1 stands for 100 hit points, so the row that goes from level 4 to 5 must show 104
        // without a reload.
        if (c.op == Blood) {
            EXPECT_EQ(ThePlayer().HP, d.BloodLevel + 99) << "hit points follow the level at once";
        }
        NextRun();
        EXPECT_EQ(Set().userData.*level, c.levelAfter) << "saved";
        // Running the fixture's pair by hand gives the next row an empty data directory; otherwise
        // it would load the record just saved. The loop ends on SetUp, which the framework's own
        // TearDown then matches.
        TearDown();
        SetUp();
    }
}

// The price is 50 plus 5 for each level above the first, so level 1000 costs 50 + 999 * 5 = 5045.
// At the highest level that sum no longer fits in 32 bits, and the result must stop at the maximum
// instead of wrapping.
TEST_F(UpgradeTest, PriceGrowsWithoutLimitAndSaturates) {
    EXPECT_EQ(game::Upgrade::PriceFor(1), 50);
    EXPECT_EQ(game::Upgrade::PriceFor(2), 55);
    EXPECT_EQ(game::Upgrade::PriceFor(1000), 5045);
    EXPECT_EQ(game::Upgrade::PriceFor(std::numeric_limits<int32_t>::max()), std::numeric_limits<int32_t>::max());
}

TEST_F(UpgradeTest, CellsShowLevelPriceAndTheRightButton) {
    struct Case {
        int cash, levelIndex;
        bool coinBefore;  // which button the cell showed before
        bool coinShown, adShown;
    } cases[] = {
        {50, 0, false, true, false},  // enough coins: the coin button
        {49, 2, true, false, true},   // third level: the advert button
        {49, 1, true, true, false},   // second level: as it was
        {49, 1, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cash) + "/" + std::to_string(c.levelIndex) + "/" + std::to_string(c.coinBefore));
        StartGame();
        auto& d = Set().userData;
        d.Cash = c.cash;
        d.LevelIndex = c.levelIndex;
        d.PowerLevel = 1;
        d.PowerCash = 50;
        game::Upgrade& panel = Panel();
        auto* cell = panel.PowerBtn->gameObject().GetComponent<game::UpgradeUi>();
        // The two buttons start in opposite states. In the first two rows that is the reverse of
        // what is expected, so a cell that never refreshed would fail. In the last two neither
        // rule applies and the state given here must survive the frame.
        cell->CoinOBj->gameObject().SetActive(c.coinBefore);
        cell->AdObj->gameObject().SetActive(!c.coinBefore);
        Step();
        EXPECT_EQ(cell->LevelText->text, "Lv.1");
        EXPECT_EQ(cell->CoinText->text, "50");
        EXPECT_EQ(cell->AdCoinText->text, "50");
        EXPECT_EQ(cell->CoinOBj->gameObject().activeSelf(), c.coinShown);
        EXPECT_EQ(cell->AdObj->gameObject().activeSelf(), c.adShown);
        TearDown();
        SetUp();
    }
}

}  // namespace
}  // namespace gametest
