// The hub as the module's template builds it: the player's info, the gender markers, the page switch and the task
// page's cells drawn from the live records.
#include <gtest/gtest.h>

#include "reward/mmo_api_request.h"
#include "reward/mmo_api_types.h"
#include "reward/support/data_fixture.h"
#include "reward/support/module_content.h"
#include "reward/support/widget_fixture.h"
#include "engine/core/log.h"
#include "reward/lists/mmo_invite_task.h"
#include "reward/mmo_const_config.h"
#include "reward/ui/mmo_daily.h"
#include "reward/ui/mmo_invite.h"
#include "reward/ui/mmo_new_task.h"
#include "reward/ui/mmo_screens.h"

namespace {

using reward::MMOUIMain;

// Puts the module's template into a small widget world without starting the module itself, so a
// test reaches the screens only through `manager`. The usual order is to set up the player data,
// the host agent's balance or config first and then call Open(), because the pages draw what the
// records hold at that time. A change made while the hub is open needs the matching refresh call
// before it is checked.
class HubTest : public reward_test::DataTest {
protected:
    // The base fixture goes first, then the content, then the template. Each ASSERT ends the
    // set-up, and GoogleTest skips the test body after a fatal failure here, so the tests may use
    // `manager` without a null check.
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
    // Asks for page 0 explicitly, so the result does not depend on the page shown last, and steps
    // half a second so that the checks do not run in the frame of the opening. EXPECT is used
    // because ASSERT macros work only in functions that return void.
    MMOUIMain& Open() {
        MMOUIMain* hub = manager->OpenUI<MMOUIMain>();
        EXPECT_NE(hub, nullptr);
        hub->ShowPart(0);
        ui.StepSeconds(0.5);
        return *hub;
    }
    // Walks the pool and not the records, because the pool can be longer: with three cells and two
    // records left it gives 2. activeSelf() reads the cell's own flag, so the count does not
    // depend on the page being visible.
    static int ActiveCells(const reward::MMOTaskList& list) {
        int n = 0;
        for (size_t i = 0; i < list.PoolSize(); ++i) n += list.CellAt(i)->gameObject().activeSelf();
        return n;
    }

    // GoogleTest builds a new fixture for each test, so no screen carries over from one test to
    // the next. `manager` does not own anything; it points into the template instance that lives
    // in this world.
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
    // Cell i must belong to record i. The record holds just the TaskID, so the expected text is
    // looked up in the task table.
    for (size_t i = 0; i < 3; ++i) {
        const reward::MMODataTask* row = reward::MMOTableTask::Instance().GetData(list->Records()[i].TaskID);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(list->CellAt(i)->mTxtTaskDesc.get()->text, row->TaskName);
    }
    EXPECT_EQ(hub.UsernameText()->text, "Kit");
    EXPECT_EQ(hub.PlayerIDText()->text, reward::kMMOFillerText);  // no login answer yet

