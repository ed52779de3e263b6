/*
 * Keeps the player's task progress, finish marks, skin counters and first-run flags in memory, and
 * converts them to and from JSON. Records hold what a task asks for, while their progress sits
 * apart in a map reached through a key built from the record, its task and, for daily kinds, the
 * date. CheckTask ties these together: it generates missing records, consults finish marks so that
 * completed work is not handed out again, adds absent values and then prunes stale ones. Loading
 * goes through the typed readers below, which refuse a member rather than convert it loosely.
 */
#include "reward/mmo_user_data.h"

#include <algorithm>
#include <cstdio>
#include <random>
#include <set>
#include <type_traits>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "reward/mmo_agent.h"
#include "reward/mmo_const_config.h"
#include "reward/mmo_inner_sdk_manager.h"
#include "reward/mmo_tables.h"

namespace reward {

namespace {

constexpr int kServerRankStart = 9999;  // "no place yet"

// [lo, hi); lo when the range is empty.
int RandomIn(int lo, int hi) {
    // The fallback distribution includes both its ends, hence hi - 1: RandomIn(5, 8) yields 5, 6
    // or 7. Its fixed seed gives each thread the same sequence on every run.
    if (hi <= lo) return lo;
    if (engine::World* w = engine::World::CurrentOrNull()) return w->random().Range(lo, hi);
    static thread_local std::mt19937 gen(12345);
    return std::uniform_int_distribution<int>(lo, hi - 1)(gen);
}

bool IsInt32(const nlohmann::json& v) {
    if (!v.is_number_integer()) return false;
    // Unsigned values are compared before any conversion to int64_t, because a huge one would turn
    // negative there and pass the range test. For example 3000000000 stops here, being above
    // 2147483647.
    if (v.is_number_unsigned()) return v.get<uint64_t>() <= static_cast<uint64_t>(INT32_MAX);
    const int64_t n = v.get<int64_t>();
    return n >= INT32_MIN && n <= INT32_MAX;
}

// A whole number member (or list of them) must fit an int as it stands:
// get<int>() would truncate a fraction and convert 1e60 or 3e9 with
// undefined behaviour.
template <class V>
bool ReadMember(const nlohmann::json& j, const char* name, V& out, std::string* why) {
    auto it = j.find(name);
    // Absent and null both count as success and leave out as it was, so the caller's initial value
    // survives.
    if (it == j.end() || it->is_null()) return true;
    bool fits = true;
    if constexpr (std::is_same_v<V, int>) fits = IsInt32(*it);
    // A value that is not an array passes this test on purpose: get() then throws and the message
    // names the wrong kind instead of a bad integer.
    if constexpr (std::is_same_v<V, std::vector<int>>)
        fits = !it->is_array() || std::all_of(it->begin(), it->end(), IsInt32);
    if (!fits) {
        if (why) *why = std::string("member '") + name + "' is not a 32-bit integer";
        return false;
    }
    try {
        // The value is built aside first, so a conversion that throws leaves out unchanged.
        V v = it->get<V>();
        out = std::move(v);
        return true;
    } catch (const nlohmann::json::exception&) {
        if (why) *why = std::string("member '") + name + "' has the wrong kind";
        return false;
    }
}

bool ReadIntMap(const nlohmann::json& j, const char* name, std::map<int, int>& out, std::string* why) {
    auto it = j.find(name);
    if (it == j.end() || it->is_null()) return true;
    if (!it->is_object()) {
        if (why) *why = std::string("member '") + name + "' is not an object";
        return false;
    }
    std::map<int, int> m;
    for (auto& [k, v] : it->items()) {
        const int key = MMOInnerSDKManager::ParseConfigInt(k);
        // Printing the parsed key back must give the same text. This refuses "007" or "+7", which
        // could otherwise land on the same entry as "7", and also text that is no number.
        if (!IsInt32(v) || std::to_string(key) != k) {
            if (why) *why = std::string("member '") + name + "' holds a bad entry";
            return false;
        }
        m[key] = v.get<int>();
    }
    // The target is replaced only once every entry has passed; one bad entry leaves the old map
    // whole.
    out = std::move(m);
    return true;
}

nlohmann::ordered_json IntMapJson(const std::map<int, int>& m) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    // JSON object keys must be strings. The entries follow the map's numeric order, so 2 is
    // written before 10.
    for (auto& [k, v] : m) j[std::to_string(k)] = v;
    return j;
}

}  // namespace

