// The list views' pool, the task cells' states per task kind, the redeem chain over a small task table, and a
// ServerRank cell against the reward server double.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "reward/lists/mmo_task_list.h"
#include "reward/mmo_api_request.h"
#include "reward/mmo_api_types.h"
#include "reward/mmo_const_config.h"
#include "reward/mmo_identity.h"
#include "engine/core/main_thread.h"
#include "reward/support/reward_server.h"
#include "reward/support/data_fixture.h"
#include "reward/support/widget_fixture.h"

namespace reward_test {
namespace {

using reward::MMOTaskType;

// A list of plain cells whose row count the test sets; `reloadInConfig` makes ConfigCell reload the list.
class CountList : public reward::MMOListView<reward::MMOListCell> {
public:
    // Changing it does nothing by itself; the list reads it through Count() on the next load.
    int rows = 0;
    bool reloadInConfig = false;
    // Number of nested reloads that were turned down.
    int refused = 0;

protected:
    int Count() const override { return rows; }
    // Runs in the middle of a reload. If the nested Reload were accepted, it would configure the
    // cells again and call itself without end.
    void ConfigCell(reward::MMOListCell&) override {
        if (reloadInConfig && !Reload()) ++refused;
    }
};

TEST(ListView, GrowsReusesAndHidesTheSurplus) {
    WidgetWorld w;
    engine::GameObject& tpl = w.Rect("Tpl", nullptr).gameObject();
    tpl.AddComponent<reward::MMOListCell>();
    tpl.SetActive(false);
    engine::Transform& ctn = w.Rect("Cells", nullptr).gameObject().transform();
    auto& list = w.Add<CountList>("List", nullptr);
    list.mTplCell = engine::Ref<engine::GameObject>(&tpl);
    list.mCtnCells = engine::Ref<engine::Transform>(&ctn);

    struct Step {
        const char* name;
        int rows;
        size_t wantPool;
    };
    // The steps share one list, so their order matters. The pool only grows: 3 cells stay at one
    // row, two more join them at five rows, and all 5 are kept, hidden, at zero rows.
    const Step steps[] = {
        {.name = "first load spawns", .rows = 3, .wantPool = 3},
        {.name = "fewer rows hide, keep", .rows = 1, .wantPool = 3},
        {.name = "more rows spawn only the missing", .rows = 5, .wantPool = 5},
        {.name = "zero rows show no cell", .rows = 0, .wantPool = 5},
    };
    // The cell first seen at each index; later steps compare against it to prove that cells are
    // reused and not spawned anew.
    std::vector<reward::MMOListCell*> seen;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        list.rows = s.rows;
        list.LoadData();
        ASSERT_EQ(list.PoolSize(), s.wantPool);
        for (size_t i = 0; i < list.PoolSize(); ++i) {
            reward::MMOListCell* cell = list.CellAt(i);
            ASSERT_NE(cell, nullptr);
            if (i < seen.size()) EXPECT_EQ(cell, seen[i]) << "cell " << i << " was replaced";
            else seen.push_back(cell);
            // A surplus cell is hidden but stays in the pool and under the container. At one row,
            // cell 0 is active while cells 1 and 2 are not.
            EXPECT_EQ(cell->gameObject().activeSelf(), static_cast<int>(i) < s.rows) << "cell " << i;
            EXPECT_EQ(cell->transform().parent(), &ctn);
            // The index is checked for shown cells only; nothing is expected of the index a hidden
            // cell holds.
            if (static_cast<int>(i) < s.rows) {
                EXPECT_EQ(cell->Index(), static_cast<int>(i));
            }
        }
    }
}

TEST(ListView, AReloadFromInsideAReloadIsRefused) {
    WidgetWorld w;
    engine::GameObject& tpl = w.Rect("Tpl", nullptr).gameObject();
    tpl.AddComponent<reward::MMOListCell>();
    auto& list = w.Add<CountList>("List", nullptr);
    list.mTplCell = engine::Ref<engine::GameObject>(&tpl);
    list.rows = 2;
    list.reloadInConfig = true;
    EXPECT_TRUE(list.Reload());
    // Two rows, each trying one nested reload, give two refusals, while the outer reload still
    // completes both cells.
    EXPECT_EQ(list.refused, 2);
    EXPECT_EQ(list.PoolSize(), 2u);
    // The loading state has to be released at the end, or later reloads would be refused as well.
    EXPECT_FALSE(list.IsLoading());
}

TEST(TaskText, OnlyTheLiteralTokenIsReplaced) {
    // Both places are filled, not just the first.
    EXPECT_EQ(reward::MMOFillToken("Rise {0} places, {0}!", "90"), "Rise 90 places, 90!");
    // Printf marks, another index and a lone brace pass through untouched, so table text can hold
    // them without being read as a format.
    EXPECT_EQ(reward::MMOFillToken("100%s {1} %d {", "7"), "100%s {1} %d {");
    // Rewards are whole numbers of hundredths: 5000 reads 50.00, and 7 needs a padding zero to
    // read 0.07.
    EXPECT_EQ(reward::MMORewardText(5000), "50.00");
    EXPECT_EQ(reward::MMORewardText(7), "0.07");
}

// Tasks 10 to 13 form a chain through NextTaskID that crosses from group 1 into 2 and 3. Task 20
// names 99 as its successor, which is not a row, so its chain ends there. Task 30 and its
// successor 31 are both DailyAds, so one can be finished while the other is on show. Task 50 has a
// target of 0 to test the fill without a division.
constexpr const char* kTable =
    "TaskID\tGroupID\tTaskType\tTaskName\tTaskDesc\tRewardNum\tTargetNum\tInitialMin\tInitialMax\tNextTaskID\t"
    "ActionValue\n"
    "10\t1\tPassLevel\tPass 3\tPass 3 levels\t5000\t3\t0\t0\t11\t\n"
    "11\t1\tGetDiamond\tGet 500\tGet 500\t24000\t500\t0\t0\t12\tact_get\n"
    "12\t2\tRiseRank\tRise\tRise {0} places %s\t48000\t100\t10\t11\t13\t\n"
    "13\t3\tFinal\tDone\tPayout requested\t1000\t0\t0\t0\t0\tact_final\n"
    "20\t-1\tWatchRV\tWatch 2\tWatch 2\t100\t2\t0\t0\t99\t\n"
    "30\t-1\tDailyAds\tDaily ads\tDaily ads\t100\t1\t0\t0\t31\t\n"
    "31\t-1\tDailyAds\tDaily ads\tDaily ads\t100\t1\t0\t0\t0\t\n"
    "40\t-1\tServerRank\tTop 100\tTop 100\t100\t100\t0\t0\t0\t\n"
    "50\t-1\tWatchRV\tZero target\tZero target\t100\t0\t0\t0\t0\t\n";

// Installs the small table, builds a template cell and a list, and collects what the list reports
// through its delegates in plain members. Tests create records with Record, call LoadData, then
// look at cells by row or redeem by row. The fake agent supplies the diamond balance and keeps the
// logged events.
class TaskListTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        table.ParseText(kTable);
        // A copy is installed, as the list reads the shared instance and not the member.
        reward::MMOTableTask::SetInstance(std::make_shared<reward::MMOTableTask>(table));
        w = std::make_unique<WidgetWorld>();
        BuildTemplate();
        list = &w->Add<reward::MMOTaskList>("List", nullptr);
        list->mTplCell = engine::Ref<engine::GameObject>(tpl);
        list->mCtnCells = engine::Ref<engine::Transform>(&w->Rect("Cells", nullptr).gameObject().transform());
        // The delegates capture `this` and write to members of the fixture, so they must not be
        // called after it is gone.
        list->DelShowTip = [this](const std::string& t) { tips.push_back(t); };
        list->DelNewTask = [this](const std::string& t, MMOTaskType k) { announced.emplace_back(t, k); };
        list->DelRedeemDone = [this] { ++redeemDone; };
        list->DelPopRes = [this](int d, int b) { pops.emplace_back(d, b); };
    }
    void TearDown() override {
        // Widgets first, while the task table they use is still installed.
        w.reset();
        reward::MMOTableTask::SetInstance(nullptr);
        DataTest::TearDown();
    }
    // All parts are made children of the cell, so the object handed to the list as its template is
    // complete. It is hidden last and stays out of the pool that the tests count.
    void BuildTemplate() {
        auto& cell = w->Add<reward::MMOTaskCell>("Tpl", nullptr);
        engine::Transform* t = &cell.transform();
        auto gob = [&](const char* n) { return engine::Ref<engine::GameObject>(&w->Rect(n, t).gameObject()); };
        cell.mGobRobux5000 = gob("5000");
        cell.mGobRobux24000 = gob("24000");
        cell.mGobRobux48000 = gob("48000");
        cell.mGobRobuxOther = gob("Other");
        cell.mGobNormal = gob("Normal");
        cell.mGobFinal = gob("Final");
        cell.mGobRedeemOK = gob("RedeemOK");
        cell.mGobBack = gob("Back");
        cell.mTxtReward = engine::Ref<engine::Text>(&w->Add<engine::Text>("Reward", t));
        cell.mTxtProgress = engine::Ref<engine::Text>(&w->Add<engine::Text>("Progress", t));
        cell.mTxtTaskFinal = engine::Ref<engine::Text>(&w->Add<engine::Text>("FinalDesc", t));
        cell.mImgProgress = engine::Ref<engine::Image>(&w->Add<engine::Image>("Bar", t));
        cell.mImgTaskIcon = engine::Ref<engine::Image>(&w->Add<engine::Image>("Icon", t));
        cell.mBtnRedeem = engine::Ref<engine::Button>(&w->Add<engine::Button>("Redeem", t));
        cell.mBtnWatchAd = engine::Ref<engine::Button>(&w->Add<engine::Button>("WatchAd", t));
        tpl = &cell.gameObject();
        tpl->SetActive(false);
    }
    // A new record of the task id with the value stored under its key.
    reward::MMOTaskRecord Record(int taskID, int value) {
        EXPECT_TRUE(Data().GenerateTaskRecord(taskID));
        // Relies on a new record being added at the end. The result is a copy: it gives the key,
        // but later changes to the stored record do not show in it.
        reward::MMOTaskRecord r = Data().TaskRecordList().back();
        Data().SetTaskValue(r.RecordKey(), value);
        return r;
    }
    // The row must have been loaded; the pointer is not checked.
    reward::MMOTaskCell& Cell(size_t i) { return *list->CellAt(i); }
    // Compares the event's value only, over everything logged since the start of the test.
    bool Logged(const std::string& value) const {
        return std::any_of(agent->events.begin(), agent->events.end(),
                           [&](const FakeAgent::Event& e) { return e.value == value; });
    }
    static bool On(const engine::Ref<engine::GameObject>& g) { return g.get()->activeSelf(); }
    static bool On(const engine::Ref<engine::Button>& b) { return b.get()->gameObject().activeSelf(); }

    reward::MMOTableTask table;
    std::unique_ptr<WidgetWorld> w;
    engine::GameObject* tpl = nullptr;
    reward::MMOTaskList* list = nullptr;
    std::vector<std::string> tips;
    std::vector<std::pair<std::string, MMOTaskType>> announced;
    int redeemDone = 0;
    std::vector<std::pair<int, int>> pops;
};

