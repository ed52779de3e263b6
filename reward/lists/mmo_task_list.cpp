/*
 * Turns the saved task records into a page of task cells and runs the chain from one task to the
 * next, beside a scrolling ticker of invited players. A load copies the records with a positive
 * type into mRecords; cells are filled from those copies, while a rank answer and a redeem look up
 * the live record by RecordID. Redeem checks first, then pays, finishes the record, moves it on or
 * removes it, and reloads. Init runs separately: it shows the invitation parts and starts the
 * ticker from the cached answer, then again when the server replies.
 */
#include "reward/lists/mmo_task_list.h"

#include <algorithm>
#include <cstdio>

#include "engine/tween/shortcuts.h"
#include "reward/lists/mmo_cell_parts.h"
#include "reward/mmo_agent.h"
#include "reward/mmo_api_request.h"
#include "reward/mmo_api_types.h"
#include "reward/mmo_const_config.h"
#include "engine/tween/manager.h"
#include "engine/tween/sequence.h"
#include "reward/mmo_inner_sdk_manager.h"
#include "reward/mmo_utils.h"

namespace reward {

namespace {
using cellparts::Fill;
using cellparts::OfTargetText;
using cellparts::Ratio;
using cellparts::Show;
using cellparts::Write;
// For members whose own Show hides the free one.
void ShowObject(const engine::Ref<engine::GameObject>& g, bool on) { cellparts::Show(g, on); }

std::string PercentText(float pct) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f%%", pct);
    return buf;
}
std::string RankText(int rank) { return "Rank " + std::to_string(std::max(rank, 0)); }

// Finds the stored record behind a copy. The pointer leads into the user data itself, so it is
// looked up when needed and not kept in a cell or list; null means the record has gone.
MMOTaskRecord* LiveRecord(const std::string& pRecordID) {
    for (MMOTaskRecord& r : MMOUserData::Instance().TaskRecords())
        if (r.RecordID == pRecordID) return &r;
    return nullptr;
}
}  // namespace

// Scans the source text only, so a value that contains the token is not expanded again. For
// "Invite {0} friends", token {0} and value 3, the match at 7 copies "Invite " and 3, and the
// search goes on at 10, leaving the tail for the last append.
std::string MMOFillToken(const std::string& pText, const std::string& pValue, const std::string& pToken) {
    // An empty token would match without moving from forward, and the loop would not end.
    if (pToken.empty()) return pText;
    std::string out;
    size_t from = 0;
    for (size_t at; (at = pText.find(pToken, from)) != std::string::npos; from = at + pToken.size())
        out.append(pText, from, at - from).append(pValue);
    return out.append(pText, from, std::string::npos);
}

std::string MMOProgressText(int pValue, int pTarget) { return std::to_string(pValue) + "/" + std::to_string(pTarget); }

// Puts the separator before the last two digits. 5 is padded to 005 and gives 0, the separator and
// 05; 5000 gives 50, the separator and 00; a negative number counts as 0.
std::string MMORewardText(int pRewardNum) {
    std::string digits = std::to_string(std::max(pRewardNum, 0));
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    return digits.substr(0, digits.size() - 2) + kMMORewardSeparator + digits.substr(digits.size() - 2);
}

// ---- the cell ----

MMOTaskCell::MMOTaskCell(const MMOTaskCell& o)
    : MMOListCell(o),
      mGobRobux5000(o.mGobRobux5000), mGobRobux24000(o.mGobRobux24000), mGobRobux48000(o.mGobRobux48000),
      mGobRobuxOther(o.mGobRobuxOther), mTxtReward(o.mTxtReward), mTxtTaskDesc(o.mTxtTaskDesc),
      mImgTaskIcon(o.mImgTaskIcon), mTxtProgress(o.mTxtProgress), mImgProgress(o.mImgProgress),
      mTxtTaskFinal(o.mTxtTaskFinal), mGobNormal(o.mGobNormal), mGobFinal(o.mGobFinal), mGobRedeemOK(o.mGobRedeemOK),
      mGobBack(o.mGobBack), mBtnWatchAd(o.mBtnWatchAd), mBtnRedeem(o.mBtnRedeem) {
    hooks = engine::Behaviour::kAll;  // the copy binds its own buttons; the actions are the list's to set
}