// ---- records ----

bool IsDailyKind(MMOTaskType t) {
    return t == MMOTaskType::DailyReward || t == MMOTaskType::DailyLevel || t == MMOTaskType::DailyAds;
}

std::string MMOTaskRecord::RecordKeyOn(const MMODate& d) const {
    std::string key = RecordID + "_" + std::to_string(TaskID);
    // The date suffix is what restarts daily progress: a new day gives a new key, which has no
    // value yet. Record R3 on a task 202 that is not daily keeps the key R3_202 whatever the day.
    if (IsDailyKind(TaskType)) key += "_" + std::to_string(d.year) + "_" + std::to_string(d.dayOfYear);
    return key;
}

std::string MMOTaskRecord::RecordKey() const { return RecordKeyOn(MMOClock::Today()); }

bool MMOTaskRecord::IsFinished() const {
    const int value = MMOUserData::Instance().GetTaskValue(RecordKey());
    // A rank improves as it falls, so the test is turned round for ServerRank. With target 10,
    // place 5 is finished and the starting 9999 is not; for other kinds a value of 5 against 10 is
    // unfinished.
    return TaskType == MMOTaskType::ServerRank ? value <= TargetNum : value >= TargetNum;
}

void to_json(nlohmann::ordered_json& j, const MMOTaskRecord& r) {
    // The member names must match those FromJson reads, and the kind is written as its number, so
    // renumbering the enum would change the meaning of stored records.
    j = {{"RecordID", r.RecordID},
         {"TaskID", r.TaskID},
         {"TaskType", static_cast<int>(r.TaskType)},
         {"RewardNum", r.RewardNum},
         {"TargetNum", r.TargetNum}};
}

// ---- properties ----

const std::vector<MMOTaskRecord>& MMOUserData::TaskRecordList() const {
    // A shared empty list lets this const reader return a reference without creating the list.
    static const std::vector<MMOTaskRecord> none;
    return mTaskRecordList ? *mTaskRecordList : none;
}

std::vector<MMOTaskRecord>& MMOUserData::TaskRecords() {
    // Asking for the mutable list turns "no list" into an empty one. CheckTask tells the two
    // apart, so a call here decides which of its branches runs next.
    if (!mTaskRecordList) mTaskRecordList.emplace();
    return *mTaskRecordList;
}

void MMOUserData::SetUsername(const std::string& v) {
    mUsername = v;
    Save();
}
void MMOUserData::SetSex(int v) {
    mSex = v;
    Save();
}
void MMOUserData::SetHasBeenInvited(bool v) {
    mHasBeenInvited = v;
    Save();
}
void MMOUserData::SetLastBubbleLevel(int v) {
    mLastBubbleLevel = v;
    Save();
}

// ---- tasks ----