TEST_F(TaskListTest, CellStatePerTaskKind) {
    struct Case {
        const char* name;
        int taskID = 0, value = 0;
        bool finishDailyToday = false;  // a DailyAds task was already redeemed today
        bool wantRedeem = false, wantWatch = false, wantBack = false, wantOK = false;
        bool wantGrey = false;  // the icon: locked for today
        const char* wantText = nullptr;
        float wantFill = 0;
    };
    // ServerRank runs backwards: a lower rank is better, and the bar shows (2000 - rank) / 2000.
    // Rank 1 gives 1999/2000, while 9999 would be negative and is held at 0. RiseRank stops at 100
    // percent, so 250 of 100 reads 100.0%. The last row uses -1 against a target of 0, which is
    // unfinished and must not divide.
    const Case cases[] = {
        {.name = "unfinished level task", .taskID = 10, .value = 1, .wantRedeem = true, .wantText = "1/3",
         .wantFill = 1 / 3.0f},
        {.name = "finished task pulses redeem", .taskID = 10, .value = 3, .wantRedeem = true, .wantOK = true,
         .wantText = "3/3", .wantFill = 1},
        {.name = "advert task offers the advert", .taskID = 20, .value = 1, .wantWatch = true, .wantText = "1/2",
         .wantFill = 0.5f},
        {.name = "daily ads done today: cover only", .taskID = 30, .value = 0, .finishDailyToday = true,
         .wantBack = true, .wantGrey = true, .wantText = "0/1", .wantFill = 0},
        {.name = "rise rank capped at 100 percent", .taskID = 12, .value = 250, .wantRedeem = true, .wantOK = true,
         .wantText = "100.0%", .wantFill = 1},
        {.name = "rank 9999 reads empty", .taskID = 40, .value = 9999, .wantRedeem = true, .wantText = "Rank 9999",
         .wantFill = 0},
        {.name = "rank 1 nearly full", .taskID = 40, .value = 1, .wantRedeem = true, .wantOK = true,
         .wantText = "Rank 1", .wantFill = 1999 / 2000.0f},
        {.name = "target 0 shows an empty fill", .taskID = 50, .value = -1, .wantWatch = true, .wantText = "-1/0",
         .wantFill = 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Records only. Data() itself is the same for all rows, and the rows after the daily one
        // hold no DailyAds task that its mark could lock.
        Data().TaskRecords().clear();
        if (c.finishDailyToday) {
            // Finishing task 31 marks the daily adverts as done for today. Its record is then
            // removed, so the list holds only task 30 and the lock must come from the mark, not
            // from a second record.
            reward::MMOTaskRecord done = Record(31, 1);
            Data().FinishTaskRecord(done);
            // Removal takes the stored record, not the copy in `done`.
            Data().RemoveTaskRecord(&Data().TaskRecords().back());
        }
        Record(c.taskID, c.value);
        list->LoadData();
        ASSERT_EQ(list->Records().size(), 1u);
        reward::MMOTaskCell& cell = Cell(0);
        EXPECT_EQ(On(cell.mBtnRedeem), c.wantRedeem);
        EXPECT_EQ(On(cell.mBtnWatchAd), c.wantWatch);
        EXPECT_EQ(On(cell.mGobBack), c.wantBack);
        EXPECT_EQ(On(cell.mGobRedeemOK), c.wantOK);
        // The pulse goes with the mark of a finished task, so both follow the same expectation.
        EXPECT_EQ(cell.Pulsing(), c.wantOK);
        const engine::Image* icon = cell.mImgTaskIcon.get();
        // Without a material the icon is in colour; the null check keeps such a cell from failing
        // the test.
        EXPECT_EQ(icon->material && icon->material->shader == engine::Shaders::kUiGreyscale, c.wantGrey);
        EXPECT_EQ(cell.mTxtProgress.get()->text, c.wantText);
        EXPECT_NEAR(cell.mImgProgress.get()->fillAmount(), c.wantFill, 1e-4);
    }
}

TEST_F(TaskListTest, BadgesAndFinalLayout) {
    // The reward selects the badge by exact amount: 24000 has one of its own, while the 1000 of
    // the Final task falls to the general one.
    Record(11, 0);  // 24000
    Record(13, 0);  // Final, 1000
    list->LoadData();
    reward::MMOTaskCell& diamond = Cell(0);
    EXPECT_TRUE(On(diamond.mGobRobux24000));
    EXPECT_FALSE(On(diamond.mGobRobux5000) || On(diamond.mGobRobux48000) || On(diamond.mGobRobuxOther));
    EXPECT_EQ(diamond.mTxtReward.get()->text, "240.00");
    reward::MMOTaskCell& final = Cell(1);
    EXPECT_TRUE(On(final.mGobRobuxOther));
    EXPECT_TRUE(On(final.mGobFinal));
    EXPECT_FALSE(On(final.mGobNormal));
    // The Final layout shows the task's description, not its name, which is "Done".
    EXPECT_EQ(final.mTxtTaskFinal.get()->text, "Payout requested");
}

TEST_F(TaskListTest, RedeemChainAcrossGroupsToTheFinalStep) {
    agent->diamond = 800;
    // Three of three levels, so the first redeem can go ahead.
    Record(10, 3);
    list->LoadData();

    // Same group: the record moves on without an announcement.
    ASSERT_TRUE(list->Redeem(0));
    // Task 10 names 11 as its successor and both are in group 1.
    EXPECT_EQ(list->Records().at(0).TaskID, 11);
    EXPECT_TRUE(announced.empty());

    // GetDiamond: the balance is read again from the host; a balance spent meanwhile refuses the redeem.
    Data().SetTaskValue(list->Records()[0].RecordKey(), 800);
    // The saved value of 800 still says finished, but the host now has 499, one short of the 500
    // to be paid. Redeeming on the saved value alone would overdraw the balance.
    agent->diamond = 499;
    EXPECT_FALSE(list->Redeem(0));
    EXPECT_EQ(agent->diamond, 499);
    EXPECT_EQ(list->Records().at(0).TaskID, 11);
    // The refusal tells the player by a tip; the balance and the record stay as they were.
    ASSERT_EQ(tips.size(), 1u);

    agent->diamond = 800;
    ASSERT_TRUE(list->Redeem(0));
    EXPECT_EQ(agent->diamond, 300);
    // The change comes first and the new balance second: 800 - 500 = 300.
    EXPECT_EQ(pops, (std::vector<std::pair<int, int>>{{-500, 300}}));
    EXPECT_TRUE(Logged("act_get"));
    // New group: the rise is announced, its text filled only at the literal token (start value 10).
    ASSERT_EQ(announced.size(), 1u);
    // The number is the distance still to go, the target 100 less the start value 10. The %s from
    // the table stays as it is.
    EXPECT_EQ(announced[0].first, "Rise 90 places %s");
    EXPECT_EQ(announced[0].second, MMOTaskType::RiseRank);

    // Unfinished: the tip, nothing changes.
    EXPECT_FALSE(list->Redeem(0));
    EXPECT_EQ(tips.size(), 2u);

    // Reaches the target of 100 and finishes the rise.
    Data().SetTaskValue(list->Records()[0].RecordKey(), 100);
    ASSERT_TRUE(list->Redeem(0));
    // This is the third successful redeem, yet the callback has run once: it is not raised for
    // each step.
    EXPECT_EQ(redeemDone, 1);
    EXPECT_EQ(list->Records().at(0).TaskType, MMOTaskType::Final);
    // Task 13 opens group 3, but a Final task is not announced.
    EXPECT_EQ(announced.size(), 1u);
    // The value belongs to task 13, which has only been reached and not redeemed, so arriving
    // there is enough to log it.
    EXPECT_TRUE(Logged("act_final"));
}

TEST_F(TaskListTest, RedeemAtTheEndOfAChainRemovesTheRecord) {
    // Finished, and its successor 99 is not in the table, so there is nothing for the record to
    // move on to.
    Record(20, 2);
    Record(10, 0);
    list->LoadData();
    ASSERT_TRUE(list->Redeem(0));
    ASSERT_EQ(list->Records().size(), 1u);
    EXPECT_EQ(list->Records()[0].TaskID, 10);
    // One record is left for two pooled cells; the second is hidden, not destroyed.
    EXPECT_FALSE(list->CellAt(1)->gameObject().activeSelf());
}

TEST_F(TaskListTest, ACellTapRedeemsItsOwnRow) {
    Record(10, 0);
    Record(20, 2);
    list->LoadData();
    // Row 1 holds the finished task 20. Had the tap gone to row 0, the unfinished task 10 would
    // have been refused and both records would remain.
    Cell(1).mBtnRedeem.get()->onClick.Invoke();
    ASSERT_EQ(list->Records().size(), 1u);
    EXPECT_EQ(list->Records()[0].TaskID, 10);
}

TEST_F(TaskListTest, InvitedUsersTickerScrollsFromSevenUsersAndListsAtMostTheCap) {
    struct Case {
        const char* name;
        int users;
        double scrollSeconds;  // 0: still
        size_t wantLines;
    };
    // Six lines fit without scrolling, and each further one adds 1.5 s: 7 users take 1.5 s and 10
    // take 4 * 1.5 = 6 s. With 500 users both the lines and the time follow the display cap, not
    // the length of the answer.
    const Case cases[] = {
        {.name = "6 users stand still", .users = 6, .scrollSeconds = 0, .wantLines = 6},
        {.name = "7 users scroll 1.5 s", .users = 7, .scrollSeconds = 1.5, .wantLines = 7},
        {.name = "10 users scroll 6 s", .users = 10, .scrollSeconds = 6, .wantLines = 10},
        {.name = "a long server list is capped", .users = 500,
         .scrollSeconds = (reward::MMOTaskList::kTickerDisplayCap - 6) * 1.5,
         .wantLines = static_cast<size_t>(reward::MMOTaskList::kTickerDisplayCap)},
    };
    auto& text = w->Add<engine::Text>("Ticker", nullptr);
    auto& empty = w->Rect("Empty", nullptr).gameObject();
    list->mTxtProgress = engine::Ref<engine::Text>(&text);
    list->mGobEmptyTip = engine::Ref<engine::GameObject>(&empty);
    // Has to run before the loop, whose first pass stores an answer.
    list->RefreshInviteProgress();
    EXPECT_TRUE(empty.activeSelf());  // no answer cached
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reward::MMORespondInviteProgress answer;
        for (int i = 0; i < c.users; ++i) answer.allUser.push_back({.velmoID = "P" + std::to_string(1000 + i), .level = i % 3});
        reward::MMOAPIRequestManager::Instance().SetData(answer);
        list->RefreshInviteProgress();
        EXPECT_FALSE(empty.activeSelf());
        // Line breaks stand between the lines, with none after the last, so there is one line more
        // than breaks.
        EXPECT_EQ(static_cast<size_t>(std::count(text.text.begin(), text.text.end(), '\n')) + 1, c.wantLines);
        // The text grows by 41 units a line, 246 for six users, so the scrolled content matches
        // what is listed.
        EXPECT_EQ(text.gameObject().GetComponent<engine::RectTransform>()->sizeDelta.y, 41.0f * c.wantLines);
        EXPECT_FLOAT_EQ(reward::MMOTaskList::TickerScrollSeconds(c.users), static_cast<float>(c.scrollSeconds));
        if (c.scrollSeconds == 0) {
            w->StepSeconds(5);
            // Position 1 is the top and 0 the bottom; a list that fits must not move however long
            // it is shown.
            EXPECT_FLOAT_EQ(list->TickerPosition(), 1);
            continue;
        }
        w->StepSeconds(c.scrollSeconds / 2);
        // Time advances in whole frames, so the middle is met only roughly.
        EXPECT_NEAR(list->TickerPosition(), 0.5, 0.05);
        // The second half of the scroll and one second more, which falls within the pause at the
        // bottom.
        w->StepSeconds(c.scrollSeconds / 2 + 1);
        EXPECT_FLOAT_EQ(list->TickerPosition(), 0);  // holding at the bottom
        // Now 3 s and a tenth of a scroll have passed since the bottom was reached, which is early
        // in the next pass. The share of the scroll time keeps the check valid for short and long
        // lists alike.
        w->StepSeconds(2.0 + c.scrollSeconds * 0.1);
        EXPECT_GT(list->TickerPosition(), 0.8);  // started again from the top
    }
}