void MMOTaskCell::Describe(engine::TypeBuilder<MMOTaskCell>& t) {
    t.Field("mGobRobux5000", &MMOTaskCell::mGobRobux5000)
        .Field("mGobRobux24000", &MMOTaskCell::mGobRobux24000)
        .Field("mGobRobux48000", &MMOTaskCell::mGobRobux48000)
        .Field("mGobRobuxOther", &MMOTaskCell::mGobRobuxOther)
        .Field("mTxtReward", &MMOTaskCell::mTxtReward)
        .Field("mTxtTaskDesc", &MMOTaskCell::mTxtTaskDesc)
        .Field("mImgTaskIcon", &MMOTaskCell::mImgTaskIcon)
        .Field("mTxtProgress", &MMOTaskCell::mTxtProgress)
        .Field("mImgProgress", &MMOTaskCell::mImgProgress)
        .Field("mTxtTaskFinal", &MMOTaskCell::mTxtTaskFinal)
        .Field("mGobNormal", &MMOTaskCell::mGobNormal)
        .Field("mGobFinal", &MMOTaskCell::mGobFinal)
        .Field("mGobRedeemOK", &MMOTaskCell::mGobRedeemOK)
        .Field("mGobBack", &MMOTaskCell::mGobBack)
        .Field("mBtnWatchAd", &MMOTaskCell::mBtnWatchAd)
        .Field("mBtnRedeem", &MMOTaskCell::mBtnRedeem);
    t.Method("OnClickRedeem", &MMOTaskCell::OnClickRedeem).Method("OnClickWatchAd", &MMOTaskCell::OnClickWatchAd);
}

void MMOTaskCell::Awake() {
    if (mBound) return;
    mBound = true;
    BindClick(mBtnRedeem.get(), &MMOTaskCell::OnClickRedeem);
    BindClick(mBtnWatchAd.get(), &MMOTaskCell::OnClickWatchAd);
}

void MMOTaskCell::OnClickRedeem() {
    if (DelRedeem) DelRedeem(Index());
}
void MMOTaskCell::OnClickWatchAd() {
    if (DelWatchRV) DelWatchRV();
}

bool MMOTaskCell::IsAdTask() const {
    return mTaskData.TaskType == MMOTaskType::WatchRV || mTaskData.TaskType == MMOTaskType::DailyAds ||
           mTaskData.TaskType == MMOTaskType::RiseRank;
}

// Ends the endless pulse and puts the scale back to 1, since a killed tween can leave the button
// anywhere between 1 and 1.1.
void MMOTaskCell::StopPulse() {
    if (mPulse) mPulse->Kill();
    mPulse = nullptr;
    if (engine::Button* b = mBtnRedeem.get()) {
        engine::DOKill(b->transform());
        b->transform().SetLocalScale(engine::Vec3{1, 1, 1});
    }
}

void MMOTaskCell::ConfigTask(const MMOTaskRecord& pTaskRecord) {
    mRecord = pTaskRecord;
    const MMODataTask* row = MMOTableTask::Instance().GetData(mRecord.TaskID);
    mTaskData = row ? *row : MMODataTask{};
    const int reward = mRecord.RewardNum;
    Show(mGobRobux5000, reward == 5000);
    Show(mGobRobux24000, reward == 24000);
    Show(mGobRobux48000, reward == 48000);
    Show(mGobRobuxOther, reward != 5000 && reward != 24000 && reward != 48000);
    Write(mTxtReward, MMORewardText(reward));
    // Stands before the Final branch, which returns early, so a pooled button left pulsing by its
    // former row is stopped either way.
    StopPulse();
    if (mRecord.TaskType == MMOTaskType::Final) {
        Show(mGobNormal, false);
        Show(mGobFinal, true);
        Write(mTxtTaskFinal, mTaskData.TaskDesc);
        return;
    }
    Show(mGobNormal, true);
    Show(mGobFinal, false);
    Write(mTxtTaskDesc, mTaskData.TaskName);
    if (engine::Image* icon = mImgTaskIcon.get()) {
        icon->sprite = MMOUtils::LoadTaskIcon(mRecord.TaskType);
        icon->SetNativeSize();
    }
    RefreshProgress();
    if (mRecord.TaskType != MMOTaskType::ServerRank) return;
    engine::Ref<MMOTaskCell> self(this);
    // The answer may come after the pooled cell was given to another row or the record was
    // removed, so the request remembers the ID and not a pointer. The value is stored if the
    // record still exists, even when the cell is gone.
    const std::string recordID = mRecord.RecordID;
    MMOAPIRequestManager::Instance().SendRequest<MMORequestQueryRank, MMORespondQueryRank>(
        MMORequestQueryRank{},
        [self, recordID](const MMORespondQueryRank& answer) {
            // A rank of 0 or below is no place: stored it would read as finished.
            if (answer.rank <= 0) {
                engine::LogWarning("task cell: rank ", answer.rank, " from the server is not stored");
                return;
            }
            if (MMOTaskRecord* live = LiveRecord(recordID))
                MMOUserData::Instance().SetTaskValue(live->RecordKey(), answer.rank);
            MMOTaskCell* cell = self.get();
            if (cell && cell->mRecord.RecordID == recordID) cell->RefreshProgress();  // not reused meanwhile
        },
        {});
}