void MMOUserData::CheckTask() {
    // Noted before the work, so that CheckDay stays quiet for the rest of this local day.
    mLastCheckDay = MMOClock::Today();
    // With no list at all the full starting set is generated without looking at finish marks; an
    // existing list, even an empty one, takes the other branch, which does look.
    if (!mTaskRecordList) {
        mTaskRecordList.emplace();
        for (int id : {MMOTableTask::kDailyTaskID, MMOTableTask::kInviteTaskID}) GenerateTaskRecord(id);
        for (int id : MMOTableTask::kChainStarts) GenerateTaskRecord(id);
    } else {
        // The daily task asks only about today's marks and so returns on a later day, while the
        // invite task below asks about marks of any day and is not generated again once finished.
        if (!HasFinishedTaskOfTypeToday(MMOTaskType::DailyReward) && !HasTaskRecordOfType(MMOTaskType::DailyReward))
            GenerateTaskRecord(MMOTableTask::kDailyTaskID);
        if (!HasFinishedTaskOfType(MMOTaskType::InviteUsers) && !HasTaskRecordOfType(MMOTaskType::InviteUsers))
            GenerateTaskRecord(MMOTableTask::kInviteTaskID);
        // A chain's record moves on to other task ids, so a missing first id alone does not mean
        // the chain is new. The finish mark of that first id is what prevents a second start.
        for (int id : MMOTableTask::kChainStarts)
            if (!HasFinishedTaskOfID(id) && !HasTaskRecordOfID(id)) GenerateTaskRecord(id);
    }
    for (const MMOTaskRecord& r : std::vector<MMOTaskRecord>(TaskRecordList())) AddTaskValue(r);
    // Pruning comes after today's values are in place. AddTaskValue saves its own additions, so
    // only a removal needs a save here.
    if (PruneValues()) Save();
}

void MMOUserData::CheckDay() {
    // The day of the last check is not stored, so the first call in a process runs the check
    // unless CheckTask already ran.
    if (mLastCheckDay && *mLastCheckDay == MMOClock::Today()) return;
    CheckTask();
}

bool MMOUserData::PruneValues() {
    const MMODate today = MMOClock::Today();
    std::set<std::string> live;
    // The keys are built for one date read once, so all records agree on the day. Yesterday's key
    // of a daily record is not among them and its value goes, while undated keys stay for as long
    // as their record is on that task.
    for (const MMOTaskRecord& r : TaskRecordList()) live.insert(r.RecordKeyOn(today));
    bool pruned = false;
    for (auto it = mTaskValueDic.begin(); it != mTaskValueDic.end();) {
        if (live.count(it->first)) {
            ++it;
        } else {
            // erase returns the next entry; stepping the erased iterator instead would be
            // undefined.
            it = mTaskValueDic.erase(it);
            pruned = true;
        }
    }
    return pruned;
}

int MMOUserData::InitialValue(const MMOTaskRecord& r) const {
    switch (r.TaskType) {
        // Diamond and level tasks measure the player's current totals, so they start from those
        // and not from 0.
        case MMOTaskType::GetDiamond:
            return MMOAgentManager::Instance().Diamond();
        case MMOTaskType::PassLevel:
            return MMOAgentManager::Instance().Level();
        case MMOTaskType::RiseRank: {
            const MMODataTask* row = MMOTableTask::Instance().GetData(r.TaskID);
            // InitialMax itself is not drawn. With InitialMin equal to InitialMax the start is
            // that number.
            return row ? RandomIn(row->InitialMin, row->InitialMax) : 0;
        }
        case MMOTaskType::ServerRank:
            return kServerRankStart;
        default:
            return 0;
    }
}

bool MMOUserData::GenerateTaskRecord(int pTaskID) {
    const MMODataTask* row = MMOTableTask::Instance().GetData(pTaskID);
    if (!row) {
        engine::LogError("MMO: no task row ", pTaskID, "; no record generated");
        return false;
    }
    // Counted only once the row is known, so a failed call uses up no number. The count is stored
    // and removal does not lower it, which keeps a removed record's id from being given out again.
    ++mRecordCount;
    MMOTaskRecord r;
    r.RecordID = kMMORecordIDPrefix + std::to_string(mRecordCount);
    r.TaskID = pTaskID;
    r.RewardNum = row->RewardNum;
    r.TaskType = row->TaskType;
    r.TargetNum = row->TargetNum;
    if (pTaskID == MMOTableTask::kInviteTaskID) {
        const MMOConstConfig* config = MMOConstConfig::Instance();
        const int remote = config ? MMOInnerSDKManager::Instance().GetConfigInt(config->InviteCountParam) : 0;
        // The configured invite count replaces the table's target only when positive; a missing
        // config or a result of 0 keeps the table's number.
        if (remote > 0) r.TargetNum = remote;
    }
    AddTaskValue(r);
    // Growing the list may move its elements, so pointers obtained earlier from the Find methods
    // must not be used after a record is generated.
    TaskRecords().push_back(r);
    Save();
    return true;
}

