// The shop: cell states of both tabs, picks, unlocks by advert, the reload
// after an element unlock and the coin advert.
#include <gtest/gtest.h>

#include "engine/i18n/localization.h"
#include "game/level_bar.h"
#include "game/shop.h"
#include "game/shop/shop_support.h"
#include "game/shop_ui.h"
#include "game/switch_skill.h"
#include "game/upgrade.h"

namespace gametest {
namespace {

using game::AllAttackEvent;
using sdk::testing::Answer;

// Opens the shop and reaches its cells by position. Cells are rebuilt while the shop is open, so
// the tests look a cell up again after a pick or an unlock instead of keeping the reference.
class ShopTest : public ShopSuite {
protected:
    // Uses the shop the manager knows, or places one from its template. The Step gives the new
    // object time to register itself, which the return value relies on.
    game::Shop& TheShop() {
        if (game::Shop* s = Manager().shop.get()) return *s;
        // A scene without the shop: ours, placed at the root as scene 0 places it.
        auto proto = game::ResourceManager::Instance()->LoadRes<engine::GameObject>("ui/shop.json");
        EXPECT_NE(proto, nullptr);
        world->Instantiate(*proto);
        Step();
        EXPECT_NE(Manager().shop.get(), nullptr) << "the shop registers itself";
        return *Manager().shop;
    }

    // Expects a closed shop and returns once the skins tab is up. Without the wait there could be
    // no cells to find yet.
    game::Shop& OpenShop() {
        game::Shop& shop = TheShop();
        EXPECT_FALSE(shop.gameObject().activeSelf()) << "closed until opened";
        shop.Open();
        StepSeconds(0.35);  // the skins tab comes 0.3 s after opening
        return shop;
    }

    // The live cells of the current tab, in order.
    std::vector<game::ShopUi*> Cells(game::Shop& shop) {
        // Destroyed cells can still be children for a while. Counting them would shift the index
        // of the live ones.
        std::vector<game::ShopUi*> out;
        for (auto* c : shop.Node->children())
            if (!c->gameObject().IsDestroyed())
                if (auto* cell = c->gameObject().GetComponent<game::ShopUi>()) out.push_back(cell);
        return out;
    }
    // A bad index throws from at(), which ends the test instead of reading past the list.
    game::ShopUi& Cell(game::Shop& shop, size_t i) {
        auto cells = Cells(shop);
        EXPECT_LT(i, cells.size());
        return *cells.at(i);
    }
    // An unset reference counts as off, so a cell without the control passes the same checks as
    // one that hides it.
    static bool On(const engine::Ref<engine::GameObject>& g) { return g && g->activeSelf(); }
    static bool On(const engine::Ref<engine::Button>& b) { return b && b->gameObject().activeSelf(); }

