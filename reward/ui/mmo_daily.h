// The daily reward: MMODailyTask, the widget on the task page that opens the claim pop-up while today's record
// is open, and MMOUIDailyClaim, the pop-up that pays it.
//
// A claim needs the open daily record: the pop-up shows its claim button only while one exists, and Claim without
// one pays nothing (logged). A paid claim hides the button at once, so one opening pays once. Main thread only.
#pragma once

#include <functional>

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "reward/mmo_tables.h"
#include "reward/mmo_user_data.h"
#include "reward/ui/mmo_ui_base.h"

namespace reward {

inline constexpr const char* kMMODailyClaimValue = "daily_claim";

class MMOUIDailyClaim : public MMOUIPop {
public:
    std::string UIName() const override { return "MMOUIDailyClaim"; }
    static constexpr float kCloseDelay = 1.5f;  // seconds (scaled) from a claim to the closing

    std::function<void()> DelClaimed;  // after a paid claim; set by the opener

    MMOUIDailyClaim() { hooks = kUpdate; }
    MMOUIDailyClaim(const MMOUIDailyClaim& o);
    // Pays the open record's reward into the host balance, flies it into the top bar, removes the record and
    // closes after kCloseDelay; false, nothing paid, without an open record.
    bool Claim();
    bool HasRecord() const { return mHasRecord; }
    engine::Button* ClaimButton() const { return mBtnClaim.get(); }
    static void Describe(engine::TypeBuilder<MMOUIDailyClaim>& t);

protected:
    void OnInit() override;  // binds the claim button
    void OnOpen() override;  // the row, the open record, the amount; the button only with a record
    void Update() override;  // the glow turns, unscaled

private:
    float mRotateSpeed = 60;  // degrees per second, unscaled
    engine::Ref<engine::Transform> mTsfGlow;
    engine::Ref<engine::Text> mTxtDiamond;
    engine::Ref<engine::Button> mBtnClaim;
    MMODataTask mDailyData;
    MMOTaskRecord mDailyRecord;
    bool mHasRecord = false;
};

class MMODailyTask : public engine::Behaviour {
public:
    static constexpr int DailyTaskID = -1;

    MMODailyTask() { hooks = 0; }
    MMODailyTask(const MMODailyTask& o);
    void OpenDaily();  // what a tap on the open button does
    void OnClickOpen();
    void OnClaimed();
    static void Describe(engine::TypeBuilder<MMODailyTask>& t);

protected:
    void Awake() override;     // binds the open button once
    void OnEnable() override;  // open button while a daily record is open, else the claimed mark

private:
    engine::Ref<engine::GameObject> mGobClaimed;
    engine::Ref<engine::Button> mBtnOpen;
    bool mBound = false;
};

}  // namespace reward