void MMOTaskCell::RefreshProgress() {
    MMOUserData& data = MMOUserData::Instance();
    const int v = data.GetTaskValue(mRecord.RecordKey());
    const int t = mTaskData.TargetNum;
    switch (mRecord.TaskType) {
        case MMOTaskType::RiseRank:
            Write(mTxtProgress, PercentText(std::min(Ratio(v, t) * 100.0f, 100.0f)));
            Fill(mImgProgress, Ratio(v, t));
            break;
        case MMOTaskType::ServerRank:
            // The bar runs backwards, as a lower rank is better: it empties as the rank nears
            // kMMORankBarSpan. The text shows ranks below 0 as 0.
            Write(mTxtProgress, RankText(v));
            Fill(mImgProgress, Ratio(kMMORankBarSpan - v, kMMORankBarSpan));
            break;
        default:
            Write(mTxtProgress, MMOProgressText(v, t));
            Fill(mImgProgress, Ratio(v, t));
            break;
    }
    StopPulse();
    // A copy is tested so that the table's target, the one used for the text and bar, decides
    // without changing mRecord.
    MMOTaskRecord live = mRecord;
    live.TargetNum = t;
    // Comes before the lock for today, so a finished record stays redeemable even if another of
    // its type was finished today.
    if (live.IsFinished()) {
        if (engine::Image* icon = mImgTaskIcon.get()) MMOUtils::SetImageGray(*icon, false);
        Show(mGobBack, false);
        Show(mBtnWatchAd, false);
        Show(mBtnRedeem, true);
        Show(mGobRedeemOK, true);
        if (engine::Button* b = mBtnRedeem.get()) {
            mPulse = engine::DOScale(b->transform(), 1.1f, 0.3f);
            mPulse->SetLoops(-1, engine::LoopType::Yoyo).SetEase(engine::Ease::Linear);
        }
        return;
    }
    // The two daily types lock once a task of the type was finished today: mGobBack shows, the
    // icon turns grey and neither button is offered.
    const bool blocked = (mRecord.TaskType == MMOTaskType::DailyLevel || mRecord.TaskType == MMOTaskType::DailyAds) &&
                         data.HasFinishedTaskOfTypeToday(mTaskData.TaskType);
    Show(mGobBack, blocked);
    if (engine::Image* icon = mImgTaskIcon.get()) MMOUtils::SetImageGray(*icon, blocked);  // locked for today
    // An unfinished task that is no advert task still shows redeem; tapping it ends in the tip
    // that Redeem gives.
    Show(mBtnRedeem, !blocked && !IsAdTask());
    Show(mBtnWatchAd, !blocked && IsAdTask());
    Show(mGobRedeemOK, false);
    if (cellparts::Visible(mBtnWatchAd)) MMOInnerSDKManager::Instance().LogRVBtnShow(kMMOPlaceTaskList);
}

// ---- the list ----

void MMOTaskList::Describe(engine::TypeBuilder<MMOTaskList>& t) {
    using Cells = MMOListView<MMOTaskCell>;
    t.Field("mTplCell", static_cast<engine::Ref<engine::GameObject> MMOTaskList::*>(&Cells::mTplCell))
        .Field("mCtnCells", static_cast<engine::Ref<engine::Transform> MMOTaskList::*>(&Cells::mCtnCells))
        .Field("mGobInviteTask", &MMOTaskList::mGobInviteTask)
        .Field("mGobInviteProgress", &MMOTaskList::mGobInviteProgress)
        .Field("mGobEmptyTip", &MMOTaskList::mGobEmptyTip)
        .Field("mTxtProgress", &MMOTaskList::mTxtProgress);
}

