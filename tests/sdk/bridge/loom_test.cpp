// The main-thread queue: order, delays on the scaled frame clock, failures,
// and many producers at once.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "engine/core/log.h"
#include "sdk/sdk_fixture.h"

using sdktest::SdkTest;

namespace {

// Queues actions that append to one list, then steps the world and compares the list with the
// expected order. The list has no lock: the recording actions run inside world->Step() on the
// test's thread, even when another thread queued them.
class LoomTest : public SdkTest {
protected:
    std::vector<std::string> ran;
    // The cast needs an exact std::string, which is why callers wrap their literals; a bare "A"
    // would be held as const char* and make any_cast throw.
    LoomAction Rec() {
        return [this](const std::any& p) { ran.push_back(std::any_cast<std::string>(p)); };
    }
};

TEST_F(LoomTest, ExistsBeforeAnyReportAndSurvivesSceneLoads) {
    Loom* loom = Loom::Current();
    ASSERT_NE(loom, nullptr);
    EXPECT_TRUE(loom->gameObject().survivesSceneLoad());
    EXPECT_EQ(Loom::Current(), loom);  // not created twice
}

// Both items come from one thread, so their order is defined, and the join before the first check
// shows that queueing alone runs nothing.
TEST_F(LoomTest, ImmediateItemsRunInOrderWithTheirParameterAtTheNextFrame) {
    std::thread([&] {
        Loom::QueueOnMainThread(Rec(), std::string("A"));
        Loom::QueueOnMainThread(Rec(), std::string("B"));
    }).join();
    EXPECT_TRUE(ran.empty());
    world->Step();
    EXPECT_EQ(ran, (std::vector<std::string>{"A", "B"}));
}

TEST_F(LoomTest, DelayedItemRunsOnceItsFrameClockTimeHasPassed) {
    world->Step();
    const double start = world->clock().time();
    Loom::QueueOnMainThread(Rec(), std::string("late"), 1.5f);
    int frames = 0;
    // The cap of 200 frames ends the loop if the item never runs; the size check after it then
    // fails.
    while (ran.empty() && frames < 200) {
        world->Step();
        ++frames;
        if (ran.empty()) {
            EXPECT_LT(world->clock().time() - start, 1.5 + 1e-6);
        }
    }
    ASSERT_EQ(ran.size(), 1u);
    EXPECT_GE(world->clock().time() - start, 1.5 - 1e-4);
    // At 60 frames a second 1.5 s is 90 frames, so this bound leaves one frame over.
    EXPECT_LE(frames, 91);
}

TEST_F(LoomTest, DelayedItemWaitsWhileTheTimeScaleIsZero) {
    world->clock().SetTimeScale(0);
    Loom::QueueOnMainThread(Rec(), std::string("x"), 0.5f);
    // Frames at scale zero add no scaled time, so the full 0.5 s is still to wait when the scale
    // returns to 1.
    world->StepFrames(120);
    EXPECT_TRUE(ran.empty());
    world->clock().SetTimeScale(1);
    world->StepFrames(40);
    EXPECT_EQ(ran.size(), 1u);
}

TEST_F(LoomTest, NegativeDelayRunsInTheNextDrainAfterTheImmediateItems) {
    // Queued first but expected second: a negative delay is due at once, yet still counts as a
    // delayed item.
    Loom::QueueOnMainThread(Rec(), std::string("neg"), -1.0f);
    Loom::QueueOnMainThread(Rec(), std::string("now"));
    world->Step();
    EXPECT_EQ(ran, (std::vector<std::string>{"now", "neg"}));
}

TEST_F(LoomTest, AThrowingActionIsLoggedAndLosesNothingElse) {
    engine::LogCapture log;
    const LoomAction boom = [](const std::any&) { throw std::runtime_error("boom"); };
    Loom::QueueOnMainThread(Rec(), std::string("1"));
    Loom::QueueOnMainThread(boom, {});
    Loom::QueueOnMainThread(Rec(), std::string("2"));
    // One throw among the immediate items and one among the delayed ones, giving the two logged
    // errors. The item after each must still run, and the zero pending count shows that a failed
    // item is not kept for another try.
    Loom::QueueOnMainThread(boom, {}, -1.0f);
    Loom::QueueOnMainThread(Rec(), std::string("d"), -0.5f);
    world->Step();
    EXPECT_EQ(ran, (std::vector<std::string>{"1", "2", "d"}));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains("boom"));
    EXPECT_EQ(Loom::Current()->PendingCount(), 0u);
}

