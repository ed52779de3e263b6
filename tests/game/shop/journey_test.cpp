// A player's way through the waiting state with the pointer alone: buy an
// upgrade, unlock and pick a skin and an element in the shop, close it
// (the scene reloads) and play the level with them.
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "game/enemy.h"
#include "game/game_over_ui.h"
#include "game/level.h"
#include "game/shop.h"
#include "game/shop/shop_support.h"
#include "game/shop_ui.h"
#include "game/switch_skill.h"
#include "game/upgrade.h"
#include "reward/widgets/jiangli.h"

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

// A new player's first levels, pointer only, on the shipped content from a
// fresh record: the tutorial, the second level started by its hint's
// arrow, the skill-progress pop-up's advert, its skill seen unlocked in the
// shop and picked there, and a level played with it.
class FirstLevels : public Journey {
protected:
    static engine::Vec2 ScreenOf(const engine::Vec3& world) {
        const engine::Vec3 p = engine::Camera::main()->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    static engine::Vec2 BodyOf(game::Enemy& e) { return ScreenOf(e.Mesh->position()); }
    std::vector<engine::Ref<game::Enemy>> Wave() { return Manager().level->CurrentWave()->AllEnemy; }
    bool WaitFor(const std::function<bool()>& done, double seconds) {
        for (int f = 0; f < seconds * 60 && !done(); ++f) Step();
        return done();
    }
    void PressStartAndPlay() {
        StepSeconds(0.4);
        Click("Canvas/MainPageUI/Content/StartBtn");
        StepSeconds(0.4);
        Click("Canvas/GameUI/Content/PlayBtn");
        StepSeconds(1.1);
    }
    // Taps each enemy of the current wave until it dies.
    void TapTheWaveDown() {
        for (auto& ref : Wave()) {
            game::Enemy* e = ref.get();
            if (!e || e->IsDead()) continue;
            Tap(BodyOf(*e));
            EXPECT_TRUE(WaitFor([&] { return e->IsDead(); }, 2.0)) << e->gameObject().name();
        }
    }
    // Holds on the wave until every enemy of it has fallen.
    void HoldTheWaveDown() {
        const auto wave = Wave();
        Press(BodyOf(*wave.front()));
        EXPECT_TRUE(WaitFor(
            [&] {
                for (auto& r : wave)
                    if (r && !r->IsDead()) return false;
                return true;
            },
            8.0));
        Release(BodyOf(*wave.front()));
    }
    // The victory screen's plain reward; the coins land and the scene reloads.
    void TakeThePlainReward() {
        ASSERT_TRUE(WaitFor([&] { return Manager().gameOverUi->Ended(); }, 3.0));
        StepSeconds(0.5);
        const int loads = world->sceneLoadCount();
        Click("Canvas/GameOverUI/Content/Victory/NoThanksBtn");
        ASSERT_TRUE(WaitFor([&] { return world->sceneLoadCount() == loads + 1; }, 4.0));
        Step(2);
    }
};

TEST_F(FirstLevels, TutorialSecondLevelByItsArrowThenThePopUpsSkillInTheShopAndInPlay) {
    Start();
    native->answers.reward = sdk::testing::Answer::True;
    using E = AllAttackEvent;

    // The tutorial: wave 0 by throwing, waves 1 and 2 by holding.
    PressStartAndPlay();
    ASSERT_TRUE(Manager().PlayGameBool);
    TapTheWaveDown();
    StepSeconds(1.4);
    ASSERT_EQ(Manager().level->Index, 1);
    HoldTheWaveDown();
    StepSeconds(1.4);
    ASSERT_EQ(Manager().level->Index, 2);
    HoldTheWaveDown();
    TakeThePlainReward();
    ASSERT_EQ(Set().userData.LevelIndex, 1);

    // The second level waits for the left arrow its hint names.
    PressStartAndPlay();
    game::GameManager& second = Manager();
    EXPECT_FALSE(second.PlayGameBool);
    ASSERT_TRUE(second.NoviceThree->gameObject().activeSelf());
    ASSERT_TRUE(second.switchSkill->LeftObj->activeInHierarchy());
    Click(*second.switchSkill->LeftObj);
    ASSERT_TRUE(second.PlayGameBool);
    StepSeconds(1.2);  // the hand swap to the cell left of flame
    EXPECT_EQ(ThePlayer().AtTag, E::ElectricAt);
    TapTheWaveDown();
    TakeThePlainReward();
    ASSERT_EQ(Set().userData.LevelIndex, 2);

    // The third level's reload shows the pop-up; its advert grants the magnet.
    game::GameManager* third = &Manager();
    ASSERT_TRUE(third->jiangli->gameObject().activeSelf());
    StepSeconds(0.6);
    const int loads = world->sceneLoadCount();
    Click("Canvas/Jiangli/Content/AdBtn");
    ASSERT_TRUE(WaitFor([&] { return world->sceneLoadCount() == loads + 1; }, 2.0));
    Step(2);
    third = &Manager();
    EXPECT_FALSE(third->jiangli->gameObject().activeSelf());

    // The shop's elements tab shows the magnet unlocked; it is picked there.
    StepSeconds(0.4);
    Click("Canvas/MainPageUI/Content/StartBtn");
    StepSeconds(0.4);
    Click("Canvas/GameUI/Content/ShopBtn");
    StepSeconds(0.5);
    Click("Shop/ShopCanvas/ShopUI/Content/Frame/ElementsTab");
    Step();
    std::shared_ptr<engine::Sprite> magnetIcon;
    for (auto& e : third->shop->SkillSPr)
        if (e.attag == E::MagnetAt) magnetIcon = e.sprite;
    game::ShopUi* magnet = CellWithIcon(magnetIcon);
    ASSERT_NE(magnet, nullptr);
    EXPECT_FALSE(magnet->IsAd->activeSelf()) << "the granted skill is not behind an advert";
    EXPECT_FALSE(magnet->IsUnlock->activeSelf());
    ClickAndWait(magnet->PickBtn->gameObject());
    ASSERT_EQ(Set().userData.SaveAtTag, E::MagnetAt);
    Click("Shop/ShopCanvas/ShopUI/Content/Close");
    StepSeconds(1.2);

    // The level is played with it: each magnet ball finishes an enemy.
    int magnetCells = 0;
    for (auto& cell : third->switchSkill->AllSkillUi) magnetCells += cell->allAttackEvent == E::MagnetAt;
    EXPECT_EQ(magnetCells, 1);
    Click("Canvas/GameUI/Content/PlayBtn");
    StepSeconds(1.1);
    ASSERT_TRUE(third->PlayGameBool);
    EXPECT_EQ(ThePlayer().AtTag, E::MagnetAt);
    TapTheWaveDown();
    StepSeconds(1.4);
    ASSERT_EQ(third->level->Index, 1);
    TapTheWaveDown();
    ASSERT_TRUE(WaitFor([&] { return third->gameOverUi->Ended(); }, 3.0));
    EXPECT_TRUE(third->gameOverUi->GameVictor->gameObject().activeSelf());
}

}  // namespace
}  // namespace gametest
