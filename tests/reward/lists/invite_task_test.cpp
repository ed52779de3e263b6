// The invitation task widget over the shipped task table: valid invitees, the shown target, its three states.
#include <gtest/gtest.h>

#include "reward/lists/mmo_invite_task.h"
#include "reward/mmo_api_request.h"
#include "reward/mmo_api_types.h"
#include "reward/support/data_fixture.h"
#include "reward/support/widget_fixture.h"

namespace reward_test {
namespace {

// Each test runs one invitation widget, assembled by hand on an inactive root, through its states.
// Serve puts invitees straight into the request manager, Enable makes the widget take them up, and
// the outcome is read from the widget's objects, from the saved record with ID -2 and from the
// counter behind DelRedeemDone. Config values are written to the fake agent first, because the
// record and the required level are worked out from them.
class InviteTaskTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        w = std::make_unique<WidgetWorld>();
        auto& root = w->Rect("Invite", nullptr).gameObject();
        root.SetActive(false);
        task = &root.AddComponent<reward::MMOInviteTask>();
        engine::Transform* t = &root.transform();
        auto gob = [&](const char* n) { return engine::Ref<engine::GameObject>(&w->Rect(n, t).gameObject()); };
        auto btn = [&](const char* n) { return engine::Ref<engine::Button>(&w->Add<engine::Button>(n, t)); };
        task->mGobInvite = gob("Inviting");
        task->mGobRedeem = gob("Redeem");
        task->mGobDone = gob("Done");
        // Hidden from the start, so a test that finds it active knows the widget switched it on.
        task->mGobDone.get()->SetActive(false);
        task->mBtnProgress = btn("Progress");
        task->mBtnRedeem = btn("RedeemButton");
        task->mTxtProgress = engine::Ref<engine::Text>(&w->Add<engine::Text>("Count", t));
        task->DelRedeemDone = [this] { ++redeemDone; };
        agent->config["mmo_invite_level"] = "5";
    }
    void TearDown() override {
        // The widgets go before the data they read; `task` points into the world and must not be
        // used after this.
        w.reset();
        DataTest::TearDown();
    }
    void Serve(std::vector<int> levels) {
        reward::MMORespondInviteProgress answer;
        for (size_t i = 0; i < levels.size(); ++i) answer.allUser.push_back({.velmoID = "P" + std::to_string(i), .level = levels[i]});
        reward::MMOAPIRequestManager::Instance().SetData(answer);
    }
    // Dereferences the record unchecked, so it may only be called while record -2 exists, which is
    // no longer the case after a redeem.
    int Value() { return Data().GetTaskValue(Data().FindTaskRecordOfID(-2)->RecordKey()); }
    void Enable() {
        // Off first, so that switching on is a real change even when the root is already active,
        // as on a second call.
        task->gameObject().SetActive(false);
        task->gameObject().SetActive(true);
    }
    bool On(const engine::Ref<engine::GameObject>& g) { return g.get()->activeSelf(); }

    std::unique_ptr<WidgetWorld> w;
    reward::MMOInviteTask* task = nullptr;
    int redeemDone = 0;
};

TEST_F(InviteTaskTest, NoCachedAnswerWritesNoValueAndShowsTheRecordsTarget) {
    ASSERT_TRUE(Data().GenerateTaskRecord(-2));
    // A value other than 0, so a stray write of an empty count would show.
    Data().SetTaskValue(Data().FindTaskRecordOfID(-2)->RecordKey(), 3);
    Enable();
    EXPECT_EQ(Value(), 3);
    EXPECT_FALSE(task->mBtnProgress.get()->interactable);
    EXPECT_EQ(task->ShownTarget(), Data().FindTaskRecordOfID(-2)->TargetNum);  // no remote target
    EXPECT_TRUE(On(task->mGobInvite));
}

TEST_F(InviteTaskTest, ValidInviteesReachTheTargetThenTheRedeemLeavesItDone) {
    agent->config["mmo_invite_count"] = "2";
    ASSERT_TRUE(Data().GenerateTaskRecord(-2));
    Serve({5, 4, 6});  // a level equal to the required one counts
    Enable();
    EXPECT_EQ(task->ValidCount(), 2);
    // With a required level of 5, the levels 5 and 6 count and 4 does not: two valid invitees
    // against the configured target of 2.
    EXPECT_EQ(task->mTxtProgress.get()->text, "2/2");
    EXPECT_TRUE(task->mBtnProgress.get()->interactable);
    EXPECT_EQ(Value(), 2);
    ASSERT_TRUE(Data().FindTaskRecordOfID(-2)->IsFinished());
    EXPECT_TRUE(On(task->mGobRedeem));
    EXPECT_FALSE(On(task->mGobInvite));

    task->OnClickRedeem();
    EXPECT_EQ(redeemDone, 1);
    EXPECT_EQ(Data().FindTaskRecordOfID(-2), nullptr);
    EXPECT_TRUE(On(task->mGobDone));
    Enable();  // later enables keep the done state
    EXPECT_TRUE(On(task->mGobDone));
    EXPECT_FALSE(On(task->mGobRedeem) || On(task->mGobInvite));
    // No record is left to redeem, so the callback count has to stay at 1.
    task->OnClickRedeem();
    EXPECT_EQ(redeemDone, 1);
}

}  // namespace
}  // namespace reward_test