void MMOUserData::AddTaskValue(const MMOTaskRecord& pRecord) {
    const std::string key = pRecord.RecordKey();
    // A value already there is left alone. That lets CheckTask run repeatedly without resetting
    // progress.
    if (mTaskValueDic.count(key)) return;
    mTaskValueDic[key] = InitialValue(pRecord);
    Save();
}

int MMOUserData::GetTaskValue(const std::string& key) const {
    auto it = mTaskValueDic.find(key);
    return it == mTaskValueDic.end() ? 0 : it->second;
}

void MMOUserData::SetTaskValue(const std::string& key, int value) {
    auto it = mTaskValueDic.find(key);
    // Unknown keys are ignored rather than added, so a late update cannot bring back a value that
    // was pruned.
    if (it == mTaskValueDic.end()) return;
    it->second = value;
    Save();
}

void MMOUserData::RefreshTask() {
    // Both totals are read once up front. SetTaskValue saves for each matching record, even when
    // the number is the same.
    const int balance = MMOAgentManager::Instance().Diamond();
    const int level = MMOAgentManager::Instance().Level();
    for (const MMOTaskRecord& r : TaskRecordList())
        if (r.TaskType == MMOTaskType::GetDiamond) SetTaskValue(r.RecordKey(), balance);
    for (const MMOTaskRecord& r : TaskRecordList())
        if (r.TaskType == MMOTaskType::PassLevel) SetTaskValue(r.RecordKey(), level);
}

bool MMOUserData::ModifyTaskRecord(MMOTaskRecord* pRecord, int pNewTaskID) {
    if (!pRecord) return false;
    auto& list = TaskRecords();
    auto it = std::find_if(list.begin(), list.end(), [&](const MMOTaskRecord& r) { return &r == pRecord; });
    // The address is tried first, as equal records could exist; a caller holding a copy is then
    // matched by its fields. The pointer must still be readable for that second search.
    if (it == list.end()) it = std::find(list.begin(), list.end(), *pRecord);
    if (it == list.end()) return false;
    // The row is looked up before any field is touched, so a failure leaves the record on its old
    // task.
    const MMODataTask* row = MMOTableTask::Instance().GetData(pNewTaskID);
    if (!row) {
        engine::LogError("MMO: no task row ", pNewTaskID, "; record ", it->RecordID, " stays on task ", it->TaskID);
        return false;
    }
    it->TaskID = pNewTaskID;
    it->TaskType = row->TaskType;
    it->TargetNum = row->TargetNum;
    // Must follow the field changes, since key and starting value derive from them. Moving R2 from
    // task 101 to 102 adds R2_102; the value under R2_101 stays until the next pruning.
    AddTaskValue(*it);
    Save();
    return true;
}

void MMOUserData::RemoveTaskRecord(const MMOTaskRecord* pRecord) {
    if (!pRecord || !mTaskRecordList) return;
    auto& list = *mTaskRecordList;
    auto it = std::find_if(list.begin(), list.end(), [&](const MMOTaskRecord& r) { return &r == pRecord; });
    if (it == list.end()) it = std::find(list.begin(), list.end(), *pRecord);
    if (it == list.end()) return;
    // When pRecord points into the list, it no longer refers to the removed record after this. The
    // record's value stays in the map until PruneValues runs.
    list.erase(it);
    Save();
}

std::string MMOUserData::FinishMark(const MMOTaskRecord& r, const MMODate& d) {
    const std::string sep(1, kMMOFinishMarkSeparator);
    return std::to_string(r.TaskID) + sep + MMOTaskTypeName(r.TaskType) + sep + std::to_string(d.year) + sep +
           std::to_string(d.dayOfYear);
}

