// MMOUserData: what the module remembers between runs, stored whole under
// "MMOUserData" in the save store's default file beside the host's record.
// Every mutator changes the record and saves before it returns (raising
// DataVersion by one); nothing else writes. Readers never save, except that
// the lookups named "entered with 0" add the key in memory.
//
// Task records (MMOTaskRecord) keep their progress in a value map under
// RecordKey: daily kinds get a new key every local day (year and day in the
// key), the others one key per record and task. Finish marks are
// "<task id>#<kind name>#<year>#<day of year>"; marks are never removed.
// CheckTask creates the missing starting records and today's values, and
// prunes values no live record reads (moved-on tasks, past days); the module
// runs it again through CheckDay at every entry, end of level, rewarded advert
// and regained focus, so a process that runs past midnight opens the new day.
// Main thread only.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "reward/mmo_clock.h"
#include "reward/mmo_storage.h"
#include "reward/mmo_task_type.h"

namespace reward {

inline constexpr const char* kMMODefaultUsername = "";
inline constexpr const char* kMMORecordIDPrefix = "R";
inline constexpr char kMMOFinishMarkSeparator = '#';

class MMOTaskRecord {
public:
    std::string RecordID;  // kMMORecordIDPrefix + the record count at generation
    int TaskID = 0;        // the task row the record follows now
    MMOTaskType TaskType = MMOTaskType::Unknown;
    int RewardNum = 0;     // from the row it was generated for; kept when it moves on
    int TargetNum = 0;     // from the current row

    // "<RecordID>_<TaskID>" or, for the daily kinds, "<RecordID>_<TaskID>_<year>_<day>" of today.
    std::string RecordKey() const;
    std::string RecordKeyOn(const MMODate& date) const;
    // value >= target (ServerRank: value <= target, a place at or above the target).
    bool IsFinished() const;

    bool operator==(const MMOTaskRecord&) const = default;
};

bool IsDailyKind(MMOTaskType pType);

class MMOUserData : public MMOStorageBase<MMOUserData> {
public:
    static constexpr const char* kKey = "MMOUserData";

    bool HasFirstLoaded() const { return mHasFirstLoaded; }
    bool IsMovieFinished() const { return mIsMovieFinished; }
    bool HasFirstSubmitted() const { return mHasFirstSubmitted; }
    bool IsGuideFinished() const { return mIsGuideFinished; }
    bool HasRegistered() const { return !mUsername.empty(); }
    // The live list itself (empty when the stored record had none; CheckTask fills it).
    const std::vector<MMOTaskRecord>& TaskRecordList() const;
    std::vector<MMOTaskRecord>& TaskRecords();

    const std::string& Username() const { return mUsername; }
    void SetUsername(const std::string& v);  // saves
    int Sex() const { return mSex; }         // 1 male, 0 female
    void SetSex(int v);                      // saves
    bool HasBeenInvited() const { return mHasBeenInvited; }
    void SetHasBeenInvited(bool v);  // saves
    int LastBubbleLevel() const { return mLastBubbleLevel; }
    void SetLastBubbleLevel(int v);  // saves

    // Starting records that are missing (-1, -2, 202, 101, 201), today's value
    // of every record, then the pruning above. Saves when anything changed.
    void CheckTask();
    // CheckTask when the local date differs from the one of the last CheckTask.
    void CheckDay();
    // A new record for the task row; false, nothing saved, without a row.
    bool GenerateTaskRecord(int pTaskID);
    void AddTaskValue(const MMOTaskRecord& pRecord);  // saves only when it adds
    int GetTaskValue(const std::string& key) const;   // 0 when absent
    void SetTaskValue(const std::string& key, int value);  // only an existing key; saves
    void RefreshTask();  // GetDiamond values = balance, PassLevel values = level
    // Moves the record to the next task; false, nothing changed, for a record
    // not in the list or a task without a row. Saves.
    bool ModifyTaskRecord(MMOTaskRecord* pRecord, int pNewTaskID);
    void RemoveTaskRecord(const MMOTaskRecord* pRecord);  // a listed record only; saves
    void FinishTaskRecord(const MMOTaskRecord& pRecord);  // today's mark unless listed; saves when it adds
    bool HasFinishedTaskOfTypeToday(MMOTaskType pType) const;
    bool HasFinishedTaskOfType(MMOTaskType pType) const;
    bool HasFinishedTaskOfID(int pTaskID) const;
    bool HasTaskRecordOfType(MMOTaskType pType) const;
    bool HasTaskRecordOfID(int pTaskID) const;
    // The first live record of a kind / of a task id, or null.
    MMOTaskRecord* FindTaskRecordOfType(MMOTaskType pType);
    MMOTaskRecord* FindTaskRecordOfID(int pTaskID);

    void FinishLoading();
    void FinishMovie();
    void FinishGuide();
    void FinishFirstSubmit();

    void AddSkinPieceCount(int pSkinID, int pAddCount);  // saves
    int GetSkinPieceCount(int pSkinID);                  // absent: entered with 0, not saved
    void AddSkinAdCount(int pSkinID);                    // saves
    int GetSkinAdCount(int pSkinID) const;
    bool IsSkinAdAvailable(int pSkinID);  // < 10 adverts and pieces below the row's MaxCount
    void RedeemSkin(int pSkinID);         // saves only when it adds
    bool IsSkinRedeemed(int pSkinID) const;

    const std::vector<std::string>& TaskFinishList() const { return mTaskFinishList; }
    const std::map<std::string, int>& TaskValues() const { return mTaskValueDic; }

    // The finish mark of a record on a date.
    static std::string FinishMark(const MMOTaskRecord& pRecord, const MMODate& date);

    nlohmann::ordered_json ToJson() const;  // members in field order
    // Missing members keep their initial values; a member of the wrong kind
    // rejects the record (false with `why`).
    bool FromJson(const nlohmann::json& j, std::string* why);

    static constexpr int kSkinAdLimit = 10;

private:
    friend class MMOStorageBase<MMOUserData>;
    struct Mark {
        std::string id, type;
        std::optional<MMODate> date;  // none: a mark of an older build without the year
    };
    static std::optional<Mark> SplitMark(const std::string& mark);
    int InitialValue(const MMOTaskRecord& r) const;
    bool PruneValues();

    bool mHasFirstLoaded = false;
    bool mIsMovieFinished = false;
    bool mHasFirstSubmitted = false;
    bool mIsGuideFinished = false;
    bool mHasBeenInvited = false;
    std::string mUsername = kMMODefaultUsername;
    int mSex = 1;
    int mLastBubbleLevel = 0;
    int mRecordCount = 0;
    std::optional<std::vector<MMOTaskRecord>> mTaskRecordList;  // none: a stored record without the list
    std::map<std::string, int> mTaskValueDic;
    std::vector<std::string> mTaskFinishList;
    std::map<int, int> mSkinPieceCountDic;
    std::map<int, int> mSkinAdCountDic;
    std::vector<int> mSkinRedeemList;

    std::optional<MMODate> mLastCheckDay;  // not saved
};

}  // namespace reward