// A ServerRank cell against the reward server double on loopback: what the server serves is what the cell shows,
// except a rank of 0 or below, which is never stored (it would read as finished).
class ServerRankTest : public TaskListTest {
protected:
    void SetUp() override {
        TaskListTest::SetUp();
        // Clears callbacks left in the shared queue, so none from an earlier test runs during this
        // one.
        engine::MainThread::Drain();
        // A fixed device ID keeps the requests independent of the machine that runs the test.
        reward::MMOIdentity::SetDeviceIDSource([] { return std::string("dev42"); });
        reward::MMOIdentity::SetPackageID("com.test.game");
        auto config = std::make_shared<reward::MMOConstConfig>();
        // The address comes from the running double, so requests go to this fixture's own server.
        config->ServerUrl = server.BaseUrl();
        reward::MMOConstConfig::SetInstance(config);
    }
    void TearDown() override {
        // The widgets go first; the queue is drained next, and only then are the config and the
        // device ID source taken away, so nothing is handled without them.
        TaskListTest::TearDown();
        engine::MainThread::Drain();
        reward::MMOConstConfig::SetInstance(nullptr);
        reward::MMOIdentity::SetDeviceIDSource(nullptr);
    }
    // Steps frames until every call the server got was answered and handled (real time, bounded).
    bool Settle() {
        // The limit turns a lost answer into a failed assertion instead of a test that hangs.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // Both conditions are needed: the server may have answered while the manager is still
        // handling the reply, and the manager's count alone says nothing about calls the server
        // has yet to answer.
        while (server.Answered() < static_cast<int>(server.Calls().size()) ||
               reward::MMOAPIRequestManager::Instance().RunningCount() > 0) {
            if (std::chrono::steady_clock::now() > end) return false;
            // Frames advance only when there is work for the main thread; otherwise the thread
            // sleeps briefly to let the network side go on.
            if (engine::MainThread::Pending() > 0) w->world->Step();
            else std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // One more frame, so that changes made by the last callback reach the cells.
        w->world->Step();
        return true;
    }
    RewardServer server;
};

TEST_F(ServerRankTest, TheCellShowsTheServedRank) {
    struct Case {
        const char* name;
        RewardServer::Reply reply;
        int wantValue;
        const char* wantText;
    };
    const Case cases[] = {
        {.name = "rank 37 is shown and stored", .reply = RewardServer::Ok({{"rank", 37}}), .wantValue = 37,
         .wantText = "Rank 37"},
        {.name = "rank 0 is no place", .reply = RewardServer::Ok({{"rank", 0}}), .wantValue = 9999,
         .wantText = "Rank 9999"},
        {.name = "a negative rank is no place", .reply = RewardServer::Ok({{"rank", -5}}), .wantValue = 9999,
         .wantText = "Rank 9999"},
        {.name = "a failed query keeps the stored rank", .reply = RewardServer::Http(500), .wantValue = 9999,
         .wantText = "Rank 9999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Data().TaskRecords().clear();
        // The handler keeps a reference to the case, which lives in `cases` until the request has
        // been settled. Each pass replaces the handler of the one before.
        server.On("query_rank", [&c](const RewardServer::Call&) { return c.reply; });
        // The server's call list grows over all cases, so each compares with the length before its
        // own load.
        const int calls = static_cast<int>(server.Calls().size());
        ASSERT_TRUE(Data().GenerateTaskRecord(40));
        const reward::MMOTaskRecord record = Data().TaskRecordList().back();
        // A new rank record starts at 9999, meaning no place, although the table's initial range
        // is 0. The three cases without a usable rank expect just this value afterwards.
        ASSERT_EQ(Data().GetTaskValue(record.RecordKey()), 9999);
        list->LoadData();
        ASSERT_TRUE(Settle());
        // One load must send exactly one query; refreshing the cell with the answer must not send
        // another.
        ASSERT_EQ(static_cast<int>(server.Calls().size()), calls + 1);
        EXPECT_EQ(server.Calls().back().api, "query_rank");
        EXPECT_EQ(Data().GetTaskValue(record.RecordKey()), c.wantValue);
        EXPECT_EQ(Cell(0).mTxtProgress.get()->text, c.wantText);
        // Rank 37 fills (2000 - 37) / 2000 = 0.9815; at 9999 the difference is negative and counts
        // as 0.
        EXPECT_NEAR(Cell(0).mImgProgress.get()->fillAmount(), std::max(0, 2000 - c.wantValue) / 2000.0f, 1e-4);
        // Rank 37 is within the top 100 and reads as finished, 9999 does not. A stored 0 would
        // also pass this comparison, so the second case would fail if it were kept.
        EXPECT_EQ(On(Cell(0).mGobRedeemOK), c.wantValue <= 100);  // the row's target: top 100
    }
}

}  // namespace
}  // namespace reward_test