    // The position in SkillSPr doubles as the cell index on the elements tab. When the id is
    // missing, -1 turns into a huge size_t in Cell(), which then throws.
    int SkillCell(game::Shop& shop, const std::string& id) {
        for (size_t i = 0; i < shop.SkillSPr.size(); ++i)
            if (shop.SkillSPr[i].ID == id) return static_cast<int>(i);
        ADD_FAILURE() << "no element cell " << id;
        return -1;
    }
};

// None means no entry in the record, Locked an entry whose flag is false, Unlocked an entry whose
// flag is true.
enum class State { None, Locked, Unlocked };

TEST_F(ShopTest, CellStateTable) {
    // skin_gold (catalogue level 2, cell 1) and skill_magnet (level 2), in each state.
    for (bool skins : {true, false}) {
        for (State st : {State::None, State::Locked, State::Unlocked}) {
            SCOPED_TRACE(std::string(skins ? "skin " : "element ") + std::to_string(int(st)));
            StartGame();
            // The level label below is compared as English text.
            InLanguage english("English");
            auto& d = Set().userData;
            // The entry goes in before the shop opens, so the cells are built from it.
            if (st != State::None) {
                if (skins)
                    d.AllSkinStrData.push_back({"skin_gold", st == State::Unlocked});
                else
                    d.AllSkillStrData.push_back({"skill_magnet", st == State::Unlocked});
            }
            game::Shop& shop = OpenShop();
            int index = 1;
            if (!skins) {
                shop.SwitchELEMENTS();
                Step();
                index = SkillCell(shop, "skill_magnet");
            }
            ASSERT_EQ(Cells(shop).size(), skins ? Set().matter->skinLevels.size() : shop.SkillSPr.size());
            game::ShopUi& cell = Cell(shop, index);
            // Exactly one of the three controls shows in each state: the level label's for no
            // entry, the advert's for locked, the pick's for unlocked.
            EXPECT_EQ(On(cell.IsUnlock), st == State::None);
            EXPECT_EQ(On(cell.IsAd), st == State::Locked);
            EXPECT_EQ(On(cell.PickBtn), st == State::Unlocked) << "the pick control shows only when unlocked";
            EXPECT_EQ(cell.NoUnlockText->text, "Level 3") << "catalogue level 2, shown one higher";
            EXPECT_NE(cell.Icon->sprite, nullptr);
            // The default skin and element are still selected, so even an unlocked cell carries no
            // mark before the press.
            EXPECT_FALSE(On(cell.PickIma));

            cell.PickBtn->onClick.Invoke();  // reachable or not, it must check
            Step();
            if (skins) {
                // A refused press leaves the first skin, index 0, selected.
                EXPECT_EQ(d.HandIndex, st == State::Unlocked ? 1 : 0);
                EXPECT_EQ(On(Cell(shop, 1).PickIma), st == State::Unlocked);
            } else {
                EXPECT_EQ(d.SaveAtTag, st == State::Unlocked ? AllAttackEvent::MagnetAt : AllAttackEvent::FlameAt);
                EXPECT_EQ(ThePlayer().AtTag, d.SaveAtTag);
            }
            // The framework prepares the fixture once per test, not per pass, so each combination
            // renews it by hand. The last SetUp is matched by the framework's own TearDown.
            // References such as the record and the shop do not outlive this point, and each pass
            // fetches them anew.
            TearDown();
            SetUp();
        }
    }
}

TEST_F(ShopTest, PickedSkinAndElementTakeEffectAtOnceAndAreSaved) {
    StartGame();
    Set().userData.AllSkinStrData.push_back({"skin_gold", true});
    Set().userData.AllSkillStrData.push_back({"skill_sherbet", true});
    game::Shop& shop = OpenShop();
    // One child means one rig, with no second one left beside it.
    ASSERT_EQ(shop.CameraNode->childCount(), 1) << "the preview rig of the selected skin";
    ASSERT_TRUE(shop.Camera->gameObject().activeSelf());
    Cell(shop, 1).PickBtn->onClick.Invoke();
    Step();
    // The element is still the default, so the expected model is the gold skin's flame hand.
    EXPECT_TRUE(PlayerHolds(1, AllAttackEvent::FlameAt)) << "the gold hand at once";
    shop.SwitchELEMENTS();
    Step();
    Cell(shop, SkillCell(shop, "skill_sherbet")).PickBtn->onClick.Invoke();
    // Unlike the skin, the element change goes through a swap that needs time before the new model
    // can be checked.
    StepSeconds(0.6);
    Step();
    EXPECT_TRUE(PlayerHolds(1, AllAttackEvent::Sherbet)) << "the gold sherbet hand after the swap";
    EXPECT_TRUE(On(Cell(shop, SkillCell(shop, "skill_sherbet")).PickIma));

    NextRun();  // saved: the next run starts with both
    EXPECT_EQ(Set().userData.HandIndex, 1);
    EXPECT_EQ(Set().userData.SaveAtTag, AllAttackEvent::Sherbet);
}

// A reward answer of True unlocks, False changes nothing and stays silent, and a failed showing
// changes nothing but raises one toast.
TEST_F(ShopTest, UnlockByAdvertTable) {
    struct Case {
        Answer answer;
        bool unlocked;
        int toasts;
    } cases[] = {{Answer::True, true, 0}, {Answer::False, false, 0}, {Answer::ShowFailed, false, 1}};
    for (bool skins : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(skins ? "skin " : "element ") + std::to_string(int(c.answer)));
            StartGame();
            native->answers.reward = c.answer;
            auto& d = Set().userData;
            // Set to true so that the clearing by an element unlock can be seen below.
            d.LastWin = true;
            d.AllSkinStrData.push_back({"skin_gold", false});
            d.AllSkillStrData.push_back({"skill_magnet", false});
            game::Shop& shop = OpenShop();
            int index = 1;
            if (!skins) {
                shop.SwitchELEMENTS();
                Step();
                index = SkillCell(shop, "skill_magnet");
            }
            Cell(shop, index).AdBtn->onClick.Invoke();
            // The advert's answer arrives in a later frame, not inside the press.
            Step(2);
            const bool unlocked = skins ? d.AllSkinStrData.back().Unlocked : d.AllSkillStrData.back().Unlocked;
            EXPECT_EQ(unlocked, c.unlocked);
            EXPECT_EQ(native->LastOf("showRewardAd")->args.at(0), skins ? "Rv_GetSkin" : "Get_Skill");
            EXPECT_EQ(Toasts(), c.toasts);
            EXPECT_EQ(On(Cell(shop, index).PickBtn), c.unlocked) << "rebuilt after the unlock";
            EXPECT_EQ(d.HandIndex, 0) << "an unlock selects nothing";
            EXPECT_EQ(d.SaveAtTag, AllAttackEvent::FlameAt);
            // A skin unlock needs no reload. An element unlock leaves one pending until the shop
            // closes.
            EXPECT_EQ(shop.reloadOnClosePending(), !skins && c.unlocked);
            // Only the element case with a successful unlock clears the flag: for a skin, or after
            // a failed advert, it stays true.
            EXPECT_EQ(d.LastWin, skins || !c.unlocked);

            const int loads = world->sceneLoadCount();
            // Read before closing, since the reload takes the shop with it.
            const bool reloads = shop.reloadOnClosePending();
            shop.Close();
            Step(2);  // the shop is gone after a reload
            EXPECT_EQ(world->sceneLoadCount(), loads + (reloads ? 1 : 0));
            TearDown();
            SetUp();
        }
    }
}

