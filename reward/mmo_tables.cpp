#include "reward/mmo_tables.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <set>
#include <sstream>

#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "reward/mmo_inner_sdk_manager.h"

namespace reward {

namespace {

struct KindName {
    MMOTaskType type;
    const char* name;
};
constexpr KindName kKindNames[] = {
    {MMOTaskType::DailyReward, "DailyReward"}, {MMOTaskType::InviteUsers, "InviteUsers"},
    {MMOTaskType::Unknown, "Unknown"},         {MMOTaskType::GetDiamond, "GetDiamond"},
    {MMOTaskType::PassLevel, "PassLevel"},     {MMOTaskType::WatchRV, "WatchRV"},
    {MMOTaskType::DailyLevel, "DailyLevel"},   {MMOTaskType::DailyAds, "DailyAds"},
    {MMOTaskType::RiseRank, "RiseRank"},       {MMOTaskType::Final, "Final"},
    {MMOTaskType::ServerRank, "ServerRank"},
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string Trimmed(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b])) ++b;
    while (e > b && IsBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

}  // namespace

const char* MMOTaskTypeName(MMOTaskType pType) {
    for (const KindName& k : kKindNames)
        if (k.type == pType) return k.name;
    return "Unknown";
}

MMOTaskType MMOCell::ParseTaskType(const std::string& cell) {
    const std::string text = Trimmed(cell);
    for (const KindName& k : kKindNames)
        if (text == k.name) return k.type;
    if (text.empty()) return MMOTaskType::Unknown;
    const int number = MMOInnerSDKManager::ParseConfigInt(text);
    for (const KindName& k : kKindNames)
        if (static_cast<int>(k.type) == number) return k.type;
    return MMOTaskType::Unknown;
}

int MMOCell::Int(const DataRow& row, size_t col) {
    return col < row.size() ? MMOInnerSDKManager::ParseConfigInt(row[col]) : 0;
}

float MMOCell::Float(const DataRow& row, size_t col) {
    if (col >= row.size()) return 0;
    const std::string text = Trimmed(row[col]);
    float value = 0;
    const char* b = text.data();
    const char* e = text.data() + text.size();
    if (b != e && *b == '+') ++b;
    const auto [end, ec] = std::from_chars(b, e, value);
    if (ec != std::errc() || end != e || !std::isfinite(value)) return 0;
    return value;
}

std::string MMOCell::Text(const DataRow& row, size_t col) { return col < row.size() ? row[col] : std::string(); }

MMOTaskType MMOCell::TaskType(const DataRow& row, size_t col) {
    return col < row.size() ? ParseTaskType(row[col]) : MMOTaskType::Unknown;
}

std::vector<DataRow> ReadTabSeparated(const std::string& text, int& pColNum, int& pRowNum) {
    std::vector<DataRow> rows;
    pColNum = 0;
    size_t start = 0;
    // A leading byte-order mark belongs to the export, not to the first cell.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) start = 3;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        DataRow row;
        size_t from = 0;
        for (;;) {
            size_t tab = line.find('\t', from);
            row.push_back(line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
            if (tab == std::string::npos) break;
            from = tab + 1;
        }
        bool blank = true;
        for (const std::string& cell : row)
            if (!Trimmed(cell).empty()) blank = false;
        if (blank) continue;
        pColNum = std::max(pColNum, static_cast<int>(row.size()));
        rows.push_back(std::move(row));
    }
    pRowNum = static_cast<int>(rows.size());
    return rows;
}

bool MMOReadSheet(const std::string& path, int& pColNum, int& pRowNum, std::vector<DataRow>& rows) {
    std::string error;
    auto text = engine::Resources::LoadText(path, &error);
    if (!text) {
        engine::LogError("MMO: table '", path, "' not loaded: ", error);
        return false;
    }
    rows = ReadTabSeparated(*text, pColNum, pRowNum);
    return true;
}

void MMOLogSheetImport(const char* table, const std::string& path, int cols, int rows) {
    engine::LogDebug("MMO: table ", table, " from '", path, "': ", cols, " columns, ", rows, " rows");
}

// ---- rows ----

void MMODataLevelDiamond::ParseData(const DataRow& c) {
    Level = MMOCell::Int(c, 0);
    Diamond = MMOCell::Int(c, 1);
}

void MMODataSkin::ParseData(const DataRow& c) {
    SkinID = MMOCell::Int(c, 0);
    SkinName = MMOCell::Text(c, 1);
    TotalCount = MMOCell::Int(c, 2);
    ReduceCount = MMOCell::Int(c, 3);
    MaxCount = MMOCell::Int(c, 4);
    Ratio = MMOCell::Float(c, 5);
    SortIndex = MMOCell::Int(c, 6);
}

void MMODataTask::ParseData(const DataRow& c) {
    TaskID = MMOCell::Int(c, 0);
    GroupID = MMOCell::Int(c, 1);
    TaskType = MMOCell::TaskType(c, 2);
    TaskName = MMOCell::Text(c, 3);
    TaskDesc = MMOCell::Text(c, 4);
    RewardNum = MMOCell::Int(c, 5);
    TargetNum = MMOCell::Int(c, 6);
    InitialMin = MMOCell::Int(c, 7);
    InitialMax = MMOCell::Int(c, 8);
    NextTaskID = MMOCell::Int(c, 9);
    ActionValue = MMOCell::Text(c, 10);
}

// ---- tables ----

const MMODataLevelDiamond* MMOTableLevelDiamond::GetData(int pID) const {
    return FirstWhere([pID](const MMODataLevelDiamond& r) { return r.Level == pID; });
}

std::vector<std::string> MMOTableLevelDiamond::Check() const {
    if (mDataList.empty()) return {"no level rows"};
    return {};
}

const MMODataSkin* MMOTableSkin::GetData(int pID) const {
    return FirstWhere([pID](const MMODataSkin& r) { return r.SkinID == pID; });
}

std::vector<std::string> MMOTableSkin::Check() const {
    std::vector<std::string> missing;
    if (mDataList.empty()) missing.push_back("no skin rows");
    for (const MMODataSkin& s : mDataList)
        if (s.MaxCount <= 0 || !(s.Ratio > 0))
            missing.push_back("skin " + std::to_string(s.SkinID) + " can never be awarded");
    return missing;
}

const MMODataTask* MMOTableTask::GetData(int pID) const {
    return FirstWhere([pID](const MMODataTask& r) { return r.TaskID == pID; });
}

std::vector<std::string> MMOTableTask::Check() const {
    std::vector<std::string> missing;
    auto need = [&](int id, MMOTaskType type) {
        const MMODataTask* row = GetData(id);
        if (!row)
            missing.push_back("task " + std::to_string(id));
        else if (row->TaskType != type)
            missing.push_back("task " + std::to_string(id) + " of kind " + MMOTaskTypeName(type));
    };
    need(kDailyTaskID, MMOTaskType::DailyReward);
    need(kInviteTaskID, MMOTaskType::InviteUsers);
    for (int start : kChainStarts) {
        std::set<int> seen;
        for (const MMODataTask* row = GetData(start); row; row = GetData(row->NextTaskID)) {
            if (!seen.insert(row->TaskID).second) {
                missing.push_back("chain of task " + std::to_string(start) + " never ends");
                break;
            }
            if (row->NextTaskID != 0 && !GetData(row->NextTaskID))
                missing.push_back("task " + std::to_string(row->NextTaskID) + " (next of " +
                                  std::to_string(row->TaskID) + ")");
        }
        if (!GetData(start)) missing.push_back("task " + std::to_string(start));
    }
    return missing;
}

}  // namespace reward