// Holds copies, so redeeming and server answers can change the store without disturbing the loaded
// rows. Records with a type of 0 or below do not become rows here.
void MMOTaskList::BeforeLoad() {
    mRecords.clear();
    for (const MMOTaskRecord& r : MMOUserData::Instance().TaskRecordList())
        if (static_cast<int>(r.TaskType) > 0) mRecords.push_back(r);
}

void MMOTaskList::ConfigCell(MMOTaskCell& pCell) {
    engine::Ref<MMOTaskList> self(this);
    pCell.DelRedeem = [self](int i) {
        if (MMOTaskList* l = self.get()) l->Redeem(i);
    };
    pCell.DelWatchRV = [self] {
        if (MMOTaskList* l = self.get()) l->WatchRV();
    };
    pCell.ConfigTask(mRecords[static_cast<size_t>(pCell.Index())]);
}

void MMOTaskList::Init() {
    const MMOConstConfig* config = MMOConstConfig::Instance();
    const bool invitable = config && MMOInnerSDKManager::Instance().GetConfigBool(config->InvitableParam);
    ShowObject(mGobInviteTask, invitable);
    ShowObject(mGobInviteProgress, invitable);
    if (!invitable) return;
    // Shows the cached answer at once, before any request. Without a login answer or an invite
    // code no request is sent, and that first picture stays.
    RefreshInviteProgress();
    auto login = MMOAPIRequestManager::Instance().GetData<MMORespondLogin>();
    if (!login || login->invite_code.empty()) return;
    engine::Ref<MMOTaskList> self(this);
    MMOAPIRequestManager::Instance().SendRequest<MMORequestInviteProgress, MMORespondInviteProgress>(
        MMORequestInviteProgress(login->invite_code),
        [self](const MMORespondInviteProgress& answer) {
            // Stored first, because RefreshInviteProgress reads the cache and takes no argument.
            // The answer is kept even if the list has gone.
            MMOAPIRequestManager::Instance().SetData(answer);
            if (MMOTaskList* l = self.get()) l->RefreshInviteProgress();
        },
        {});
}

// Time for the lines beyond those that need no scrolling. Up to kTickerStillLines users the result
// is 0, which means no ticker; two lines more take twice kTickerSecondsPerLine, and the display
// cap bounds the whole.
float MMOTaskList::TickerScrollSeconds(int pUsers) {
    const int n = std::min(pUsers, kTickerDisplayCap);
    return n > kTickerStillLines ? static_cast<float>(n - kTickerStillLines) * kTickerSecondsPerLine : 0.0f;
}

void MMOTaskList::SetTickerPosition(float v) { mTickerPosition = v; }

void MMOTaskList::RefreshInviteProgress() {
    auto progress = MMOAPIRequestManager::Instance().GetData<MMORespondInviteProgress>();
    const size_t n = progress ? std::min(progress->allUser.size(), static_cast<size_t>(kTickerDisplayCap)) : 0;
    if (n > 0) {
        std::string text = kTickerLead;
        for (size_t i = 0; i < n; ++i) {
            const MMORespondInvitedUser& u = progress->allUser[i];
            text += MMOUtils::GetMaskedID(u.velmoID);
            if (u.level != 0) text += "  Lv." + std::to_string(u.level);
            if (i + 1 < n) text += kTickerSeparator;
        }
        Write(mTxtProgress, text);
        if (engine::Text* t = mTxtProgress.get())
            if (auto* r = t->gameObject().GetComponent<engine::RectTransform>())
                r->sizeDelta.y = static_cast<float>(n) * kTickerLineHeight;
    }
    ShowObject(mGobEmptyTip, n == 0);
    // A refresh can come while the old loop runs; left alive, it would go on writing
    // mTickerPosition against the new one.
    if (mTicker) mTicker->Kill();  // one ticker at a time
    mTicker = nullptr;
    // Set before the early return and before the tween: a short list rests at 1, and the scroll
    // starts from this value on its way to 0.
    SetTickerPosition(1);
    const float seconds = TickerScrollSeconds(static_cast<int>(n));
    if (seconds <= 0) return;
    engine::Ref<MMOTaskList> self(this);
    engine::TweenPtr scroll = engine::DOTweenFloat(
        [self] { return self.get() ? self.get()->mTickerPosition : 0.0f; },
        [self](const float& v) {
            if (MMOTaskList* l = self.get()) l->SetTickerPosition(v);
        },
        0.0f, seconds, engine::TweenTarget::Of(*this));
    scroll->SetEase(engine::Ease::Linear);
    // One round is the linear scroll, a hold of kTickerHoldSeconds and a jump back to the start.
    auto seq = engine::TweenManager::Current().CreateSequence(engine::TweenTarget::Of(*this));
    seq->Append(scroll).AppendInterval(kTickerHoldSeconds);
    seq->SetLoops(-1, engine::LoopType::Restart);
    mTicker = seq;
}

