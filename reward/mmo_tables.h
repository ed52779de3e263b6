// The module's three read-only tables: level rewards, reward skins and tasks.
//
// Each table is a tab-separated UTF-8 export of its sheet, shipped under
// kMMOTablePath + the table's name + ".tsv" (content/resources/mmo/tables/).
// Row 0 is the header and is skipped; columns are read by position, in the
// order of the row's fields. Cell rules (ParseData):
//   - integer cells: decimal 32-bit, surrounding blanks and a sign allowed;
//   - Ratio: a decimal number;
//   - TaskType: the exact name of an MMOTaskType value ("RiseRank") or its number;
//   - text cells as they stand (a trailing '\r' of a Windows export is dropped);
//   - a cell that does not parse, or is missing, reads as 0 (Unknown for the kind).
// Blank rows (every cell empty) are skipped.
//
// Instance() loads the table on first use and keeps it for the process. A
// missing or unreadable file logs one error and reads as a table without rows
// (the next access tries again); GetData of an id without a row answers null,
// and every caller goes on without the row. Check() names the rows the module
// cannot do without, so a broken export fails its test loudly. Main thread only.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "reward/mmo_task_type.h"

namespace reward {

inline constexpr const char* kMMOTablePath = "mmo/tables/";
inline constexpr const char* kMMOTableExtension = ".tsv";

// One row of an exported sheet: its cells in column order.
using DataRow = std::vector<std::string>;

// The cell rules above, one per column type.
struct MMOCell {
    static int Int(const DataRow& row, size_t col);
    static float Float(const DataRow& row, size_t col);
    static std::string Text(const DataRow& row, size_t col);
    static MMOTaskType TaskType(const DataRow& row, size_t col);
    // The value of a kind name, or Unknown; the reverse of MMOTaskTypeName.
    static MMOTaskType ParseTaskType(const std::string& cell);
};

// The name of a kind ("DailyReward"); "Unknown" for a value without a name.
const char* MMOTaskTypeName(MMOTaskType pType);

class MMODataBase {
public:
    virtual ~MMODataBase() = default;
    virtual void ParseData(const DataRow& pCollection) = 0;
};

// The rows of a tab-separated text: every line split at tabs, the header
// included, blank lines dropped. pColNum: the widest row; pRowNum: rows kept.
std::vector<DataRow> ReadTabSeparated(const std::string& text, int& pColNum, int& pRowNum);

template <class T, class U, class V>
class MMOTableBase {
public:
    virtual ~MMOTableBase() = default;

    static T& Instance() {
        if (!instance_) {
            auto table = std::make_shared<T>();
            if (table->ParseExcel(Path())) instance_ = table;
            else return Empty();
        }
        return *instance_;
    }
    // Tests: a table built in code (null: load from the file again).
    static void SetInstance(std::shared_ptr<T> table) { instance_ = std::move(table); }
    static std::string Path() { return std::string(kMMOTablePath) + T::kAssetName + kMMOTableExtension; }

    virtual const U* GetData(V pID) const = 0;
    std::vector<U> GetAll() const { return mDataList; }
    int Count() const { return static_cast<int>(mDataList.size()); }
    // The row at pIndex clamped to 0 .. Count - 1; null for a table without rows.
    const U* operator[](int pIndex) const {
        if (mDataList.empty()) return nullptr;
        return &mDataList[static_cast<size_t>(std::clamp(pIndex, 0, Count() - 1))];
    }

    // Replaces the rows by those of the exported sheet at a resource path.
    // False, rows unchanged, when the file is missing or unreadable.
    bool ParseExcel(const std::string& pFilePath) {
        int cols = 0, rows = 0;
        std::vector<DataRow> sheet;
        if (!ReadExcelContext(pFilePath, cols, rows, sheet)) return false;
        LogImport(T::kAssetName, pFilePath, cols, rows);
        Fill(sheet);
        return true;
    }
    // Parses a sheet given as text (tests, tools).
    void ParseText(const std::string& text) {
        int cols = 0, rows = 0;
        Fill(ReadTabSeparated(text, cols, rows));
    }