TEST_F(ShopTest, OnADesktopWithoutTheNativeSdkTheAdvertButtonSaysTheAdvertIsNotReady) {
    // What a desktop build runs on: the do-nothing interface, no recorder.
    VLMNativeInterface::SetInstance(std::make_shared<VLMNativeInterfaceDefault>());
    StartGame();
    auto& d = Set().userData;
    d.AllSkinStrData.push_back({"skin_gold", false});
    game::Shop& shop = OpenShop();
    Cell(shop, 1).AdBtn->onClick.Invoke();
    EXPECT_EQ(Toasts(), 0);  // the refusal is answered at the next drain, not inside the press
    Step(2);
    ASSERT_EQ(Toasts(), 1);
    auto* toast = Manager().TopUINode->gameObject().GetComponentsInChildren<game::ToastUI>().front();
    EXPECT_EQ(toast->msg->text, engine::Localization::Get(game::GameSettings::Get().adFailedTerm));
    EXPECT_FALSE(d.AllSkinStrData.back().Unlocked);
}

TEST_F(ShopTest, ClosingAfterAnElementUnlockReloadsWithTheElementInTheCarousel) {
    // The index counts from 0, so 2 is the third level. The record is changed through the callback
    // because the scene has to load with it.
    StartGame([](auto& d) { d.LevelIndex = 2; });  // magnet is offered, locked, on the third level
    ASSERT_FALSE(Set().userData.AllSkillStrData.empty());
    native->answers.reward = Answer::True;
    game::Shop& shop = OpenShop();
    shop.SwitchELEMENTS();
    Step();
    Cell(shop, SkillCell(shop, "skill_magnet")).AdBtn->onClick.Invoke();
    Step(2);
    // Counted after the unlock, so the one extra load expected below belongs to the closing.
    const int loads = world->sceneLoadCount();
    shop.Close();
    Step(3);
    EXPECT_EQ(world->sceneLoadCount(), loads + 1);
    EXPECT_FALSE(Set().userData.LastWin) << "no skill-progress pop-up after this reload";
    // The reload builds the scene anew, so the carousel is fetched from the manager here. A
    // missing carousel leaves the flag false and fails the check.
    bool listed = false;
    if (auto* carousel = Manager().switchSkill.get())
        for (auto& cell : carousel->AllSkillUi) listed = listed || cell->allAttackEvent == AllAttackEvent::MagnetAt;
    EXPECT_TRUE(listed);
}

