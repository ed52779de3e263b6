#include "reward/ui/mmo_daily.h"

#include "engine/core/log.h"
#include "engine/schedule/schedule.h"
#include "engine/tween/shortcuts.h"
#include "reward/mmo_agent.h"
#include "reward/mmo_inner_sdk_manager.h"
#include "reward/ui/mmo_bonus.h"
#include "reward/ui/mmo_shell_screens.h"
#include "reward/widgets/res_shower.h"

namespace reward {

namespace {
const MMOTaskRecord* OpenDailyRecord(MMOTaskType type) {
    for (const MMOTaskRecord& r : MMOUserData::Instance().TaskRecordList())
        if (r.TaskType == type) return &r;
    return nullptr;
}
MMOTaskType DailyKind() {
    const MMODataTask* row = MMOTableTask::Instance().GetData(MMODailyTask::DailyTaskID);
    return row ? row->TaskType : MMOTaskType::DailyReward;
}
}  // namespace

// ---- the pop-up ----

MMOUIDailyClaim::MMOUIDailyClaim(const MMOUIDailyClaim& o)
    : MMOUIPop(o), mRotateSpeed(o.mRotateSpeed), mTsfGlow(o.mTsfGlow), mTxtDiamond(o.mTxtDiamond),
      mBtnClaim(o.mBtnClaim) {
    hooks = kUpdate;
}

void MMOUIDailyClaim::Describe(engine::TypeBuilder<MMOUIDailyClaim>& t) {
    t.Field("mRotateSpeed", &MMOUIDailyClaim::mRotateSpeed)
        .Field("mTsfGlow", &MMOUIDailyClaim::mTsfGlow)
        .Field("mTxtDiamond", &MMOUIDailyClaim::mTxtDiamond)
        .Field("mBtnClaim", &MMOUIDailyClaim::mBtnClaim);
}

void MMOUIDailyClaim::OnInit() {
    MMOUIPop::OnInit();
    engine::Ref<MMOUIDailyClaim> self(this);
    BindBtn(mBtnClaim.get(), [self] {
        if (MMOUIDailyClaim* s = self.get()) s->Claim();
    });
}

void MMOUIDailyClaim::OnOpen() {
    MMOUIPop::OnOpen();
    const MMODataTask* row = MMOTableTask::Instance().GetData(MMODailyTask::DailyTaskID);
    mDailyData = row ? *row : MMODataTask{};
    const MMOTaskRecord* record = row ? OpenDailyRecord(row->TaskType) : nullptr;
    mHasRecord = record != nullptr;
    mDailyRecord = record ? *record : MMOTaskRecord{};
    if (engine::Text* t = mTxtDiamond.get()) t->text = kMMORewardPrefix + std::to_string(mDailyData.RewardNum);
    if (engine::Button* b = mBtnClaim.get()) b->gameObject().SetActive(mHasRecord);
}

void MMOUIDailyClaim::Update() { MMOSpinUnscaled(mTsfGlow.get(), mRotateSpeed); }

bool MMOUIDailyClaim::Claim() {
    if (!mHasRecord) {
        engine::LogWarning("daily claim: no open daily record; nothing paid");
        if (engine::Button* b = mBtnClaim.get()) b->gameObject().SetActive(false);
        return false;
    }
    mHasRecord = false;
    MMOUserData& data = MMOUserData::Instance();
    data.FinishTaskRecord(mDailyRecord);
    for (const MMOTaskRecord& r : data.TaskRecordList())
        if (r.RecordID == mDailyRecord.RecordID) {
            data.RemoveTaskRecord(&r);
            break;
        }
    const int reward = mDailyData.RewardNum;
    const int balance = MMOAgentManager::Instance().Diamond() + reward;
    MMOAgentManager::Instance().SetDiamond(balance);
    MMOUITop* top = Manager().GetUI<MMOUITop>();
    if (ResBar* bar = top ? top->DiamondBar() : nullptr) {
        engine::Transform* from = mTsfGlow.get() ? mTsfGlow.get() : &transform();
        bar->FlyRes(from->position(), reward, balance);
    }
    if (engine::Button* b = mBtnClaim.get()) b->gameObject().SetActive(false);
    MMOInnerSDKManager::Instance().LogRobuxAction(kMMODailyClaimValue);
    if (DelClaimed) DelClaimed();
    engine::Ref<MMOUIDailyClaim> self(this);
    engine::DelayDoSecond(this, kCloseDelay, [self] {
        if (MMOUIDailyClaim* s = self.get()) s->Close();
    });
    return true;
}

// ---- the widget ----

MMODailyTask::MMODailyTask(const MMODailyTask& o)
    : engine::Behaviour(o), mGobClaimed(o.mGobClaimed), mBtnOpen(o.mBtnOpen) {
    hooks = 0;
}

void MMODailyTask::Describe(engine::TypeBuilder<MMODailyTask>& t) {
    t.Field("mGobClaimed", &MMODailyTask::mGobClaimed).Field("mBtnOpen", &MMODailyTask::mBtnOpen);
    t.Method("OnClickOpen", &MMODailyTask::OnClickOpen);
}

void MMODailyTask::Awake() {
    if (mBound) return;
    mBound = true;
    engine::Ref<MMODailyTask> self(this);
    if (engine::Button* b = mBtnOpen.get())
        b->onClick.AddListener([self] {
            if (MMODailyTask* d = self.get()) d->OnClickOpen();
        });
}

void MMODailyTask::OnEnable() {
    const bool open = OpenDailyRecord(DailyKind()) != nullptr;
    if (engine::Button* b = mBtnOpen.get()) b->gameObject().SetActive(open);
    if (engine::GameObject* g = mGobClaimed.get()) g->SetActive(!open);
    if (open) MMOPulseButton(mBtnOpen.get());
}

void MMODailyTask::OpenDaily() { OnClickOpen(); }

void MMODailyTask::OnClickOpen() {
    MMOUIManager* manager = gameObject().GetComponentInParent<MMOUIManager>();
    MMOUIDailyClaim* claim = manager ? manager->OpenUI<MMOUIDailyClaim>() : nullptr;
    if (!claim) return;
    engine::Ref<MMODailyTask> self(this);
    claim->DelClaimed = [self] {
        if (MMODailyTask* d = self.get()) d->OnClaimed();
    };
}

void MMODailyTask::OnClaimed() {
    if (engine::Button* b = mBtnOpen.get()) {
        engine::DOKill(b->transform());
        b->gameObject().SetActive(false);
    }
    if (engine::GameObject* g = mGobClaimed.get()) g->SetActive(true);
}

}  // namespace reward