    std::vector<U> mDataList;  // the rows in sheet order

protected:
    template <class Key>
    const U* FirstWhere(Key key) const {
        for (const U& row : mDataList)
            if (key(row)) return &row;
        return nullptr;
    }

private:
    // Every sheet row after the header, parsed into a new list.
    void Fill(const std::vector<DataRow>& sheet) {
        std::vector<U> list;
        for (size_t i = 1; i < sheet.size(); ++i) {
            U row;
            row.ParseData(sheet[i]);
            list.push_back(std::move(row));
        }
        mDataList = std::move(list);
    }
    static bool ReadExcelContext(const std::string& pFilePath, int& pColNum, int& pRowNum,
                                 std::vector<DataRow>& rows);
    static void LogImport(const char* table, const std::string& path, int cols, int rows);
    static T& Empty() {
        static T empty;
        empty.mDataList.clear();
        return empty;
    }
    static inline std::shared_ptr<T> instance_;
};

bool MMOReadSheet(const std::string& path, int& pColNum, int& pRowNum, std::vector<DataRow>& rows);
void MMOLogSheetImport(const char* table, const std::string& path, int cols, int rows);

template <class T, class U, class V>
bool MMOTableBase<T, U, V>::ReadExcelContext(const std::string& pFilePath, int& pColNum, int& pRowNum,
                                             std::vector<DataRow>& rows) {
    return MMOReadSheet(pFilePath, pColNum, pRowNum, rows);
}
template <class T, class U, class V>
void MMOTableBase<T, U, V>::LogImport(const char* table, const std::string& path, int cols, int rows) {
    MMOLogSheetImport(table, path, cols, rows);
}

// ---- the three tables ----

class MMODataLevelDiamond : public MMODataBase {
public:
    int Level = 0;    // host level as the module receives it
    int Diamond = 0;  // base reward of that level (balance units)
    void ParseData(const DataRow& pCollection) override;
};

class MMODataSkin : public MMODataBase {
public:
    int SkinID = 0;
    std::string SkinName;
    int TotalCount = 0;   // pieces needed to redeem the skin
    int ReduceCount = 0;  // below it an award gives 10 pieces, from it on 2
    int MaxCount = 0;     // from it on the skin is neither awarded nor offered for adverts
    float Ratio = 0;      // weight in the weighted pick of the awarded skin [Limit: >= 0]
    int SortIndex = 0;    // read nowhere: the skin list keeps table order
    void ParseData(const DataRow& pCollection) override;
};

class MMODataTask : public MMODataBase {
public:
    int TaskID = 0;
    int GroupID = -1;  // stage of a chain; -1 none
    MMOTaskType TaskType = MMOTaskType::Unknown;
    std::string TaskName;
    std::string TaskDesc;  // "{0}" receives a RiseRank's remaining rise
    int RewardNum = 0;
    int TargetNum = 0;
    int InitialMin = 0;  // RiseRank start value, inclusive
    int InitialMax = 0;  // RiseRank start value, exclusive
    int NextTaskID = 0;  // an id without a row ends the chain
    std::string ActionValue;
    void ParseData(const DataRow& pCollection) override;
};

class MMOTableLevelDiamond : public MMOTableBase<MMOTableLevelDiamond, MMODataLevelDiamond, int> {
public:
    static constexpr const char* kAssetName = "MMOTableLevelDiamond";
    const MMODataLevelDiamond* GetData(int pID) const override;
    std::vector<std::string> Check() const;  // what is missing; empty when usable
};

class MMOTableSkin : public MMOTableBase<MMOTableSkin, MMODataSkin, int> {
public:
    static constexpr const char* kAssetName = "MMOTableSkin";
    const MMODataSkin* GetData(int pID) const override;
    std::vector<std::string> Check() const;
};

class MMOTableTask : public MMOTableBase<MMOTableTask, MMODataTask, int> {
public:
    static constexpr const char* kAssetName = "MMOTableTask";
    // The ids the module generates records for, in CheckTask's order.
    static constexpr int kDailyTaskID = -1;
    static constexpr int kInviteTaskID = -2;
    static constexpr int kChainStarts[] = {202, 101, 201};

    const MMODataTask* GetData(int pID) const override;
    // Rows -1 and -2 of their kinds, the three chain starts, and every row a
    // chain reaches must exist; a chain must end (no cycle).
    std::vector<std::string> Check() const;
};

}  // namespace reward
