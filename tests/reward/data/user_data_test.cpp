/*
 * Runs the stored user record through its life: first start, later loads, task records, daily
 * marks and skin counters. Tests set `today`, `agent` and the save store first, then act through
 * Data(), which loads the record on first use; anything meant to be found by that load must be in
 * place before it. NextRun() plays a restart, and Stored() shows what reached the disk. The data
 * version rises with saves, so an unchanged version is the proof that a call wrote nothing.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "reward/mmo_tables.h"
#include "reward/support/data_fixture.h"

using namespace reward;
using reward_test::DataTest;

namespace {

// Keeps list order, so comparing the result checks the sequence of the records as well as their
// presence.
std::vector<int> TaskIDs(const MMOUserData& d) {
    std::vector<int> ids;
    for (const auto& r : d.TaskRecordList()) ids.push_back(r.TaskID);
    return ids;
}

}  // namespace

// The first load alone stores version 1 and sets the first-run and build flags. No task record is
// needed for that; they come with CheckTask.
TEST_F(DataTest, FreshStartStoresVersionOneThenTheStartingRecordsInOrder) {
    EXPECT_EQ(Data().DataVersion(), 1);
    EXPECT_EQ(Stored()["mDataVersion"], 1);
    EXPECT_EQ(engine::Prefs::GetInt(std::string(kMMOFirstRunPrefix) + "MMOUserData"), 1);
    EXPECT_EQ(engine::Prefs::GetInt(std::string(kMMOBuildPrefix) + "MMOUserData" + MMOIdentity::BuildID()), 1);
    EXPECT_FALSE(Data().HasRegistered());

    // Set before CheckTask, because a new record takes its starting value from the agent at the
    // moment it is built.
    agent->diamond = 340;
    agent->level = 7;
    Data().CheckTask();

    EXPECT_EQ(TaskIDs(Data()), (std::vector<int>{-1, -2, 202, 101, 201}));
    const auto& list = Data().TaskRecordList();
    EXPECT_EQ(list[0].RecordID, "R1");
    EXPECT_EQ(list[4].RecordID, "R5");
    EXPECT_EQ(Data().GetTaskValue(list[3].RecordKey()), 340);  // GetDiamond starts at the balance
    EXPECT_EQ(Data().GetTaskValue(list[4].RecordKey()), 7);    // PassLevel at the level
    EXPECT_EQ(Stored()["mDataVersion"], Data().DataVersion());
    // Building the five records must raise the version at least five times: from 1 to 6 or more.
    EXPECT_GT(Data().DataVersion(), 5);

    // A second CheckTask finds everything in place and writes nothing.
    const int64_t v = Data().DataVersion();
    Data().CheckTask();
    EXPECT_EQ(Data().DataVersion(), v);
}

// The version read before the restart is the base: the first reload gives v + 1, the second v + 2.
TEST_F(DataTest, EveryLoadRaisesTheStoredVersionByOneAndKeepsTheRecord) {
    Data().CheckTask();
    Data().SetUsername("kit");
    const int64_t v = Data().DataVersion();

    NextRun();
    EXPECT_EQ(Data().DataVersion(), v + 1);
    EXPECT_EQ(Stored()["mDataVersion"], v + 1);
    EXPECT_EQ(Data().Username(), "kit");
    EXPECT_EQ(TaskIDs(Data()), (std::vector<int>{-1, -2, 202, 101, 201}));

    // A new build runs its defaults once more; the first-run ones never again.
    MMOIdentity::SetBuildID("next-build");
    NextRun();
    // Only the load itself counts here; running the defaults of the new build adds no further step
    // to the version.
    EXPECT_EQ(Data().DataVersion(), v + 2);
    EXPECT_EQ(engine::Prefs::GetInt(std::string(kMMOBuildPrefix) + "MMOUserDatanext-build"), 1);
    // The build id is static state that outlives the test, so it is put back for the tests that
    // follow.
    MMOIdentity::SetBuildID("");
}

TEST_F(DataTest, ARecordThatDoesNotDecodeIsKeptAsideAndDefaultsStart) {
    // Must come before the first Data() call, which does the load. The name "kit" is valid by
    // itself, yet the text in mSex rejects the record as a whole, so the name comes back empty.
    ASSERT_TRUE(engine::SaveStore::Save("MMOUserData", {{"mSex", "male"}, {"mUsername", "kit"}}));
    ASSERT_TRUE(engine::SaveStore::Save("UserData", {{"Cash", 5}}));

    EXPECT_EQ(Data().Username(), "");
    EXPECT_EQ(Data().DataVersion(), 1);
    int kept = 0;
    // The key "x" serves only to find the save folder. Each file name that contains the marker
    // adds one, and exactly one copy may have been set aside.
    for (auto& e : std::filesystem::directory_iterator(std::filesystem::path(engine::SaveStore::PathOf("x")).parent_path()))
        kept += e.path().filename().string().find("MMOUserData.bad-") != std::string::npos;
    EXPECT_EQ(kept, 1);
    EXPECT_EQ((*engine::SaveStore::Load("UserData"))["Cash"], 5);  // the host's record is untouched
}

// A plain JSON conversion to int would not complain: 2.5 would become 2 and 3000000000 would
// typically wrap to -1294967296. The loader has to test the range and the fraction itself.
TEST_F(DataTest, WholeNumbersAnIntCannotHoldRejectTheRecord) {
    // Starts from a record that is valid and replaces one member, so a rejection can only come
    // from that member.
    auto withRecord = [](const char* member, nlohmann::json value) {
        nlohmann::json record = {{"RecordID", "R0"}, {"TaskID", 202}, {"TaskType", 5}, {"RewardNum", 30}, {"TargetNum", 10}};
        record[member] = std::move(value);
        return nlohmann::json{{"mTaskRecordList", {record}}};
    };
    struct Case {
        const char* name;
        nlohmann::json stored;
    };
    const Case cases[] = {
        {.name = "task id far out of range", .stored = withRecord("TaskID", 1e60)},
        {.name = "reward above 32 bits", .stored = withRecord("RewardNum", 3000000000LL)},
        {.name = "target with a fraction", .stored = withRecord("TargetNum", 2.5)},
        {.name = "kind below 32 bits", .stored = withRecord("TaskType", -3000000000LL)},
        {.name = "redeemed skin out of range", .stored = {{"mSkinRedeemList", {3, 1e60}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MMOUserData data;
        std::string why;
        EXPECT_FALSE(data.FromJson(c.stored, &why));
        // The reason is checked too, or a record refused for some other cause would pass
        // unnoticed.
        EXPECT_NE(why.find("32-bit integer"), std::string::npos) << why;
    }
    MMOUserData data;
    std::string why;
    // The lowest 32-bit value is still inside the range and must load.
    EXPECT_TRUE(data.FromJson(withRecord("TaskID", -2147483648LL), &why)) << why;
}

// A mark is text such as "202#DailyReward#2026#50". Fields have to be compared whole: a plain text
// search would find 202 inside 1202, and "2026#5" at the start of "2026#50".
TEST_F(DataTest, FinishMarksCarryTheTaskTheKindTheYearAndTheDay) {
    struct Case {
        const char* name;
        int markedTask;
        MMOTaskType markedType;
        MMODate markedOn;
        MMODate askedOn;
        // The first and third answers ignore the date; finishedToday needs both the kind and the
        // exact year and day to match.
        bool finishedID202, finishedToday, finishedType;
    };
    const MMOTaskType daily = MMOTaskType::DailyReward;
    const Case cases[] = {
        {.name = "task 1202 is not task 202", .markedTask = 1202, .markedType = daily, .markedOn = {2026, 5},
         .askedOn = {2026, 5}, .finishedID202 = false, .finishedToday = true, .finishedType = true},
        {.name = "a mark of day 202 is not task 202", .markedTask = 7, .markedType = daily, .markedOn = {2026, 202},
         .askedOn = {2026, 202}, .finishedID202 = false, .finishedToday = true, .finishedType = true},
        {.name = "day 50 is not day 5", .markedTask = 202, .markedType = daily, .markedOn = {2026, 50},
         .askedOn = {2026, 5}, .finishedID202 = true, .finishedToday = false, .finishedType = true},
        {.name = "the same day of last year", .markedTask = 202, .markedType = daily, .markedOn = {2025, 5},
         .askedOn = {2026, 5}, .finishedID202 = true, .finishedToday = false, .finishedType = true},
        {.name = "another kind", .markedTask = 202, .markedType = MMOTaskType::DailyAds, .markedOn = {2026, 5},
         .askedOn = {2026, 5}, .finishedID202 = true, .finishedToday = false, .finishedType = false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NextRun();
        // Deleted after the restart and before Data() loads again, so each case starts without
        // marks. Otherwise the first case's mark of 2026 day 5 would make the "day 50" case report
        // a finish today.
        engine::SaveStore::Delete(MMOUserData::kKey);
        today = c.markedOn;
        MMOTaskRecord r{.RecordID = "R1", .TaskID = c.markedTask, .TaskType = c.markedType};
        Data().FinishTaskRecord(r);
        today = c.askedOn;
        EXPECT_EQ(Data().HasFinishedTaskOfID(202), c.finishedID202);
        EXPECT_EQ(Data().HasFinishedTaskOfTypeToday(daily), c.finishedToday);
        EXPECT_EQ(Data().HasFinishedTaskOfType(daily), c.finishedType);
    }
}

// The year is part of the mark, so day 100 of 2027 is a new entry beside day 100 of 2026.
TEST_F(DataTest, OneMarkPerDayAndANewMarkOnEachNewDay) {
    MMOTaskRecord r{.RecordID = "R1", .TaskID = -1, .TaskType = MMOTaskType::DailyReward};
    const int64_t v = Data().DataVersion();
    Data().FinishTaskRecord(r);
    Data().FinishTaskRecord(r);  // same day: nothing added, nothing saved
    EXPECT_EQ(Data().TaskFinishList().size(), 1u);
    EXPECT_EQ(Data().DataVersion(), v + 1);
    today = {2026, 101};
    Data().FinishTaskRecord(r);
    today = {2027, 100};  // the same day number in the next year
    Data().FinishTaskRecord(r);
    EXPECT_EQ(Data().TaskFinishList(),
              (std::vector<std::string>{"-1#DailyReward#2026#100", "-1#DailyReward#2026#101", "-1#DailyReward#2027#100"}));
}

TEST_F(DataTest, PastMidnightTheNextCheckOpensTheNewDayAndPrunesThePast) {
    today = {2026, 365};
    Data().CheckTask();
    MMOTaskRecord* daily = Data().FindTaskRecordOfType(MMOTaskType::DailyReward);
    ASSERT_NE(daily, nullptr);
    // Taken now because the pointer must not be used once the record is removed. The key joins
    // record id, task id, year and day, as in "R1_-1_2026_365".
    const std::string oldKey = daily->RecordKey();
    // Today's reward is claimed: marked and removed.
    Data().FinishTaskRecord(*daily);
    Data().RemoveTaskRecord(daily);
    // On the same day the mark keeps the claimed reward from being opened again.
    Data().CheckDay();
    EXPECT_FALSE(Data().HasTaskRecordOfType(MMOTaskType::DailyReward));

    today = {2027, 1};  // midnight passed; the process runs on
    Data().CheckDay();
    MMOTaskRecord* next = Data().FindTaskRecordOfType(MMOTaskType::DailyReward);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->RecordKey(), next->RecordID + "_-1_2027_1");
    EXPECT_TRUE(Data().TaskValues().count(next->RecordKey()));
    EXPECT_FALSE(Data().TaskValues().count(oldKey));
    // Looks at every value left, so a key dated 2026 fails the test whichever task it belongs to.
    for (const auto& [key, value] : Data().TaskValues()) EXPECT_EQ(key.find("_2026_"), std::string::npos) << key;
}

TEST_F(DataTest, AMovedRecordKeepsItsRewardAndIdAndDropsItsOldValue) {
    Data().CheckTask();
    MMOTaskRecord* diamond = Data().FindTaskRecordOfID(101);
    ASSERT_NE(diamond, nullptr);
    // A copy, since ModifyTaskRecord changes the record in place; the old reward and the old key
    // are needed further down.
    const MMOTaskRecord before = *diamond;
    agent->diamond = 1200;
    ASSERT_TRUE(Data().ModifyTaskRecord(diamond, 102));
    const MMODataTask* row = MMOTableTask::Instance().GetData(102);
    EXPECT_EQ(diamond->RecordID, before.RecordID);
    EXPECT_EQ(diamond->RewardNum, before.RewardNum);
    // Only the target follows the new row, while the reward stays the one the record was created
    // with.
    EXPECT_EQ(diamond->TargetNum, row->TargetNum);
    EXPECT_EQ(Data().GetTaskValue(diamond->RecordKey()), 1200);
    EXPECT_FALSE(Data().ModifyTaskRecord(diamond, 999999));  // no row: the record stays
    EXPECT_EQ(diamond->TaskID, 102);

    Data().CheckTask();  // the value of task 101 is read by no one now
    EXPECT_FALSE(Data().TaskValues().count(before.RecordKey()));
}

// A rank record counts down towards its target, so its start is a place still to be improved and
// not a count from zero.
TEST_F(DataTest, StartingValuesOfRankRecordsAndTheRemoteInvitationTarget) {
    MMOTableTask::Instance();  // loaded before the records are built
    Data().CheckTask();
    MMOTaskRecord* watch = Data().FindTaskRecordOfID(202);
    ASSERT_NE(watch, nullptr);
    ASSERT_TRUE(Data().ModifyTaskRecord(watch, 204));  // RiseRank
    const MMODataTask* rise = MMOTableTask::Instance().GetData(204);
    const int start = Data().GetTaskValue(watch->RecordKey());
    EXPECT_GE(start, rise->InitialMin);
    // The upper bound is exclusive: a range of 3000 to 3500 would give 3499 at most.
    EXPECT_LT(start, rise->InitialMax);
    ASSERT_TRUE(Data().ModifyTaskRecord(watch, 205));  // ServerRank: no place yet
    EXPECT_EQ(Data().GetTaskValue(watch->RecordKey()), 9999);
    EXPECT_FALSE(watch->IsFinished());
    Data().SetTaskValue(watch->RecordKey(), watch->TargetNum);
    // Reaching the target place exactly is enough to finish.
    EXPECT_TRUE(watch->IsFinished());

    // Only a positive whole number from the remote setting is taken; zero, a negative number and
    // text fall back to 5.
    const struct {
        const char* remote;
        int target;
    } cases[] = {{"3", 3}, {"0", 5}, {"-2", 5}, {"x", 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.remote);
        agent->config[MMOConstConfig::Instance()->InviteCountParam] = c.remote;
        // The target is set when the record is generated, so the old record goes first and a new
        // one is built under the changed setting.
        Data().RemoveTaskRecord(Data().FindTaskRecordOfID(-2));
        ASSERT_TRUE(Data().GenerateTaskRecord(-2));
        EXPECT_EQ(Data().FindTaskRecordOfID(-2)->TargetNum, c.target);
    }
}

TEST_F(DataTest, SkinCountersAndTheAdvertLimit) {
    const MMODataSkin* skin = MMOTableSkin::Instance()[0];
    ASSERT_NE(skin, nullptr);
    const int id = skin->SkinID;
    const int64_t v = Data().DataVersion();
    EXPECT_EQ(Data().GetSkinPieceCount(id), 0);
    EXPECT_EQ(Data().DataVersion(), v);  // a read saves nothing
    // Stops one short of the limit: with ten allowed, nine adverts leave the skin open.
    for (int i = 0; i < MMOUserData::kSkinAdLimit - 1; ++i) Data().AddSkinAdCount(id);
    EXPECT_TRUE(Data().IsSkinAdAvailable(id));
    Data().AddSkinAdCount(id);
    EXPECT_FALSE(Data().IsSkinAdAvailable(id));  // the tenth advert closes it

    // A second skin, so the adverts counted above do not interfere. The table needs two rows here:
    // with one, the clamped index would return the first skin, already closed.
    const int other = MMOTableSkin::Instance()[1]->SkinID;
    Data().AddSkinPieceCount(other, MMOTableSkin::Instance()[1]->MaxCount - 1);
    EXPECT_TRUE(Data().IsSkinAdAvailable(other));
    // The last missing piece closes the advert as well, though none was watched for this skin.
    Data().AddSkinPieceCount(other, 1);
    EXPECT_FALSE(Data().IsSkinAdAvailable(other));
    EXPECT_FALSE(Data().IsSkinAdAvailable(987654));  // no row: never offered

    Data().RedeemSkin(other);
    const int64_t afterRedeem = Data().DataVersion();
    Data().RedeemSkin(other);
    // Redeeming again neither saves nor adds a second entry to the list.
    EXPECT_EQ(Data().DataVersion(), afterRedeem);
    EXPECT_EQ(Stored()["mSkinRedeemList"], nlohmann::json::array({other}));
    // JSON object keys are text, hence the conversion of the id. Redeeming leaves the pieces at
    // MaxCount and does not spend them.
    EXPECT_EQ(Stored()["mSkinPieceCountDic"][std::to_string(other)], MMOTableSkin::Instance()[1]->MaxCount);
}