// An item queued during a drain waits for the next one, so an action that keeps queueing itself
// cannot hold a frame forever.
TEST_F(LoomTest, AnActionThatQueuesMoreSeesItRunInALaterFrame) {
    Loom::QueueOnMainThread(
        [this](const std::any&) {
            ran.push_back("outer");
            Loom::QueueOnMainThread(Rec(), std::string("inner"));
        },
        {});
    world->Step();
    EXPECT_EQ(ran, std::vector<std::string>{"outer"});
    world->Step();
    EXPECT_EQ(ran, (std::vector<std::string>{"outer", "inner"}));
}

// Two entries with the same action, parameter and delay must not be merged or removed as one.
TEST_F(LoomTest, IdenticalDelayedItemsDueTogetherBothRun) {
    int count = 0;
    const LoomAction inc = [&count](const std::any&) { ++count; };
    Loom::QueueOnMainThread(inc, {}, 0.01f);
    Loom::QueueOnMainThread(inc, {}, 0.01f);
    world->StepFrames(3);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(Loom::Current()->PendingCount(), 0u);
}

TEST_F(LoomTest, AReportWithoutADrainerIsDroppedWithAWarning) {
    world.reset();  // the dispatcher goes with its World
    EXPECT_FALSE(Loom::HasCurrent());
    engine::LogCapture log;
    std::thread([&] { EXPECT_FALSE(Loom::QueueOnMainThread(Rec(), std::string("lost"))); }).join();
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    // A fresh world and a frame show that the refused item was dropped, not held for the next
    // dispatcher.
    NewWorld();
    world->Step();
    EXPECT_TRUE(ran.empty());
}

TEST_F(LoomTest, ADisabledDispatcherStopsTakingWork) {
    Loom* loom = Loom::Current();
    loom->SetEnabled(false);
    EXPECT_FALSE(Loom::HasCurrent());
    engine::LogCapture log;
    EXPECT_FALSE(Loom::QueueOnMainThread(Rec(), std::string("x")));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
}

TEST_F(LoomTest, ManyProducersLoseNothingAndKeepEachProducersOrder) {
    constexpr int kProducers = 4;
    constexpr int kItems = 500;
    // Sized before the threads start and appended to only by actions that the main thread drains,
    // so the inner vectors need no lock.
    std::vector<std::vector<int>> seen(kProducers);
    std::atomic<bool> go{false};
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p) {
        // p is captured by value because the loop variable changes while the threads run.
        producers.emplace_back([&, p] {
            while (!go) std::this_thread::yield();
            for (int i = 0; i < kItems; ++i)
                Loom::QueueOnMainThread([&seen, p](const std::any& v) { seen[p].push_back(std::any_cast<int>(v)); }, i);
        });
    }
    go = true;
    // The main thread drains while the producers are still queueing.
    for (int frame = 0; frame < 10000; ++frame) {
        world->Step();
        size_t total = 0;
        for (auto& s : seen) total += s.size();
        if (total == size_t{kProducers} * kItems) break;
        // Joining at frame 50 ends the queueing, so the frames after it have only the remaining
        // items to drain.
        if (frame == 50)
            for (auto& t : producers) t.join();
    }
    // The loop can end before frame 50 with the threads unjoined, and destroying a joinable
    // std::thread ends the program.
    for (auto& t : producers)
        if (t.joinable()) t.join();
    world->Step();
    for (int p = 0; p < kProducers; ++p) {
        ASSERT_EQ(seen[p].size(), size_t{kItems}) << p;
        for (int i = 0; i < kItems; ++i) ASSERT_EQ(seen[p][i], i);
    }
}

TEST_F(LoomTest, RunAsyncRunsOffTheCallingThreadAndSwallowsFailures) {
    std::atomic<int> done{0};
    std::thread::id caller = std::this_thread::get_id();
    std::atomic<bool> offThread{false};
    EXPECT_EQ(Loom::RunAsync([&] {
                  offThread = std::this_thread::get_id() != caller;
                  ++done;
              }),
              nullptr);
    Loom::RunAsync([&] {
        ++done;
        throw std::runtime_error("ignored");
    });
    // Polls for up to 2000 sleeps of 1 ms. It also waits for the worker count, since a worker can
    // still be finishing after its action has raised done.
    for (int i = 0; i < 2000 && (done < 2 || Loom::RunningWorkers() > 0); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(done, 2);
    EXPECT_TRUE(offThread);
    EXPECT_EQ(Loom::RunningWorkers(), 0);
}

}  // namespace