void MMOUserData::FinishTaskRecord(const MMOTaskRecord& pRecord) {
    // The mark carries the task id and not the record id, so finishing the same task twice on one
    // day leaves a single mark.
    const std::string mark = FinishMark(pRecord, MMOClock::Today());
    if (std::find(mTaskFinishList.begin(), mTaskFinishList.end(), mark) != mTaskFinishList.end()) return;
    mTaskFinishList.push_back(mark);
    Save();
}

// Cuts a mark at each separator, empty fields included. The kind names must therefore not contain
// the separator, or the field count changes and the mark is no longer recognised.
std::optional<MMOUserData::Mark> MMOUserData::SplitMark(const std::string& mark) {
    std::vector<std::string> f;
    size_t from = 0;
    for (;;) {
        size_t at = mark.find(kMMOFinishMarkSeparator, from);
        f.push_back(mark.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) break;
        from = at + 1;
    }
    // Three fields mean there is no year, so the day alone cannot be placed and the date stays
    // empty. Such a mark still counts by kind and by id, but not as finished today.
    if (f.size() == 3) return Mark{f[0], f[1], std::nullopt};
    if (f.size() != 4) return std::nullopt;
    return Mark{f[0], f[1], MMODate{MMOInnerSDKManager::ParseConfigInt(f[2]), MMOInnerSDKManager::ParseConfigInt(f[3])}};
}

bool MMOUserData::HasFinishedTaskOfTypeToday(MMOTaskType pType) const {
    const MMODate today = MMOClock::Today();
    const std::string name = MMOTaskTypeName(pType);
    // A mark that does not split, or has no date, is passed over.
    for (const std::string& m : mTaskFinishList)
        if (auto f = SplitMark(m); f && f->type == name && f->date && *f->date == today) return true;
    return false;
}

bool MMOUserData::HasFinishedTaskOfType(MMOTaskType pType) const {
    const std::string name = MMOTaskTypeName(pType);
    for (const std::string& m : mTaskFinishList)
        if (auto f = SplitMark(m); f && f->type == name) return true;
    return false;
}

bool MMOUserData::HasFinishedTaskOfID(int pTaskID) const {
    // Compared as text, in the same decimal form FinishMark writes.
    const std::string id = std::to_string(pTaskID);
    for (const std::string& m : mTaskFinishList)
        if (auto f = SplitMark(m); f && f->id == id) return true;
    return false;
}

bool MMOUserData::HasTaskRecordOfType(MMOTaskType pType) const {
    for (const MMOTaskRecord& r : TaskRecordList())
        if (r.TaskType == pType) return true;
    return false;
}

bool MMOUserData::HasTaskRecordOfID(int pTaskID) const {
    for (const MMOTaskRecord& r : TaskRecordList())
        if (r.TaskID == pTaskID) return true;
    return false;
}

// The pointer leads into the live list: changes made through it are stored only at the next save,
// and it is void once records are added or removed.
MMOTaskRecord* MMOUserData::FindTaskRecordOfType(MMOTaskType pType) {
    for (MMOTaskRecord& r : TaskRecords())
        if (r.TaskType == pType) return &r;
    return nullptr;
}

MMOTaskRecord* MMOUserData::FindTaskRecordOfID(int pTaskID) {
    for (MMOTaskRecord& r : TaskRecords())
        if (r.TaskID == pTaskID) return &r;
    return nullptr;
}

// ---- first-run flags ----

void MMOUserData::FinishLoading() {
    mHasFirstLoaded = true;
    Save();
}
void MMOUserData::FinishMovie() {
    mIsMovieFinished = true;
    Save();
}
void MMOUserData::FinishGuide() {
    mIsGuideFinished = true;
    Save();
}
void MMOUserData::FinishFirstSubmit() {
    mHasFirstSubmitted = true;
    Save();
}

// ---- skins ----