void MMOTaskList::WatchRV() { MMOAgentManager::Instance().ShowRV(kMMOPlaceTaskList, {}); }

bool MMOTaskList::Redeem(int pIndex) {
    if (pIndex < 0 || pIndex >= Count()) {
        engine::LogWarning("task list: redeem of row ", pIndex, " of ", Count());
        return false;
    }
    MMOUserData& data = MMOUserData::Instance();
    // The row may be older than the store, so the live record is what gets checked and changed.
    MMOTaskRecord* r = LiveRecord(mRecords[static_cast<size_t>(pIndex)].RecordID);
    const MMODataTask* rowPtr = r ? MMOTableTask::Instance().GetData(r->TaskID) : nullptr;
    auto tip = [this](const char* text) {
        if (DelShowTip) DelShowTip(text);
        else engine::LogWarning("task list: ", text);
    };
    // A missing record, a missing table row and an unfinished task all give the same tip, and
    // nothing has been changed yet.
    if (!r || !rowPtr || !r->IsFinished()) {
        tip(kMMOTipTaskNotFinished);
        return false;
    }
    const MMODataTask row = *rowPtr;
    int balance = 0;
    if (row.TaskType == MMOTaskType::GetDiamond) {
        // The value was the balance when the list loaded; the host may have spent since.
        balance = MMOAgentManager::Instance().Diamond();
        // A negative target is refused because subtracting it would raise the balance: 10 minus -5
        // is 15.
        if (row.TargetNum < 0 || balance < row.TargetNum) {
            tip(kMMOTipTaskNotFinished);
            return false;
        }
    }
    if (!row.ActionValue.empty()) MMOInnerSDKManager::Instance().LogRobuxAction(row.ActionValue);
    if (row.TaskType == MMOTaskType::GetDiamond) {
        // A balance of 120 and a target of 100 leave 20, and the pop-up action gets -100 and 20.
        const int after = balance - row.TargetNum;
        MMOAgentManager::Instance().SetDiamond(after);
        if (DelPopRes) DelPopRes(-row.TargetNum, after);
    }
    // Runs while the record still describes the finished task; the lines below remove it or turn
    // it into the next one.
    data.FinishTaskRecord(*r);
    const MMODataTask* nextPtr = MMOTableTask::Instance().GetData(row.NextTaskID);
    if (!nextPtr) {
        data.RemoveTaskRecord(r);
    } else {
        const MMODataTask next = *nextPtr;
        data.ModifyTaskRecord(r, row.NextTaskID);
        // Moving on within a group is silent: 3 to 3 announces nothing, while 3 to 4 does. A group
        // of -1 counts as no group, so -1 to -1 is announced too.
        if (row.GroupID == -1 || row.GroupID != next.GroupID) {
            if (next.TaskType == MMOTaskType::Final) {
                if (DelRedeemDone) DelRedeemDone();
            } else {
                std::string text = next.TaskDesc;
                if (next.TaskType == MMOTaskType::RiseRank) {
                    // The record has moved to the next task, so its key and value are read afresh.
                    // With a target of 50 and a stored 20 the text is filled with 30; if no record
                    // is found the start is 0.
                    const MMOTaskRecord* moved = LiveRecord(mRecords[static_cast<size_t>(pIndex)].RecordID);
                    const int start = moved ? data.GetTaskValue(moved->RecordKey()) : 0;
                    text = MMOFillToken(next.TaskDesc, std::to_string(next.TargetNum - start));
                }
                if (DelNewTask) DelNewTask(text, next.TaskType);
            }
        }
        // Outside the group test, so reaching the final task is logged even when the move was
        // silent.
        if (next.TaskType == MMOTaskType::Final && !next.ActionValue.empty())
            MMOInnerSDKManager::Instance().LogRobuxAction(next.ActionValue);
    }
    // mRecords still holds the rows from before the redeem; the reload replaces them and refills
    // the cells.
    LoadData();
    return true;
}

}  // namespace reward
