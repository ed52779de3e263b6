/*
 * Drives the invitation widget from the task table, the remote settings, the cached progress
 * answer and the saved task record. Refresh recomputes the counts and texts, then hands over to
 * RefreshRecord, which stores the count and picks the visible state; a redeem ends in
 * RefreshRecord as well. That method relies on the row, count and answer flag left by the last
 * Refresh, so Refresh has to come first.
 */
#include "reward/lists/mmo_invite_task.h"

#include <algorithm>

#include "engine/tween/shortcuts.h"
#include "reward/lists/mmo_task_list.h"
#include "reward/mmo_api_request.h"
#include "reward/mmo_api_types.h"
#include "reward/mmo_const_config.h"
#include "reward/mmo_inner_sdk_manager.h"

namespace reward {

namespace {
void ShowGob(const engine::Ref<engine::GameObject>& g, bool on) {
    if (engine::GameObject* o = g.get()) o->SetActive(on);
}
void Enable(const engine::Ref<engine::Button>& b, bool on) {
    if (engine::Button* o = b.get()) o->interactable = on;
}
void Write(const engine::Ref<engine::Text>& t, const std::string& s) {
    if (engine::Text* o = t.get()) o->text = s;
}
}  // namespace

// The action members and the counters are left out of the list, so they start from their default
// initialisers. mBound is among them: were it copied as true, Awake would skip the copy's buttons.
MMOInviteTask::MMOInviteTask(const MMOInviteTask& o)
    : engine::Behaviour(o), mTxtReward(o.mTxtReward), mTxtProgress(o.mTxtProgress), mTxtDesc1(o.mTxtDesc1),
      mTxtDesc2(o.mTxtDesc2), mImgProgress(o.mImgProgress), mGobInvite(o.mGobInvite), mGobRedeem(o.mGobRedeem),
      mGobDone(o.mGobDone), mBtnProgress(o.mBtnProgress), mBtnProgress2(o.mBtnProgress2), mBtnHelp(o.mBtnHelp),
      mBtnShare(o.mBtnShare), mBtnRedeem(o.mBtnRedeem) {
    hooks = 0;  // the copy binds its own buttons; the actions are the hub's to set
}

void MMOInviteTask::Describe(engine::TypeBuilder<MMOInviteTask>& t) {
    t.Field("mTxtReward", &MMOInviteTask::mTxtReward)
        .Field("mTxtProgress", &MMOInviteTask::mTxtProgress)
        .Field("mTxtDesc1", &MMOInviteTask::mTxtDesc1)
        .Field("mTxtDesc2", &MMOInviteTask::mTxtDesc2)
        .Field("mImgProgress", &MMOInviteTask::mImgProgress)
        .Field("mGobInvite", &MMOInviteTask::mGobInvite)
        .Field("mGobRedeem", &MMOInviteTask::mGobRedeem)
        .Field("mGobDone", &MMOInviteTask::mGobDone)
        .Field("mBtnProgress", &MMOInviteTask::mBtnProgress)
        .Field("mBtnProgress2", &MMOInviteTask::mBtnProgress2)
        .Field("mBtnHelp", &MMOInviteTask::mBtnHelp)
        .Field("mBtnShare", &MMOInviteTask::mBtnShare)
        .Field("mBtnRedeem", &MMOInviteTask::mBtnRedeem);
}

void MMOInviteTask::Awake() {
    if (mBound) return;
    mBound = true;
    engine::Ref<MMOInviteTask> self(this);
    // The listener keeps a Ref and looks it up at each tap, so a button that outlasts the widget
    // does not call through a dangling this.
    auto bind = [&self](engine::Button* b, void (MMOInviteTask::*click)()) {
        if (!b) return;
        b->onClick.AddListener([self, click] {
            if (MMOInviteTask* t = self.get()) (t->*click)();
        });
    };
    bind(mBtnProgress.get(), &MMOInviteTask::OnClickProgress);
    bind(mBtnProgress2.get(), &MMOInviteTask::OnClickProgress);
    bind(mBtnHelp.get(), &MMOInviteTask::OnClickHelp);
    bind(mBtnShare.get(), &MMOInviteTask::OnClickShare);
    bind(mBtnRedeem.get(), &MMOInviteTask::OnClickRedeem);
}

void MMOInviteTask::Refresh() {
    const MMODataTask* row = MMOTableTask::Instance().GetData(InviteTaskID);
    mTaskData = row ? *row : MMODataTask{};
    const MMOConstConfig* config = MMOConstConfig::Instance();
    MMOInnerSDKManager& sdk = MMOInnerSDKManager::Instance();
    mInviteCount = config ? sdk.GetConfigInt(config->InviteCountParam) : 0;
    mInviteLevel = config ? sdk.GetConfigInt(config->InviteLevelParam) : 0;
    Write(mTxtDesc1, MMOFillToken(kDesc1, std::to_string(mInviteCount)));
    Write(mTxtDesc2, MMOFillToken(kDesc2, std::to_string(mInviteLevel)));
    auto progress = MMOAPIRequestManager::Instance().GetData<MMORespondInviteProgress>();
    mHasAnswer = progress != nullptr;
    // Counted from zero at every refresh: with a required level of 10, users at 3, 10 and 12 give
    // n = 3 and a valid count of 2.
    mValidCount = 0;
    const int n = progress ? static_cast<int>(progress->allUser.size()) : 0;
    if (progress)
        for (const MMORespondInvitedUser& u : progress->allUser) mValidCount += u.level >= mInviteLevel;
    if (n > 0) sdk.LogInviteNum(MMOEventKey::TotalInvitees, n);
    if (mValidCount > 0) sdk.LogInviteNum(MMOEventKey::ValidInvitees, mValidCount);
    Write(mTxtReward, std::to_string(mTaskData.RewardNum));
    const MMOTaskRecord* record = MMOUserData::Instance().FindTaskRecordOfID(InviteTaskID);
    // A positive remote count wins, then the record's target, then the table's. With a remote 0, a
    // record target of 5 and 2 valid users the text reads 2/5 and the bar 0.4.
    mShownTarget = mInviteCount > 0 ? mInviteCount : (record ? record->TargetNum : mTaskData.TargetNum);
    if (engine::Image* bar = mImgProgress.get())
        bar->SetFillAmount(mShownTarget > 0 ? std::clamp(static_cast<float>(mValidCount) / mShownTarget, 0.0f, 1.0f)
                                            : 0.0f);
    Write(mTxtProgress, std::to_string(mValidCount) + "/" + std::to_string(mShownTarget));
    // The progress buttons need at least one invited user, whatever the level reached.
    Enable(mBtnProgress, n > 0);
    Enable(mBtnProgress2, n > 0);
    RefreshRecord();
}

// With a record, the state follows IsFinished; without one, a finished task of the same type shows
// the done object, and otherwise the three objects stay as they are.
void MMOInviteTask::RefreshRecord() {
    MMOUserData& data = MMOUserData::Instance();
    MMOTaskRecord* record = data.FindTaskRecordOfID(InviteTaskID);
    if (record) {
        if (mHasAnswer) data.SetTaskValue(record->RecordKey(), mValidCount);
        // Looked up again after the write, so the state is not read through the pointer obtained
        // before it.
        record = data.FindTaskRecordOfID(InviteTaskID);
        const bool finished = record && record->IsFinished();
        ShowGob(mGobInvite, !finished);
        ShowGob(mGobRedeem, finished);
        ShowGob(mGobDone, false);
        if (engine::Button* b = mBtnRedeem.get(); b && finished) {
            // The pulse loops without end and this method can run again while the record is
            // finished, so the running tween is killed before a new one starts.
            engine::DOKill(b->transform());
            engine::DOScale(b->transform(), 1.2f, 0.3f)->SetLoops(-1, engine::LoopType::Yoyo).SetEase(engine::Ease::Linear);
        }
    } else if (data.HasFinishedTaskOfType(mTaskData.TaskType)) {
        ShowGob(mGobInvite, false);
        ShowGob(mGobRedeem, false);
        ShowGob(mGobDone, true);
    }
}

void MMOInviteTask::OnClickRedeem() {
    MMOUserData& data = MMOUserData::Instance();
    MMOTaskRecord* record = data.FindTaskRecordOfID(InviteTaskID);
    if (!record || !record->IsFinished()) return;  // a stale button
    if (DelRedeemDone) DelRedeemDone();
    data.FinishTaskRecord(*record);
    // With the record gone, RefreshRecord takes its second branch and asks for a finished task of
    // this type, so the finish has to be stored before that call.
    data.RemoveTaskRecord(data.FindTaskRecordOfID(InviteTaskID));
    if (engine::Button* b = mBtnRedeem.get()) engine::DOKill(b->transform());
    RefreshRecord();
}

void MMOInviteTask::OnClickProgress() {
    if (DelOpenProgress) DelOpenProgress(mValidCount, mShownTarget);
}
void MMOInviteTask::OnClickHelp() {
    if (DelOpenHelp) DelOpenHelp();
}
void MMOInviteTask::OnClickShare() {
    if (DelOpenCode) DelOpenCode();
    MMOInnerSDKManager::Instance().LogInviteAction(MMOEventValue::Share);
}

}  // namespace reward
