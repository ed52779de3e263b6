// MMOInviteTask: the invitation task on the task page. At every enable it counts the invited users of the cached
// progress answer whose level reached the remote level, shows that count against the remote target and one of its
// three states (inviting, ready to redeem, done). The pop-ups it opens are the hub's to wire (the Del actions).
//
// Without a cached progress answer the widget counts nobody, disables its progress buttons and writes no value to
// the record (a value written then would erase one counted earlier). A remote target of 0 or less shows the
// record's own target. Main thread only.
#pragma once

#include <functional>

#include "engine/core/registry.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "reward/mmo_tables.h"
#include "reward/mmo_user_data.h"

namespace reward {

class MMOInviteTask : public engine::Behaviour {
public:
    static constexpr int InviteTaskID = -2;
    static constexpr const char* kDesc1 = "Invite {0} friends";
    static constexpr const char* kDesc2 = "Each must reach level {0}";

    std::function<void(int, int)> DelOpenProgress;  // valid count and target
    std::function<void()> DelOpenHelp, DelOpenCode, DelRedeemDone;

    engine::Ref<engine::Text> mTxtReward, mTxtProgress, mTxtDesc1, mTxtDesc2;
    engine::Ref<engine::Image> mImgProgress;
    engine::Ref<engine::GameObject> mGobInvite, mGobRedeem, mGobDone;
    engine::Ref<engine::Button> mBtnProgress, mBtnProgress2, mBtnHelp, mBtnShare, mBtnRedeem;

    MMOInviteTask() { hooks = 0; }
    MMOInviteTask(const MMOInviteTask& o);
    static void Describe(engine::TypeBuilder<MMOInviteTask>& t);
    void Refresh();  // what an enable does
    void RefreshRecord();
    void OnClickRedeem();
    void OnClickProgress();
    void OnClickHelp();
    void OnClickShare();
    int ValidCount() const { return mValidCount; }
    int ShownTarget() const { return mShownTarget; }

protected:
    void Awake() override;  // binds the buttons once
    void OnEnable() override { Refresh(); }

private:
    MMODataTask mTaskData;
    int mValidCount = 0;
    int mInviteCount = 0;
    int mInviteLevel = 0;
    int mShownTarget = 0;
    bool mHasAnswer = false;
    bool mBound = false;
};

}  // namespace reward