    // The page switch hides and shows the same list object, which is why `list` can still be used
    // after both calls.
    hub.ShowPart(1);
    EXPECT_FALSE(list->gameObject().activeSelf());
    hub.ShowPart(0);
    EXPECT_TRUE(list->gameObject().activeSelf());
}

// The login answer is planted in the request manager, so no request is sent. One hub serves all
// rows, which also checks that a marker is switched off again: the female row must hide the male
// marker, and the last row must hide the female one.
TEST_F(HubTest, UserInfoShowsTheServedIdAndTheStoredGender) {
    reward::MMORespondLogin login;
    login.user_id = "U12345";
    reward::MMOAPIRequestManager::Instance().SetData(login);
    struct Case {
        const char* name;
        // 0 is a real value here, female, so a row that leaves `sex` out does not test an unset
        // gender.
        int sex = 0;
        bool wantMale = false, wantFemale = false;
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

// The record is removed behind the open page's back, and RefreshTask brings the cells in line.
// With three listed tasks, two cells stay active while the pool still holds three.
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

// Both rows use the same player data and the same pop-up, so each row sets its records, balance
// and callback afresh and ends with the pop-up closed.
TEST_F(HubTest, DailyClaimPaysOnlyAnOpenRecordAndOnlyOnce) {
    struct Case {
        const char* name;
        bool openRecord;
        int wantBalance;  // from 100
    };
    // The amount comes from the table row of the daily task, id -1, so the expected balance
    // follows the table: 100 plus that row's reward.
    const int reward = reward::MMOTableTask::Instance().GetData(-1)->RewardNum;
    const Case cases[] = {
        {.name = "open record pays its reward", .openRecord = true, .wantBalance = 100 + reward},
        {.name = "no open record hides the button and pays nothing", .openRecord = false, .wantBalance = 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Data().TaskRecords().clear();
        if (c.openRecord) {
            ASSERT_TRUE(Data().GenerateTaskRecord(-1));
        }
        agent->diamond = 100;
        int claimed = 0;
        auto* claim = manager->OpenUI<reward::MMOUIDailyClaim>();
        ASSERT_NE(claim, nullptr);
        // The callback holds this row's counter by reference, so it has to be replaced in every
        // round before Claim() can call it.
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
            // A successful claim closes the pop-up by itself after kCloseDelay; the extra 0.1 s
            // takes the clock past that moment.
            ui.StepSeconds(reward::MMOUIDailyClaim::kCloseDelay + 0.1);
            EXPECT_FALSE(claim->IsOpen());
        } else {
            // No claim succeeded in this row, so the test closes the pop-up itself.
            manager->CloseUI(claim);
        }
    }
}

}  // namespace

namespace {

// Calls the two callbacks the hub has set on its task list, in place of the list, so no task has
// to be finished to reach the pop-ups.
TEST_F(HubTest, TheTaskListAnnouncesTheNextTaskAndConfirmsAFinalStepWithTheRedeemDonePopUp) {
    MMOUIMain& hub = Open();
    hub.TaskPart()->DelNewTask("Rise 90 places %s", reward::MMOTaskType::RiseRank);
    auto* pop = manager->GetUI<reward::MMOUINewTask>();
    ASSERT_NE(pop, nullptr);
    EXPECT_TRUE(pop->IsOpen());
    EXPECT_EQ(pop->HeadText()->text, reward::MMOUINewTask::kNextHead);
    EXPECT_TRUE(pop->Icon()->gameObject().activeSelf());
    // The text arrives as it was given: the pop-up does not fill in the %s, so a caller has to
    // format it beforehand.
    EXPECT_EQ(pop->ContentText()->text, "Rise 90 places %s");
    manager->CloseUI(pop);

    hub.TaskPart()->DelRedeemDone();
    // The first pop-up was closed above, so this shows that the confirmation uses its own screen
    // and does not reopen the next-task one.
    EXPECT_FALSE(pop->IsOpen());
    auto* done = manager->GetUI<reward::MMOUIRedeemDone>();
    ASSERT_NE(done, nullptr);
    EXPECT_TRUE(done->IsOpen());
}

}  // namespace

namespace {

TEST_F(HubTest, TheSkinPageDrawsOneCellPerSkinWithItsIcon) {
    // Skin 1 gets its full piece count before the hub opens, so it is the one skin drawn unlocked
    // and ready to redeem.
    Data().AddSkinPieceCount(1, reward::MMOTableSkin::Instance().GetData(1)->TotalCount);
    MMOUIMain& hub = Open();
    reward::MMOSkinList* skins = hub.SkinPart();
    ASSERT_NE(skins, nullptr);
    EXPECT_FALSE(skins->gameObject().activeSelf());  // the task page is showing
    hub.ShowPart(1);
    EXPECT_TRUE(skins->gameObject().activeInHierarchy());
    EXPECT_FALSE(hub.TaskPart()->gameObject().activeSelf());
    const reward::MMOTableSkin& table = reward::MMOTableSkin::Instance();
    ASSERT_EQ(skins->PoolSize(), static_cast<size_t>(table.Count()));
    for (int i = 0; i < table.Count(); ++i) {
        SCOPED_TRACE(table[i]->SkinName);
        reward::MMOSkinCell* cell = skins->CellAt(static_cast<size_t>(i));
        EXPECT_TRUE(cell->gameObject().activeSelf());
        EXPECT_EQ(cell->mTxtName.get()->text, table[i]->SkinName);
        ASSERT_NE(cell->mImgIcon.get()->sprite, nullptr) << "no icon for skin " << table[i]->SkinID;
        // The icon has a material just while its skin is locked. The check takes cell 0 to be skin
        // 1, as the redeem step below does, so it depends on that skin being the table's first
        // row.
        EXPECT_EQ(cell->mImgIcon.get()->material != nullptr, i != 0);  // grey while locked
    }

    // Redeeming the full skin confirms the payout; without the confirmation screen in the template the next-task
    // pop-up's final form stands in for it.
    skins->CellAt(0)->mBtnRedeem.get()->onClick.Invoke();
    EXPECT_TRUE(Data().IsSkinRedeemed(1));
    if (reward::MMOUIBase* done = manager->GetUI(MMOUIMain::kRedeemDoneUI)) {
        EXPECT_TRUE(done->IsOpen());
    } else {
        auto* pop = manager->GetUI<reward::MMOUINewTask>();
        ASSERT_NE(pop, nullptr);
        EXPECT_TRUE(pop->IsOpen());
        EXPECT_EQ(pop->HeadText()->text, reward::MMOUINewTask::kFinalHead);
    }
    EXPECT_TRUE(skins->CellAt(0)->mGobComplete.get()->activeSelf());
}

// Config values are strings and are set before CheckTask and Open. The 3 set here is followed all
// the way through: as the widget's target, then as the "0/3" in the progress pop-up.
TEST_F(HubTest, TheInvitationTaskAndTheHubsButtonsOpenTheirPopUps) {
    agent->config[reward::MMOConstConfig::Instance()->InvitableParam] = "1";
    agent->config[reward::MMOConstConfig::Instance()->InviteCountParam] = "3";
    Data().CheckTask();
    MMOUIMain& hub = Open();
    auto* invite = hub.gameObject().GetComponentInChildren<reward::MMOInviteTask>(false);
    ASSERT_NE(invite, nullptr) << "the invitation task is shown on the task page when invitations are on";
    EXPECT_EQ(invite->ShownTarget(), 3);
    // Finds a button by its full path in the template, so renaming a node on that path breaks the
    // lookup. A failed ASSERT leaves only this lambda; the row then goes on and also fails its
    // IsOpen() check.
    auto tapButton = [&](const char* path) {
        engine::GameObject* go = ui.world->Find(std::string("MMOModule/MMOUIManager/MMOUIMain/Panel/") + path);
        ASSERT_NE(go, nullptr) << path;
        go->GetComponent<engine::Button>()->onClick.Invoke();
    };
    struct Tap {
        const char* screen;
        std::function<void()> tap;
    };
    const Tap taps[] = {
        {.screen = MMOUIMain::kInviteHelpUI, .tap = [&] { invite->mBtnHelp.get()->onClick.Invoke(); }},
        {.screen = MMOUIMain::kInviteCodeUI, .tap = [&] { invite->mBtnShare.get()->onClick.Invoke(); }},
        {.screen = MMOUIMain::kInviteProgressUI, .tap = [&] { invite->OnClickProgress(); }},
        {.screen = "MMOUIFill", .tap = [&] { tapButton("Edit"); }},
        {.screen = "MMOUIHelp", .tap = [&] { tapButton("Help"); }},
    };
    for (const Tap& t : taps) {
        SCOPED_TRACE(t.screen);
        // The screen is fetched before the tap, since the template already holds it closed; the
        // tap has to open this same object.
        reward::MMOUIBase* screen = manager->GetUI(t.screen);
        ASSERT_NE(screen, nullptr) << "the shipped template has the screen";
        // Made anew for each row, so an error is counted against the tap that logged it.
        engine::LogCapture capture;
        t.tap();
        EXPECT_TRUE(screen->IsOpen());
        EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0);
        if (auto* progress = dynamic_cast<reward::MMOUIInviteProgress*>(screen)) {
            EXPECT_EQ(progress->ProgressText()->text, "0/3");  // the widget's counts reach the pop-up
        }
        // Closing a pop-up must leave the hub open, because the next row taps a button that
        // belongs to the hub.
        manager->CloseUI(screen);
        EXPECT_TRUE(hub.IsOpen());
    }

    // The switch takes effect when the hub opens again, hence the close and reopen. The hub is
    // hidden and not destroyed, so `invite` still points to the same widget.
    agent->config[reward::MMOConstConfig::Instance()->InvitableParam] = "0";
    manager->CloseUI(&hub);
    Open();
    EXPECT_FALSE(invite->gameObject().activeSelf());
}

}  // namespace