void MMOUserData::AddSkinPieceCount(int pSkinID, int pAddCount) {
    mSkinPieceCountDic[pSkinID] += pAddCount;
    Save();
}

int MMOUserData::GetSkinPieceCount(int pSkinID) { return mSkinPieceCountDic[pSkinID]; }

void MMOUserData::AddSkinAdCount(int pSkinID) {
    mSkinAdCountDic[pSkinID] += 1;
    Save();
}

int MMOUserData::GetSkinAdCount(int pSkinID) const {
    auto it = mSkinAdCountDic.find(pSkinID);
    return it == mSkinAdCountDic.end() ? 0 : it->second;
}

bool MMOUserData::IsSkinAdAvailable(int pSkinID) {
    // With nine adverts counted the skin is still available, with ten it is not. A skin without a
    // table row is never available.
    if (mSkinAdCountDic[pSkinID] >= kSkinAdLimit) return false;
    const MMODataSkin* row = MMOTableSkin::Instance().GetData(pSkinID);
    return row && GetSkinPieceCount(pSkinID) < row->MaxCount;
}

void MMOUserData::RedeemSkin(int pSkinID) {
    // Redeeming twice keeps one entry and skips the second save.
    if (IsSkinRedeemed(pSkinID)) return;
    mSkinRedeemList.push_back(pSkinID);
    Save();
}

bool MMOUserData::IsSkinRedeemed(int pSkinID) const {
    return std::find(mSkinRedeemList.begin(), mSkinRedeemList.end(), pSkinID) != mSkinRedeemList.end();
}

// ---- stored form ----

nlohmann::ordered_json MMOUserData::ToJson() const {
    nlohmann::ordered_json records = nlohmann::ordered_json::array();
    // A missing list is written as an empty array, so after a reload it is an empty list and no
    // longer "none".
    for (const MMOTaskRecord& r : TaskRecordList()) {
        nlohmann::ordered_json jr;
        to_json(jr, r);
        records.push_back(std::move(jr));
    }
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    for (auto& [k, v] : mTaskValueDic) values[k] = v;
    return {{"mDataVersion", mDataVersion},
            {"mHasFirstLoaded", mHasFirstLoaded},
            {"mIsMovieFinished", mIsMovieFinished},
            {"mHasFirstSubmitted", mHasFirstSubmitted},
            {"mIsGuideFinished", mIsGuideFinished},
            {"mHasBeenInvited", mHasBeenInvited},
            {"mUsername", mUsername},
            {"mSex", mSex},
            {"mLastBubbleLevel", mLastBubbleLevel},
            {"mRecordCount", mRecordCount},
            {"mTaskRecordList", std::move(records)},
            {"mTaskValueDic", std::move(values)},
            {"mTaskFinishList", mTaskFinishList},
            {"mSkinPieceCountDic", IntMapJson(mSkinPieceCountDic)},
            {"mSkinAdCountDic", IntMapJson(mSkinAdCountDic)},
            {"mSkinRedeemList", mSkinRedeemList}};
}

