// The hub as the module's template builds it: the player's info, the gender markers, the page switch and the task
// page's cells drawn from the live records.
#include <gtest/gtest.h>

#include "reward/mmo_api_request.h"
#include "reward/mmo_api_types.h"
#include "reward/support/data_fixture.h"
#include "reward/support/module_content.h"
#include "reward/support/widget_fixture.h"
#include "reward/ui/mmo_daily.h"
#include "reward/ui/mmo_new_task.h"
#include "reward/ui/mmo_screens.h"

namespace {

using reward::MMOUIMain;

class HubTest : public reward_test::DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        ASSERT_NE(reward_test::OpenModuleContent(), nullptr);
        auto proto =
            reward::MMOResourceManager::Instance().LoadRes<engine::GameObject>("mmo/prefabs/MMOModule.json");
        ASSERT_NE(proto, nullptr);
        engine::GameObject& root = ui.world->Instantiate(*proto);
        manager = root.GetComponentInChildren<reward::MMOUIManager>(true);
        ASSERT_NE(manager, nullptr);
    }
    MMOUIMain& Open() {
        MMOUIMain* hub = manager->OpenUI<MMOUIMain>();
        EXPECT_NE(hub, nullptr);
        hub->ShowPart(0);
        ui.StepSeconds(0.5);
        return *hub;
    }
    static int ActiveCells(const reward::MMOTaskList& list) {
        int n = 0;
        for (size_t i = 0; i < list.PoolSize(); ++i) n += list.CellAt(i)->gameObject().activeSelf();
        return n;
    }

    reward_test::WidgetWorld ui;
    reward::MMOUIManager* manager = nullptr;
};

TEST_F(HubTest, OpensOnTheTaskPageWithOneCellPerListedTask) {
    Data().CheckTask();
    Data().SetUsername("Kit");
    MMOUIMain& hub = Open();
    reward::MMOTaskList* list = hub.TaskPart();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->gameObject().activeInHierarchy());
    ASSERT_EQ(list->Records().size(), 3u);  // the three chain starts; daily and invitation have their widgets
    EXPECT_EQ(ActiveCells(*list), 3);
    for (size_t i = 0; i < 3; ++i) {
        const reward::MMODataTask* row = reward::MMOTableTask::Instance().GetData(list->Records()[i].TaskID);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(list->CellAt(i)->mTxtTaskDesc.get()->text, row->TaskName);
    }
    EXPECT_EQ(hub.UsernameText()->text, "Kit");
    EXPECT_EQ(hub.PlayerIDText()->text, reward::kMMOFillerText);  // no login answer yet

    hub.ShowPart(1);
    EXPECT_FALSE(list->gameObject().activeSelf());
    hub.ShowPart(0);
    EXPECT_TRUE(list->gameObject().activeSelf());
}

TEST_F(HubTest, UserInfoShowsTheServedIdAndTheStoredGender) {
    reward::MMORespondLogin login;
    login.user_id = "U12345";
    reward::MMOAPIRequestManager::Instance().SetData(login);
    struct Case {
        const char* name;
        int sex;
        bool wantMale, wantFemale;
    };
    const Case cases[] = {
        {.name = "male", .sex = 1, .wantMale = true},
        {.name = "female", .sex = 0, .wantFemale = true},
        {.name = "unknown value shows neither", .sex = 7},
    };
    MMOUIMain& hub = Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Data().SetSex(c.sex);
        hub.UpdateUserInfo();
        EXPECT_EQ(hub.PlayerIDText()->text, std::string(MMOUIMain::kPlayerIDPrefix) + "U12345");
        EXPECT_EQ(hub.MaleMarker()->activeSelf(), c.wantMale);
        EXPECT_EQ(hub.FemaleMarker()->activeSelf(), c.wantFemale);
    }
}

TEST_F(HubTest, RefreshTaskRedrawsAfterARecordMovedOn) {
    Data().CheckTask();
    MMOUIMain& hub = Open();
    reward::MMOTaskList* list = hub.TaskPart();
    Data().RemoveTaskRecord(&Data().TaskRecords().back());
    hub.RefreshTask();
    EXPECT_EQ(ActiveCells(*list), static_cast<int>(list->Records().size()));
    EXPECT_EQ(list->PoolSize(), list->Records().size() + 1);  // the surplus cell is kept, hidden
}

}  // namespace

namespace {

TEST_F(HubTest, DailyClaimPaysOnlyAnOpenRecordAndOnlyOnce) {
    struct Case {
        const char* name;
        bool openRecord;
        int wantBalance;  // from 100
    };
    const int reward = reward::MMOTableTask::Instance().GetData(-1)->RewardNum;
    const Case cases[] = {
        {.name = "open record pays its reward", .openRecord = true, .wantBalance = 100 + reward},
        {.name = "no open record hides the button and pays nothing", .openRecord = false, .wantBalance = 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Data().TaskRecords().clear();
        if (c.openRecord) ASSERT_TRUE(Data().GenerateTaskRecord(-1));
        agent->diamond = 100;
        int claimed = 0;
        auto* claim = manager->OpenUI<reward::MMOUIDailyClaim>();
        ASSERT_NE(claim, nullptr);
        claim->DelClaimed = [&] { ++claimed; };
        EXPECT_EQ(claim->ClaimButton()->gameObject().activeSelf(), c.openRecord);
        EXPECT_EQ(claim->Claim(), c.openRecord);
        EXPECT_FALSE(claim->Claim());  // the second tap of one opening
        EXPECT_EQ(agent->diamond, c.wantBalance);
        EXPECT_EQ(claimed, c.openRecord ? 1 : 0);
        EXPECT_FALSE(claim->ClaimButton()->gameObject().activeSelf());
        EXPECT_FALSE(Data().HasTaskRecordOfType(reward::MMOTaskType::DailyReward));
        if (c.openRecord) {
            EXPECT_TRUE(Data().HasFinishedTaskOfTypeToday(reward::MMOTaskType::DailyReward));
            ui.StepSeconds(reward::MMOUIDailyClaim::kCloseDelay + 0.1);
            EXPECT_FALSE(claim->IsOpen());
        } else {
            manager->CloseUI(claim);
        }
    }
}

}  // namespace

namespace {

TEST_F(HubTest, TheTaskListAnnouncesTheNextTaskAndTheFinalStepThroughTheNewTaskPopUp) {
    struct Case {
        const char* name;
        bool final;
        const char* wantHead;
        bool wantIcon;
    };
    const Case cases[] = {
        {.name = "next task", .final = false, .wantHead = reward::MMOUINewTask::kNextHead, .wantIcon = true},
        {.name = "final step", .final = true, .wantHead = reward::MMOUINewTask::kFinalHead, .wantIcon = false},
    };
    MMOUIMain& hub = Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.final) hub.TaskPart()->DelRedeemDone();
        else hub.TaskPart()->DelNewTask("Rise 90 places %s", reward::MMOTaskType::RiseRank);
        auto* pop = manager->GetUI<reward::MMOUINewTask>();
        ASSERT_NE(pop, nullptr);
        EXPECT_TRUE(pop->IsOpen());
        EXPECT_EQ(pop->HeadText()->text, c.wantHead);
        EXPECT_EQ(pop->Icon()->gameObject().activeSelf(), c.wantIcon);
        if (!c.final) EXPECT_EQ(pop->ContentText()->text, "Rise 90 places %s");
        manager->CloseUI(pop);
    }
}

}  // namespace
