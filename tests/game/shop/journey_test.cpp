// A player's way through the waiting state with the pointer alone: buy an
// upgrade, unlock and pick a skin and an element in the shop, close it
// (the scene reloads) and play the level with them.
#include <gtest/gtest.h>

#include "game/shop.h"
#include "game/shop/shop_support.h"
#include "game/shop_ui.h"
#include "game/switch_skill.h"
#include "game/upgrade.h"

namespace gametest {
namespace {

using game::AllAttackEvent;

class Journey : public ShopSuite {
protected:
    // The live cell of the current shop tab whose icon is `sprite`.
    game::ShopUi* CellWithIcon(const std::shared_ptr<engine::Sprite>& sprite) {
        for (auto* c : Manager().shop->Node->children()) {
            auto* cell = c->gameObject().GetComponent<game::ShopUi>();
            if (cell && !c->gameObject().IsDestroyed() && cell->Icon->sprite == sprite) return cell;
        }
        ADD_FAILURE() << "no cell with that icon";
        return nullptr;
    }
    void ClickAndWait(const engine::GameObject& g) {
        Click(g);
        Step(2);  // the advert answers at the next frame, the tab rebuilds at the end of it
    }
};

TEST_F(Journey, UpgradeSkinAndElementThenPlay) {
    // The fifth level offers the crystal skin and the rock element, both locked.
    StartGame([](game::UserData& d) {
        d.LevelIndex = 4;
        d.Cash = 120;
    });
    native->answers.reward = sdk::testing::Answer::True;
    auto& d = Set().userData;
    ASSERT_EQ(d.AllSkinStrData.back().SkinID, "skin_crystal");
    ASSERT_FALSE(d.AllSkinStrData.back().Unlocked);
    ASSERT_EQ(d.AllSkillStrData.back().SkillID, "skill_rock");

    Manager().mainPageUI->ShowUI();
    StepSeconds(0.4);
    Click("Canvas/MainPageUI/Content/StartBtn");
    StepSeconds(0.4);

    // Hit points: 50 coins.
    Click("Canvas/GameUI/Content/Upgrade/BloodBtn");
    EXPECT_EQ(d.Cash, 70);
    EXPECT_EQ(d.BloodLevel, 2);
    EXPECT_EQ(ThePlayer().HP, 101);

    Click("Canvas/GameUI/Content/ShopBtn");
    StepSeconds(0.5);
    game::Shop& shop = *Manager().shop;
    ASSERT_TRUE(shop.gameObject().activeInHierarchy());
    auto crystalIcon = Set().matter->GetSpriteByUrl(Set().matter->skinLevels.at(2).spriteUrl);
    ClickAndWait(CellWithIcon(crystalIcon)->AdBtn->gameObject());
    EXPECT_TRUE(d.AllSkinStrData.back().Unlocked);
    ClickAndWait(CellWithIcon(crystalIcon)->PickBtn->gameObject());
    EXPECT_EQ(d.HandIndex, 2);
    EXPECT_TRUE(PlayerHolds(2, AllAttackEvent::FlameAt));

    Click("Shop/ShopCanvas/ShopUI/Content/Frame/ElementsTab");
    Step();
    std::shared_ptr<engine::Sprite> rockIcon;
    for (auto& e : shop.SkillSPr)
        if (e.attag == AllAttackEvent::RockAt) rockIcon = e.sprite;
    ClickAndWait(CellWithIcon(rockIcon)->AdBtn->gameObject());
    EXPECT_TRUE(d.AllSkillStrData.back().Unlocked);
    ClickAndWait(CellWithIcon(rockIcon)->PickBtn->gameObject());
    EXPECT_EQ(d.SaveAtTag, AllAttackEvent::RockAt);

    const int loads = world->sceneLoadCount();
    Click("Shop/ShopCanvas/ShopUI/Content/Close");
    Step(2);
    ASSERT_EQ(world->sceneLoadCount(), loads + 1) << "an element was unlocked: the scene reloads";

    // The new scene: the upgrade, skin and element are the player's.
    Manager().HideAllUI();
    Manager().mainPageUI->ShowUI();
    StepSeconds(0.4);
    Click("Canvas/MainPageUI/Content/StartBtn");
    StepSeconds(0.4);
    Click("Canvas/GameUI/Content/PlayBtn");
    StepSeconds(1.5);
    EXPECT_TRUE(Manager().PlayGameBool);
    EXPECT_EQ(ThePlayer().HP, 101);
    EXPECT_EQ(ThePlayer().AtTag, AllAttackEvent::RockAt);
    EXPECT_TRUE(PlayerHolds(2, AllAttackEvent::RockAt));
    game::SwitchSkill& carousel = *Manager().switchSkill;
    ASSERT_FALSE(carousel.AllSkillUi.empty());
    EXPECT_EQ(carousel.AllSkillUi.back()->allAttackEvent, AllAttackEvent::RockAt);
    EXPECT_EQ(carousel.AllSkillUi.back()->x, 0) << "the saved element is centred";
    EXPECT_EQ(d.Cash, 70);

    NextRun();
    EXPECT_EQ(Set().userData.HandIndex, 2);
    EXPECT_EQ(Set().userData.SaveAtTag, AllAttackEvent::RockAt);
    EXPECT_EQ(Set().userData.BloodLevel, 2);
}

}  // namespace
}  // namespace gametest