bool MMOUserData::FromJson(const nlohmann::json& j, std::string* why) {
    if (!j.is_object()) {
        if (why) *why = "not a JSON object";
        return false;
    }
    for (const char* intMember : {"mSex", "mLastBubbleLevel", "mRecordCount"})
        if (auto it = j.find(intMember); it != j.end() && !it->is_null() && !IsInt32(*it)) {
            if (why) *why = std::string("member '") + intMember + "' is not a 32-bit integer";
            return false;
        }
    // Tested apart from the members above: a fraction is refused, but no 32-bit limit is applied
    // here.
    if (auto it = j.find("mDataVersion"); it != j.end() && !it->is_null() && !it->is_number_integer()) {
        if (why) *why = "member 'mDataVersion' is not an integer";
        return false;
    }
    // The chain stops at the first member that fails, so why describes that one.
    bool ok = ReadMember(j, "mDataVersion", mDataVersion, why) &&
              ReadMember(j, "mHasFirstLoaded", mHasFirstLoaded, why) &&
              ReadMember(j, "mIsMovieFinished", mIsMovieFinished, why) &&
              ReadMember(j, "mHasFirstSubmitted", mHasFirstSubmitted, why) &&
              ReadMember(j, "mIsGuideFinished", mIsGuideFinished, why) &&
              ReadMember(j, "mHasBeenInvited", mHasBeenInvited, why) && ReadMember(j, "mUsername", mUsername, why) &&
              ReadMember(j, "mSex", mSex, why) && ReadMember(j, "mLastBubbleLevel", mLastBubbleLevel, why) &&
              ReadMember(j, "mRecordCount", mRecordCount, why) &&
              ReadMember(j, "mTaskFinishList", mTaskFinishList, why) &&
              ReadIntMap(j, "mSkinPieceCountDic", mSkinPieceCountDic, why) &&
              ReadIntMap(j, "mSkinAdCountDic", mSkinAdCountDic, why) &&
              ReadMember(j, "mSkinRedeemList", mSkinRedeemList, why);
    if (!ok) return false;
    if (auto it = j.find("mTaskValueDic"); it != j.end() && !it->is_null()) {
        if (!it->is_object()) {
            if (why) *why = "member 'mTaskValueDic' is not an object";
            return false;
        }
        // A stored map replaces the current one instead of merging into it; an absent or null
        // member leaves the current one alone.
        mTaskValueDic.clear();
        for (auto& [k, v] : it->items()) {
            if (!IsInt32(v)) {
                if (why) *why = "member 'mTaskValueDic' holds a value that is not a 32-bit integer";
                return false;
            }
            mTaskValueDic[k] = v.get<int>();
        }
    }
    auto list = j.find("mTaskRecordList");
    if (list == j.end() || list->is_null()) {
        // Without a stored list the optional is emptied, which makes the next CheckTask generate
        // the full starting set.
        mTaskRecordList.reset();
        return true;
    }
    if (!list->is_array()) {
        if (why) *why = "member 'mTaskRecordList' is not a list";
        return false;
    }
    // Collected aside and moved in at the end, so one bad entry does not leave a half-filled list.
    std::vector<MMOTaskRecord> records;
    for (const auto& jr : *list) {
        MMOTaskRecord r;
        int type = 0;
        if (!jr.is_object() || !ReadMember(jr, "RecordID", r.RecordID, why) ||
            !ReadMember(jr, "TaskID", r.TaskID, why) || !ReadMember(jr, "TaskType", type, why) ||
            !ReadMember(jr, "RewardNum", r.RewardNum, why) || !ReadMember(jr, "TargetNum", r.TargetNum, why)) {
            // ReadMember gives its own reason, so an empty text here means the entry was not an
            // object. This relies on why being empty on entry.
            if (why && why->empty()) *why = "a task record is not an object";
            return false;
        }
        // Any 32-bit number is accepted as a kind. One that matches no enumerator is not daily and
        // starts from 0.
        r.TaskType = static_cast<MMOTaskType>(type);
        records.push_back(std::move(r));
    }
    mTaskRecordList = std::move(records);
    return true;
}

// ---- storage helpers ----

void MMOKeepBadRecord(const std::string& key, const nlohmann::json& record, const std::string& why) {
    // The time in milliseconds sets the names of copies kept at different moments apart, so an
    // earlier one is not normally overwritten.
    const std::string path = engine::SaveStore::PathOf(key) + "." + key + ".bad-" +
                             std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                std::chrono::system_clock::now().time_since_epoch())
                                                .count());
    std::string error;
    if (engine::WriteFileAtomic(path, record.dump(1), &error))
        engine::LogWarning("MMO: stored ", key, " unreadable (", why, "); kept as '", path, "', starting afresh");
    else
        engine::LogError("MMO: stored ", key, " unreadable (", why, ") and not kept: ", error);
}

}  // namespace reward
