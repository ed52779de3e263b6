// Delayed actions owned by components, on the fixed clock.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/schedule/schedule.h"

using namespace engine;

namespace {

struct Owner : Behaviour {};

class ScheduleTest : public ::testing::Test {
protected:
    World world;
    // Members are initialised in this order: obj needs world, and owner needs obj.
    GameObject& obj = world.CreateObject("Owner");
    Owner& owner = obj.AddComponent<Owner>();
};

TEST_F(ScheduleTest, SecondsRunOnTheDueFrameOnly) {
    int ranAt = -1;
    DelayDoSecond(&owner, 1.3f, [&] { ranAt = Time::frameCount(); });
    world.StepFrames(77);
    EXPECT_EQ(ranAt, -1);
    world.Step();
    EXPECT_EQ(ranAt, 78) << "1.3 s at 60 frames per second";
    world.StepFrames(100);
    EXPECT_EQ(ranAt, 78) << "runs once";
}

TEST_F(ScheduleTest, FramesTable) {
    struct Case {
        int frames;
        int runsAfterSteps;
    };
    for (Case c : {Case{-2, 0}, Case{0, 0}, Case{1, 1}, Case{3, 3}}) {
        SCOPED_TRACE(c.frames);
        int steps = 0, ranAfter = -1;
        // The clock runs on from case to case, so frames are counted from here.
        const int64_t start = world.clock().frameCount();
        DelayDoFrame(&owner, c.frames, [&] { ranAfter = static_cast<int>(world.clock().frameCount() - start); });
        if (c.frames <= 0) {
            EXPECT_EQ(ranAfter, 0) << "runs before DelayDoFrame returns";
        }
        // Gives up after 10 steps, so an action that does not run fails the check below instead of
        // looping for ever.
        while (ranAfter < 0 && steps < 10) {
            world.Step();
            ++steps;
        }
        EXPECT_EQ(ranAfter, c.runsAfterSteps);
    }
}

TEST_F(ScheduleTest, CancelledForGoodByDeactivationOrDestruction) {
    int ran = 0;
    DelayDoSecond(&owner, 0.5f, [&] { ++ran; });
    DelayDoFrame(&owner, 5, [&] { ++ran; });
    world.Step();
    obj.SetActive(false);
    world.Step();
    obj.SetActive(true);  // coming back does not revive them
    // Well past frames 5 and 30, when the two would have run.
    world.StepFrames(60);
    EXPECT_EQ(ran, 0);

    GameObject& other = world.CreateObject("Other");
    Owner& o2 = other.AddComponent<Owner>();
    DelayDoSecond(&o2, 0.1f, [&] { ++ran; });
    world.Destroy(other);
    world.StepFrames(30);
    EXPECT_EQ(ran, 0);
    // Cancelled entries are removed from the schedule, not kept and skipped.
    EXPECT_EQ(world.schedule().PendingCount(), 0u);
}

TEST_F(ScheduleTest, DisablingTheOwnerAloneDoesNotCancel) {
    int ran = 0;
    DelayDoSecond(&owner, 0.5f, [&] { ++ran; });
    DelayDoFrame(&owner, 5, [&] { ++ran; });
    world.Step();
    owner.SetEnabled(false);
    world.StepFrames(40);
    EXPECT_EQ(ran, 2) << "both ran while the owner was disabled";

    DelayDoSecond(&owner, 0.1f, [&] { ++ran; });
    obj.SetActive(false);  // the object, not the behaviour: cancelled
    // No frame passes between off and on, so being inactive even that briefly is enough to cancel.
    obj.SetActive(true);
    world.StepFrames(30);
    EXPECT_EQ(ran, 2);
}

TEST_F(ScheduleTest, ScaledTimeDelaysAndUnscaledDoesNot) {
    int scaled = 0, unscaled = 0;
    world.schedule().After(&owner, 0.5f, [&] { ++scaled; });
    // The last argument makes this one follow unscaled time.
    world.schedule().After(
        &owner, 0.5f, [&] { ++unscaled; }, true);
    world.clock().SetTimeScale(0);
    world.StepFrames(40);
    EXPECT_EQ(scaled, 0);
    EXPECT_EQ(unscaled, 1);
    world.clock().SetTimeScale(1);
    // While the scale was 0, none of the 0.5 s had passed for the scaled action, so it needs its
    // full 30 frames now; 31 leaves one to spare.
    world.StepFrames(31);
    EXPECT_EQ(scaled, 1);
}

TEST_F(ScheduleTest, ActionsScheduledInsideAnActionWaitForTheNextFrame) {
    std::vector<int> order;
    DelayDoFrame(&owner, 1, [&] {
        order.push_back(1);
        // Scheduled from here, a delay of 0 s waits for the next frame, whereas DelayDoFrame with
        // 0 frames runs before it returns. So 3 comes a frame after 2, though 2 was scheduled
        // earlier with a delay of a whole frame.
        DelayDoSecond(&owner, 0, [&] { order.push_back(3); });
    });
    DelayDoFrame(&owner, 1, [&] { order.push_back(2); });
    world.Step();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    world.Step();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

}  // namespace
