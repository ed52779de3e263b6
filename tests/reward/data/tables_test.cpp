/*
 * Feeds the table classes small sheets typed into the tests, then turns to the shared instances
 * that hold the shipped rows. The first part fixes how a cell becomes a number or a task kind, how
 * text becomes rows, and how rows are looked up. The second part asks each table to check itself
 * and loads an icon for every skin and task row. Malformed cells and unknown ids are expected to
 * give zero, Unknown or null instead of an error.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "reward/mmo_tables.h"
#include "reward/mmo_utils.h"

using namespace reward;

// Each cell is read three ways, and a conversion must use the whole cell. So "0.75" is 0 as an int
// but 0.75 as a float, and "99999999999" overflows the int to 0 while the float still holds it.
TEST(MMOTables, CellsFollowTheParsingRules) {
    struct Case {
        const char* name;
        std::string cell;
        int asInt;
        float asFloat;
        MMOTaskType asKind;
    };
    const Case cases[] = {
        {"a kind name", "RiseRank", 0, 0, MMOTaskType::RiseRank},
        {"a kind in other letter case", "riserank", 0, 0, MMOTaskType::Unknown},
        {"a word that names no kind", "Bonus", 0, 0, MMOTaskType::Unknown},
        {"a kind by its number", "6", 6, 6, MMOTaskType::RiseRank},
        {"a negative kind number", "-2", -2, -2, MMOTaskType::InviteUsers},
        {"a number that names no kind", "42", 42, 42, MMOTaskType::Unknown},
        {"blanks around a number", " 17 ", 17, 17, MMOTaskType::Unknown},
        {"a decimal number", "0.75", 0, 0.75f, MMOTaskType::Unknown},
        {"a number with a tail", "12abc", 0, 0, MMOTaskType::Unknown},
        {"past 32 bits", "99999999999", 0, 99999999999.0f, MMOTaskType::Unknown},
        {"empty", "", 0, 0, MMOTaskType::Unknown},
        {"not a number", "x", 0, 0, MMOTaskType::Unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DataRow row{c.cell};
        EXPECT_EQ(MMOCell::Int(row, 0), c.asInt);
        EXPECT_FLOAT_EQ(MMOCell::Float(row, 0), c.asFloat);
        EXPECT_EQ(MMOCell::TaskType(row, 0), c.asKind);
    }
    EXPECT_EQ(MMOCell::Int(DataRow{}, 3), 0);  // a missing cell
}

// Of the five lines only two become rows: the header goes, with the byte order mark in front of
// it, and so do the line of bare tabs and the empty one.
TEST(MMOTables, ASheetSkipsItsHeaderAndBlankRowsAndReadsColumnsByPosition) {
    MMOTableTask table;
    table.ParseText(
        "\xEF\xBB\xBFTaskID\tGroupID\tTaskType\tTaskName\tTaskDesc\tRewardNum\tTargetNum\tInitialMin\tInitialMax\t"
        "NextTaskID\tActionValue\r\n"
        "204\t2\tRiseRank\tClimb\tClimb {0} places\t300\t5000\t3000\t3500\t205\trise\r\n"
        "\t\t\r\n"
        "\n"
        "7\t-1\tdailyads\tName only\r\n");
    ASSERT_EQ(table.Count(), 2);
    const MMODataTask& rise = *table[0];
    EXPECT_EQ(rise.TaskID, 204);
    EXPECT_EQ(rise.GroupID, 2);
    EXPECT_EQ(rise.TaskType, MMOTaskType::RiseRank);
    EXPECT_EQ(rise.TaskDesc, "Climb {0} places");
    EXPECT_EQ(rise.InitialMin, 3000);
    EXPECT_EQ(rise.InitialMax, 3500);
    EXPECT_EQ(rise.NextTaskID, 205);
    EXPECT_EQ(rise.ActionValue, "rise");  // the Windows line end is not part of the cell
    // This row has four cells, so the later columns read as 0 or empty text. Kind names are
    // case-sensitive, which makes "dailyads" Unknown.
    const MMODataTask& shortRow = *table[1];
    EXPECT_EQ(shortRow.TaskType, MMOTaskType::Unknown);
    EXPECT_EQ(shortRow.TaskName, "Name only");
    EXPECT_EQ(shortRow.TargetNum, 0);
    EXPECT_EQ(shortRow.ActionValue, "");
}

// Both rows with id 5 are kept, hence a count of 3. Index -1 clamps to row 0 and index 3 to row 2.
TEST(MMOTables, LookupsTakeTheFirstRowAndTheIndexerClamps) {
    MMOTableSkin table;
    table.ParseText("SkinID\tSkinName\n5\tfirst\n5\tsecond\n9\tlast\n");
    EXPECT_EQ(table.GetData(5)->SkinName, "first");
    EXPECT_EQ(table.GetData(6), nullptr);
    EXPECT_EQ(table[-1]->SkinName, "first");
    EXPECT_EQ(table[table.Count()]->SkinName, "last");
    auto copy = table.GetAll();
    copy.clear();
    EXPECT_EQ(table.Count(), 3);
    EXPECT_EQ(MMOTableSkin()[0], nullptr);  // no rows, no row
}

TEST(MMOTables, TheShippedTablesHoldEveryRowTheModuleNeeds) {
    EXPECT_EQ(MMOTableTask::Instance().Check(), std::vector<std::string>{});
    EXPECT_EQ(MMOTableSkin::Instance().Check(), std::vector<std::string>{});
    EXPECT_EQ(MMOTableLevelDiamond::Instance().Check(), std::vector<std::string>{});
    EXPECT_GT(MMOTableLevelDiamond::Instance().Count(), 0);
}

TEST(MMOTables, TheCheckNamesAMissingRowAndABrokenChain) {
    // A copy, so the erased and altered rows do not reach other tests through the shared instance.
    MMOTableTask table = MMOTableTask::Instance();
    std::erase_if(table.mDataList, [](const MMODataTask& r) { return r.TaskID == 202 || r.TaskID == 102; });
    for (MMODataTask& r : table.mDataList)
        if (r.TaskID == 209) r.NextTaskID = 201;  // loops back to its start
    // The whole list is compared, so order counts. Row 202 is reported on its own, row 102 because
    // task 101 still names it as next.
    const std::vector<std::string> want{"task 202", "task 102 (next of 101)", "chain of task 201 never ends"};
    EXPECT_EQ(table.Check(), want);
}

TEST(MMOTables, EveryShippedSkinAndTaskKindHasItsIcon) {
    engine::World world;
    for (const MMODataSkin& skin : MMOTableSkin::Instance().GetAll())
        EXPECT_NE(MMOUtils::LoadSkinIcon(skin.SkinID), nullptr) << "skin " << skin.SkinID;
    for (const MMODataTask& task : MMOTableTask::Instance().GetAll())
        EXPECT_NE(MMOUtils::LoadTaskIcon(task.TaskType), nullptr) << "task " << task.TaskID;
    EXPECT_EQ(MMOUtils::LoadSkinIcon(987654), nullptr);
}
