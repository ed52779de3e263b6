// The host widgets as the module ships them (mmo/prefabs): the level bar and the entry buttons, built from the
// packed bundle, with their pictures and their show rules.
#include <gtest/gtest.h>

#include "reward/mmo_const_config.h"
#include "reward/mmo_inner_sdk_manager.h"
#include "reward/support/data_fixture.h"
#include "reward/support/module_content.h"
#include "reward/support/widget_fixture.h"
#include "reward/widgets/mmo_access.h"
#include "reward/widgets/mmo_btns.h"
#include "reward/widgets/mmo_level_bar.h"

namespace {

// Instantiates the shipped prefabs under a test canvas and checks them through their public
// accessors. The fixture joins two others: DataTest supplies the agent and saved state, and
// WidgetWorld the canvas and clock. The access hook reads the accessible field at each call, so a
// test changes the rule by assigning that field and running the widget's Init again.
class HostTemplatesTest : public reward_test::DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        ASSERT_NE(reward_test::OpenModuleContent(), nullptr);
        reward::SetMMOAccess({.IsAccessible = [this] { return accessible; }, .HasRegistered = [] { return true; }});
    }
    // The access hook captures this fixture, so it must be cleared before the fixture is
    // destroyed.
    void TearDown() override {
        reward::SetMMOAccess({});
        reward::MMOConstConfig::SetInstance(nullptr);
        DataTest::TearDown();
    }
    // Loads the prototype, places a copy under the canvas and steps one frame, so the widget has
    // lived through a frame before the test touches it.
    template <class T>
    T& Place(const char* prefab) {
        auto proto = reward::MMOResourceManager::Instance().LoadRes<engine::GameObject>(prefab);
        EXPECT_NE(proto, nullptr) << prefab;
        engine::GameObject& g = ui.world->Instantiate(*proto, &ui.canvasObj->transform());
        ui.world->Step();
        T* c = g.GetComponent<T>();
        EXPECT_NE(c, nullptr);
        return *c;
    }

    // As a member it is built before SetUp runs and destroyed after TearDown, so the world
    // outlasts both.
    reward_test::WidgetWorld ui;
    bool accessible = true;
};

// Level 23 with span 20 lies in the segment 20 to 40, with spots at 25, 30, 35 and 40. The fill
// counts finished levels: (23 - 1 - 20) / 20 = 0.1.
TEST_F(HostTemplatesTest, LevelBarSpotsCarryTheirLevelsAndPictures) {
    auto& bar = Place<reward::MMOLevelBar>("mmo/prefabs/MMOLevelBar.json");
    bar.InitBar(23, 20, 5);
    ui.world->Step();
    ASSERT_EQ(bar.Spots().size(), 4u);
    EXPECT_EQ(bar.Spots()[0]->LevelText()->text, "Lv.25");
    EXPECT_FALSE(bar.Spots()[0]->Passed());
    EXPECT_NEAR(bar.Fill(), 0.1f, 1e-6);
    for (const auto& s : bar.Spots()) {
        const engine::Image* picture = s->GetComponent<engine::Image>();
        ASSERT_NE(picture, nullptr);
        ASSERT_NE(picture->sprite, nullptr);
        EXPECT_GT(picture->sprite->width, 0);
        EXPECT_TRUE(s->gameObject().activeInHierarchy());
    }
    bool reached = false;
    bar.PassLevel(25, [&](bool r) { reached = r; });
    // Longer than the third of a second the fill takes, so the report has arrived.
    ui.StepSeconds(0.4);
    EXPECT_TRUE(reached);
    EXPECT_TRUE(bar.Spots()[0]->Passed());
}

TEST_F(HostTemplatesTest, EntryButtonsShowByAccessAndTheInvitationSwitch) {
    struct Case {
        const char* name;
        bool accessible, enabled;
        const char* invitable;  // remote switch text
        bool balanceAndSkin, code;
    };
    const Case cases[] = {
        {.name = "accessible: the two entries", .accessible = true, .enabled = true, .invitable = "1",
         .balanceAndSkin = true, .code = false},
        {.name = "not yet accessible, invitations on", .accessible = false, .enabled = true, .invitable = "1",
         .balanceAndSkin = false, .code = true},
        {.name = "invitations off", .accessible = false, .enabled = true, .invitable = "0",
         .balanceAndSkin = false, .code = false},
        {.name = "module disabled", .accessible = false, .enabled = false, .invitable = "1",
         .balanceAndSkin = false, .code = false},
    };
    // The test keeps the same shared object it installs, so a change made to it in the loop is
    // what the next Init reads.
    auto config = std::make_shared<reward::MMOConstConfig>();
    reward::MMOConstConfig::SetInstance(config);
    auto& btns = Place<reward::MMOBtns>("mmo/prefabs/MMOBtns.json");
    int hub = 0, skins = 0, code = 0;
    btns.DelClickMMO = [&] { ++hub; };
    btns.DelClickSkin = [&] { ++skins; };
    btns.DelClickInvitation = [&] { ++code; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        accessible = c.accessible;
        config->IsEnabled = c.enabled;
        agent->config[config->InvitableParam] = c.invitable;
        // One agent serves all rows, so without this the count below would include earlier rows.
        agent->events.clear();
        btns.Init();
        EXPECT_EQ(btns.RobuxButton()->gameObject().activeSelf(), c.balanceAndSkin);
        EXPECT_EQ(btns.SkinButton()->gameObject().activeSelf(), c.balanceAndSkin);
        EXPECT_EQ(btns.CodeButton()->gameObject().activeSelf(), c.code);
        EXPECT_EQ(agent->EventCount(reward::MMOEventID::RobuxAction), c.balanceAndSkin ? 2 : 0);
    }
    // Invoke raises the click directly, so it works although the last row left all three buttons
    // hidden. A count of 1 after several Init calls also shows that handlers do not pile up.
    btns.RobuxButton()->onClick.Invoke();
    btns.SkinButton()->onClick.Invoke();
    btns.CodeButton()->onClick.Invoke();
    EXPECT_EQ(hub, 1);
    EXPECT_EQ(skins, 1);
    EXPECT_EQ(code, 1);
}

}  // namespace