TEST_F(ShopTest, CoinAdvertPaysExactlyOneThousandPerWatchedAdvert) {
    StartGame();
    Set().userData.Cash = 7;
    game::Shop& shop = OpenShop();
    // Two of the four adverts are watched to the end, so the balance goes from 7 to 7 + 2 x 1000 =
    // 2007. The unrewarded ones are mixed in between to show that they add nothing.
    for (Answer a : {Answer::True, Answer::False, Answer::True, Answer::ShowFailed}) {
        native->answers.reward = a;
        shop.AddCoin();
        Step(2);
    }
    EXPECT_EQ(Set().userData.Cash, 2007);
    EXPECT_EQ(native->LastOf("showRewardAd")->args.at(0), "Get_ShopCoins");
    // The balance changes first and the label catches up over time, hence the wait before reading
    // it.
    StepSeconds(0.3);
    EXPECT_EQ(Manager().ShowCash, 2007) << "the coin label counts to the balance";
    NextRun();
    EXPECT_EQ(Set().userData.Cash, 2007);
}

// The preview camera draws under every canvas: the game screen's shop button,
// level bar and upgrade panel would show through it or past the shop's panel,
// so they are hidden while it is open.
TEST_F(ShopTest, ControlsOverThePreviewHideWhileTheShopIsOpen) {
    StartGame();
    // Starting the game hid all screens, so the test goes through the main page's start button to
    // bring up the game screen.
    Manager().mainPageUI->ShowUI();
    StepSeconds(0.4);
    Click("Canvas/MainPageUI/Content/StartBtn");
    StepSeconds(0.4);
    engine::GameObject& button = Manager().ShopBtn->gameObject();
    engine::GameObject& bar = Manager().levelBar->gameObject();
    engine::GameObject& upgrades = Manager().upgrade->gameObject();
    // The controls must be visible first, or their absence while the shop is open would prove
    // nothing.
    ASSERT_TRUE(button.activeInHierarchy());
    ASSERT_TRUE(bar.activeInHierarchy());
    ASSERT_TRUE(upgrades.activeInHierarchy());
    // The second round shows that closing restores the controls fully enough for the shop to be
    // opened from its button again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Click("Canvas/GameUI/Content/ShopBtn");
        StepSeconds(0.5);
        ASSERT_TRUE(Manager().shop->gameObject().activeInHierarchy());
        EXPECT_FALSE(button.activeInHierarchy());
        EXPECT_FALSE(bar.activeInHierarchy());
        EXPECT_FALSE(upgrades.activeInHierarchy());
        Click("Shop/ShopCanvas/ShopUI/Content/Close");
        StepSeconds(0.5);
        EXPECT_FALSE(Manager().shop->gameObject().activeInHierarchy());
        EXPECT_TRUE(button.activeInHierarchy());
        EXPECT_TRUE(bar.activeInHierarchy());
        EXPECT_TRUE(upgrades.activeInHierarchy());
    }
}

TEST_F(ShopTest, SkinIndexOutOfRangeReadsAsTheFirst) {
    // The value is saved and the scene reloaded on it, so it arrives the way a stored record does.
    StartGame([](auto& d) { d.HandIndex = -4; });
    game::Shop& shop = OpenShop();
    // Preview and selection mark both treat -4 as index 0.
    EXPECT_EQ(shop.CameraNode->childCount(), 1);
    EXPECT_EQ(Cells(shop).size(), Set().matter->skinLevels.size());
    EXPECT_TRUE(On(Cell(shop, 0).PickIma));
    shop.PickSkin(42);  // from a stale control: ignored
    shop.PickElement(-1);
    Step();
    // The stored value stays as it was: the fallback applies on reading, and neither ignored pick
    // writes to the record.
    EXPECT_EQ(Set().userData.HandIndex, -4);
}

}  // namespace
}  // namespace gametest
