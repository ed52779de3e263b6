// Value tweens on the World's clock: easing, delays, loops, callbacks, kills,
// liveness of targets, scaled and unscaled time, update order.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

#include "tween_fixture.h"

namespace engine {
namespace {

using testing::TweenWorld;

// ---- values sampled every frame against the curve ----

struct Sampled {
    // Checks value tweens frame by frame on a World's clock. Typically a test hands the manager a
    // getter and setter over a local variable, sets options on the returned handle, steps frames
    // and then looks at the value and at callback counts. The lambdas capture locals by reference,
    // so stepping has to happen while those locals exist. Two parameter tables cover the eases and
    // the loop modes; other tests cover kills, dead targets, time scale and changes made during an
    // update. The setter wrapper is also tested on its own, apart from the manager.
    const char* name;
    std::optional<Ease> ease;  // none = the default
    float from, to, duration;
};

// Each table row gets a new fixture, so its World starts at frame 0 with no tweens left from
// another row.
class TweenCurve : public TweenWorld, public ::testing::WithParamInterface<Sampled> {};

TEST_P(TweenCurve, EveryFrameFollowsTheEaseAndEndsExactlyOnce) {
    const auto& c = GetParam();
    float value = c.from;
    int completions = 0;
    float valueAtCompletion = 0;
    auto t = tweens.To<float>([&] { return value; }, [&](const float& v) { value = v; }, c.to, c.duration);
    if (c.ease) t->SetEase(*c.ease);
    t->OnComplete([&] {
        // The value is copied inside the callback to show that the final write comes before
        // OnComplete, not just before the frame ends.
        ++completions;
        valueAtCompletion = value;
    });
    // OutQuad is the default ease that a tween without SetEase must follow; the "Default" row pins
    // it.
    const Ease ease = c.ease.value_or(Ease::OutQuad);
    // Rounded rather than cut, because a float product just under a whole number would otherwise
    // lose a frame.
    const int frames = static_cast<int>(std::lround(c.duration * 60));
    // Stops one frame short of the end, where completion must not have happened yet. For the
    // Linear row, frame 30 of 60 gives 0 + 10 * 0.5 = 5.
    for (int k = 1; k < frames; ++k) {
        Frames(1);
        const float expected = c.from + (c.to - c.from) * Evaluate(ease, At(k) / c.duration);
        ASSERT_NEAR(value, expected, 1e-4f) << c.name << " frame " << k;
        ASSERT_EQ(completions, 0) << c.name << " frame " << k;
    }
    Frames(1);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(valueAtCompletion, c.to);  // exactly, not approximately
    EXPECT_FALSE(t->IsActive());
    // Further frames show that a finished tween neither writes nor completes again.
    Frames(30);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(value, c.to);
}

INSTANTIATE_TEST_SUITE_P(Eases, TweenCurve,
                         ::testing::Values(Sampled{"Linear", Ease::Linear, 0, 10, 1.0f},
                                           Sampled{"InBack", Ease::InBack, 2, -3, 0.5f},
                                           Sampled{"OutBack", Ease::OutBack, 0, 1, 0.3f},
                                           Sampled{"InBounce", Ease::InBounce, 0, -100, 0.3f},
                                           Sampled{"OutBounce", Ease::OutBounce, 0, -100, 0.3f},
                                           Sampled{"Default", std::nullopt, 0.1f, 0.7f, 0.2f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenWorld, OutBackOvershootsByAboutTenPercent) {
    // The value ends at exactly 1, so the overshoot is visible only in a peak collected on each
    // update.
    float v = 0, peak = 0;
    tweens.To<float>([&] { return v; }, [&](const float& x) { v = x; }, 1.0f, 1.0f)
        ->SetEase(Ease::OutBack)
        .OnUpdate([&] { peak = std::max(peak, v); });
    Frames(60);
    EXPECT_NEAR(peak, 1.1f, 0.005f);
    EXPECT_EQ(v, 1.0f);
}

// ---- delays and start values ----

TEST_F(TweenWorld, DelayWaitsThenStartsFromTheValueAtThatMoment) {
    float v = 0;
    int starts = 0, updates = 0;
    tweens.To<float>([&] { return v; }, [&](const float& x) { v = x; }, 10.0f, 1.0f)
        ->SetDelay(0.5f)
        .SetEase(Ease::Linear)
        .OnStart([&] { ++starts; })
        .OnUpdate([&] { ++updates; });
    Frames(20);
    v = 4;  // changed during the delay: the tween must start from here
    // Makes 29 frames in all, one short of the 0.5 s delay, so neither callback may have run and
    // the outside write of 4 must stand.
    Frames(9);
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(v, 4.0f);
    Frames(1);  // 0.5 s
    EXPECT_EQ(starts, 1);
    // The delay ends exactly on frame 30 with no time left over, so the first update writes the
    // start value itself.
    EXPECT_NEAR(v, 4.0f, 1e-4f);
    Frames(30);  // half way
    // Half way from 4 to 10. A start value read at creation would give 5 instead.
    EXPECT_NEAR(v, 7.0f, 1e-3f);
    Frames(30);
    EXPECT_EQ(v, 10.0f);
    EXPECT_EQ(starts, 1);
    // One update on the frame where the delay ends, at elapsed time 0, plus 60 for the second that
    // follows.
    EXPECT_EQ(updates, 61);
}

TEST_F(TweenWorld, RelativeEndIsAnOffsetFromTheStart) {
    tr.SetLocalPosition({1, 2, 3});
    // SetRelative comes after the shortcut has been given its end, so the end must stay open to
    // change until the tween starts. The offset (0, 5, 0) on (1, 2, 3) then gives (1, 7, 3).
    DOLocalMove(tr, {0, 5, 0}, 0.5f)->SetRelative();
    Frames(30);
    EXPECT_EQ(tr.localPosition(), Vec3(1, 7, 3));
}

TEST_F(TweenWorld, FromJumpsToTheFromValueAndReturns) {
    tr.SetLocalScale(Vec3(1));
    // From swaps the ends: the given 0 becomes the start and the current scale of 1 becomes the
    // end.
    DOScale(tr, 0.0f, 0.2f)->From();
    EXPECT_EQ(tr.localScale(), Vec3(0));  // at once, before any update
    Frames(12);
    EXPECT_EQ(tr.localScale(), Vec3(1));
}

// ---- loops ----

struct LoopCase {
    const char* name;
    int loops;
    LoopType type;
    // Number of frames stepped before the check. A cycle lasts 30 frames, so 45 is the middle of
    // the second one.
    int frame;
    float expected;  // linear 0 -> 1 over 0.5 s
};

class TweenLoops : public TweenWorld, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoops, ValueAtFrame) {
    const auto& c = GetParam();
    float v = 0;
    tweens.To<float>([&] { return v; }, [&](const float& x) { v = x; }, 1.0f, 0.5f)
        ->SetEase(Ease::Linear)
        .SetLoops(c.loops, c.type);
    Frames(c.frame);
    EXPECT_NEAR(v, c.expected, 1e-4f) << c.name;
}

// A yoyo with an even number of cycles ends at its start and one with an odd number at its end.
// Frames 120 and 200 lie past the end of three cycles (frame 90) and show that the value holds.
// The endless rows step 615 frames, 20 whole cycles and a half, so timing error that builds up
// over 10 s must also stay within the tolerance.
INSTANTIATE_TEST_SUITE_P(Cycles, TweenLoops,
                         ::testing::Values(LoopCase{"RestartSecondCycle", 3, LoopType::Restart, 45, 0.5f},
                                           LoopCase{"RestartEnd", 3, LoopType::Restart, 90, 1.0f},
                                           LoopCase{"RestartAfterEnd", 3, LoopType::Restart, 200, 1.0f},
                                           LoopCase{"YoyoGoingBack", 2, LoopType::Yoyo, 45, 0.5f},
                                           LoopCase{"YoyoEvenEndsAtStart", 2, LoopType::Yoyo, 60, 0.0f},
                                           LoopCase{"YoyoOddEndsAtEnd", 3, LoopType::Yoyo, 120, 1.0f},
                                           LoopCase{"EndlessYoyo", -1, LoopType::Yoyo, 60 * 10 + 15, 0.5f},
                                           LoopCase{"EndlessRestart", -1, LoopType::Restart, 60 * 10 + 15, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenWorld, LoopCallbacksCountCyclesAndCompleteOnce) {
    float v = 0;
    int steps = 0, completes = 0;
    auto t = tweens.To<float>([&] { return v; }, [&](const float& x) { v = x; }, 1.0f, 0.25f);
    t->SetLoops(4, LoopType::Yoyo).OnStepComplete([&] { ++steps; }).OnComplete([&] { ++completes; });
    // A cycle is 15 frames, so frame 59 is one short of the fourth end and only three steps have
    // been counted.
    Frames(59);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(completes, 0);
    Frames(1);
    // The last cycle counts as a step as well as a completion.
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(v, 0.0f);
    // The handle still answers after the tween has completed.
    EXPECT_EQ(t->CompletedLoops(), 4);
}

TEST_F(TweenWorld, EndlessLoopNeverCompletesUntilKilled) {
    float v = 0;
    int completes = 0, kills = 0;
    auto t = tweens.To<float>([&] { return v; }, [&](const float& x) { v = x; }, 1.2f, 0.3f);
    t->SetLoops(-1, LoopType::Yoyo).SetEase(Ease::Linear).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
    // 10 s at 18 frames a cycle is 33 full cycles, none of which may count as completion.
    Frames(600);
    EXPECT_TRUE(t->IsPlaying());
    // Kill runs OnKill but not OnComplete, and the frames after it must not run OnKill a second
    // time.
    t->Kill();
    Frames(10);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(t->IsActive());
}

// ---- callbacks and control ----

TEST_F(TweenWorld, IntegerTweenRoundsAndEndsOnTheTarget) {
    int shown = 5;
    std::vector<int> seen;
    tweens.To<int>([&] { return shown; }, [&](const int& v) { shown = v; }, 123, 0.1f)
        ->SetEase(Ease::Linear)
        .OnUpdate([&] { seen.push_back(shown); });
    Frames(10);
    // 0.1 s is 6 frames, so the other 4 of the 10 steps add no update.
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen.front(), 25);  // 5 + 118 / 6 = 24.67
    EXPECT_EQ(seen.back(), 123);
    // Each step is about 19.7, so rounding can never give the same number twice in a row.
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]);
}

TEST_F(TweenWorld, ZeroDurationCompletesOnTheFirstUpdate) {
    float v = 0;
    int completes = 0;
    tweens.To<float>([&] { return v; }, [&](const float& x) { v = x; }, 3.0f, 0.0f)->OnComplete([&] { ++completes; });
    // Creating the tween writes nothing, even with no duration; the jump to the end waits for the
    // first update.
    EXPECT_EQ(v, 0.0f);
    Frames(1);
    EXPECT_EQ(v, 3.0f);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenWorld, CompleteJumpsToTheEndEvenBeforeStarting) {
    float v = 2;
    std::vector<std::string> events;
    auto t = tweens.To<float>([&] { return v; }, [&](const float& x) { v = x; }, 5.0f, 1.0f);
    // With a delay of 1 s still ahead, Complete has to read the start value itself: the relative
    // end is 2 + 5 = 7. OnStart must also still run, and before OnComplete.
    t->SetDelay(1).SetRelative().OnStart([&] { events.push_back("start"); });
    t->OnComplete([&] { events.push_back("complete"); }).OnKill([&] { events.push_back("kill"); });
    t->Complete();
    EXPECT_EQ(v, 7.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "complete", "kill"}));
    // Complete has already killed the tween, so completing or killing it again must not add a
    // fourth event.
    t->Complete();
    t->Kill(true);
    EXPECT_EQ(events.size(), 3u);
}

TEST_F(TweenWorld, PauseHoldsAndPlayResumes) {
    float v = 0;
    auto t = tweens.To<float>([&] { return v; }, [&](const float& x) { v = x; }, 1.0f, 1.0f);
    t->SetEase(Ease::Linear);
    Frames(15);
    t->Pause();
    EXPECT_FALSE(t->IsPlaying());
    // A paused tween is still active, which is what lets Play pick it up again.
    EXPECT_TRUE(t->IsActive());
    Frames(100);
    // The 100 paused frames add no tween time: 15 frames before and 15 after the pause make 0.5 s.
    EXPECT_NEAR(v, 0.25f, 1e-4f);
    t->Play();
    Frames(15);
    EXPECT_NEAR(v, 0.5f, 1e-4f);
}

TEST_F(TweenWorld, RestartWithoutAutoKillReplaysFromTheSameStart) {
    float v = 1;
    int completes = 0;
    auto t = tweens.To<float>([&] { return v; }, [&](const float& x) { v = x; }, 3.0f, 0.5f);
    // Without auto-kill the finished tween stays active, which Restart relies on.
    t->SetAutoKill(false).OnComplete([&] { ++completes; });
    Frames(30);
    EXPECT_TRUE(t->IsComplete());
    EXPECT_TRUE(t->IsActive());
    t->Restart();
    // Restart writes the first start value back at once. Reading the start again here would give
    // 3, and the replay would not move.
    EXPECT_EQ(v, 1.0f);
    Frames(30);
    EXPECT_EQ(v, 3.0f);
    EXPECT_EQ(completes, 2);
}

// ---- kill by target ----

TEST_F(TweenWorld, KillByTargetStopsWithoutCompletionAndLeavesOthers) {
    GameObject& other = world.CreateObject("Other");
    int completes = 0;
    // Two separate tweens share the transform as target, so killing by target must find both and
    // return 2.
    DOLocalMove(tr, {10, 0, 0}, 1.0f)->OnComplete([&] { ++completes; });
    DOScale(tr, 2.0f, 1.0f)->OnComplete([&] { ++completes; });
    DOLocalMove(other.transform(), {0, 10, 0}, 0.5f)->OnComplete([&] { ++completes; });
    Frames(15);
    // Taken before the kill, so the later comparison also shows that the kill itself does not move
    // the object.
    const Vec3 held = tr.localPosition();
    EXPECT_EQ(tweens.Kill(&tr), 2);
    EXPECT_FALSE(tweens.IsTweening(&tr));
    Frames(60);
    EXPECT_EQ(tr.localPosition(), held);
    EXPECT_EQ(completes, 1);  // only the other object's
    EXPECT_EQ(other.transform().localPosition(), Vec3(0, 10, 0));
}

TEST_F(TweenWorld, KillWithCompleteJumpsToTheEndAndCompletesOnce) {
    int completes = 0;
    Vec3 atCompletion{};
    DOMove(tr, {4, 5, 6}, 1.0f)->OnComplete([&] {
        ++completes;
        // Reads the transform from inside the callback: the jump to the end must be written before
        // OnComplete runs.
        atCompletion = tr.position();
    });
    Frames(10);
    EXPECT_EQ(DOKill(tr, true), 1);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(atCompletion, Vec3(4, 5, 6));
    Frames(60);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenWorld, DestroyedTargetStopsWithoutUpdateOrCompletion) {
    int updates = 0, completes = 0;
    DOLocalMove(tr, {10, 0, 0}, 0.5f)->OnUpdate([&] { ++updates; }).OnComplete([&] { ++completes; });
    Frames(5);
    ASSERT_EQ(updates, 5);
    // The transform goes with its object, so from here on the test reads only its own counters and
    // never tr.
    world.Destroy(obj);
    Frames(60);
    EXPECT_EQ(updates, 5);
    EXPECT_EQ(completes, 0);
    // The dead tween is dropped from the manager, not just skipped on each frame.
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenWorld, SharedTargetGoneStopsTheTween) {
    auto owner = std::make_shared<float>(0.0f);
    // The lambdas get a raw pointer on purpose. Capturing owner would keep the float alive, and
    // the reset below would no longer end its life.
    float* value = owner.get();
    int updates = 0;
    tweens
        .To<float>([value] { return *value; }, [value](const float& v) { *value = v; }, 1.0f, 1.0f,
                   TweenTarget::Shared(owner))
        ->OnUpdate([&] { ++updates; });
    Frames(2);
    owner.reset();  // the setter would now write freed memory (ASan catches it)
    Frames(5);
    EXPECT_EQ(updates, 2);
}

TEST_F(TweenWorld, HandlesOutlivingTheirTargetOrWorldAreInert) {
    int callbacks = 0;
    auto onDeadTarget = DOLocalMove(tr, {1, 0, 0}, 1.0f);
    onDeadTarget->OnComplete([&] { ++callbacks; }).OnKill([&] { ++callbacks; });
    world.Destroy(obj);
    onDeadTarget->Kill(true);  // would write the transform and run callbacks that reach it
    EXPECT_FALSE(onDeadTarget->IsActive());
    // Neither OnComplete nor OnKill runs once the target is gone, although Kill was asked to
    // complete.
    EXPECT_EQ(callbacks, 0);

    // Declared outside the block so that the handle outlives the World that made the tween.
    TweenPtr kept;
    {
        World other;
        GameObject& o = other.CreateObject("Gone");
        kept = DOMove(o.transform(), {1, 1, 1}, 1.0f);
        kept->OnComplete([&] { ++callbacks; });
        other.StepFrames(2);
    }
    // The World and the transform no longer exist, so both calls must return without reaching
    // either.
    kept->Complete();
    kept->Restart();
    EXPECT_FALSE(kept->IsActive());
    EXPECT_EQ(callbacks, 0);
}

// ---- time ----

TEST_F(TweenWorld, TimeScaleZeroFreezesScaledTweensOnly) {
    float scaled = 0, unscaled = 0;
    int scaledUpdates = 0;
    tweens.To<float>([&] { return scaled; }, [&](const float& v) { scaled = v; }, 1.0f, 0.5f)
        ->SetEase(Ease::Linear)
        .OnUpdate([&] { ++scaledUpdates; });
    tweens.To<float>([&] { return unscaled; }, [&](const float& v) { unscaled = v; }, 1.0f, 0.5f)
        ->SetEase(Ease::Linear)
        .SetUpdate(true);
    Frames(6);
    world.clock().SetTimeScale(0);
    Frames(24);
    // Only the 6 frames before the freeze count: 0.1 s of 0.5 s is 0.2.
    EXPECT_NEAR(scaled, 0.2f, 1e-4f);
    // A frozen tween gets no OnUpdate calls either, rather than calls that change nothing.
    EXPECT_EQ(scaledUpdates, 6);
    EXPECT_EQ(unscaled, 1.0f);
    world.clock().SetTimeScale(2);
    // 0.4 s is left, and at double speed 12 frames cover exactly that.
    Frames(12);
    EXPECT_EQ(scaled, 1.0f);
}

// ---- order and re-entrancy ----

TEST_F(TweenWorld, TweensRunInCreationOrderSoTheLastOneWins) {
    float v = 0;
    tweens.To<float>([&] { return v; }, [&](const float& x) { v = x; }, 100.0f, 1.0f)->OnUpdate([&] {
        log.push_back("first");
    });
    tweens.To<float>([&] { return v; }, [&](const float& x) { v = x; }, -100.0f, 1.0f)->OnUpdate([&] {
        log.push_back("second");
    });
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
    // On the first frame the first tween writes about 3.3, then the second writes below zero. This
    // holds whether the second starts from 0 (about -3.3) or from the value just written (about
    // -0.1).
    EXPECT_LT(v, 0.0f);
}

TEST_F(TweenWorld, TweenCreatedInACallbackStartsOnTheNextUpdate) {
    float a = 0, b = 0;
    int bUpdates = 0;
    TweenPtr created;
    tweens.To<float>([&] { return a; }, [&](const float& x) { a = x; }, 1.0f, 2 * kDt)->OnComplete([&] {
        // Adds a tween while the manager is in the middle of an update, in the frame where the
        // first one completes.
        created = tweens.To<float>([&] { return b; }, [&](const float& x) { b = x; }, 1.0f, 3 * kDt);
        created->SetEase(Ease::Linear).OnUpdate([&] { ++bUpdates; });
    });
    Frames(2);
    ASSERT_TRUE(created);
    // The new tween must not be stepped in the frame that created it, so it has no update yet and
    // reaches a third of its way on frame 3.
    EXPECT_EQ(bUpdates, 0);
    EXPECT_EQ(b, 0.0f);
    Frames(1);
    EXPECT_EQ(bUpdates, 1);
    EXPECT_NEAR(b, 1.0f / 3.0f, 1e-4f);
    Frames(2);
    EXPECT_EQ(b, 1.0f);
}

TEST_F(TweenWorld, KillingDuringAnUpdateIsSafe) {
    float a = 0, b = 0, c = 0;
    int bUpdates = 0;
    TweenPtr tb, tc;
    auto ta = tweens.To<float>([&] { return a; }, [&](const float& x) { a = x; }, 1.0f, 1.0f);
    tb = tweens.To<float>([&] { return b; }, [&](const float& x) { b = x; }, 1.0f, 1.0f);
    tc = tweens.To<float>([&] { return c; }, [&](const float& x) { c = x; }, 1.0f, 1.0f);
    tb->OnUpdate([&] { ++bUpdates; });
    // The first tween kills itself and the second; the kill-all from the third clears everything.
    ta->OnUpdate([&] {
        // tb was created after ta and so would run later in this same frame. Killing it here must
        // prevent even its first update.
        tb->Kill();
        // Ends the tween whose callback is running, so its state has to last until the callback
        // returns.
        ta->Kill();
    });
    tc->OnUpdate([&] { tweens.KillAll(); });
    // All the kills happen in the first frame; the other two run with no tween left.
    Frames(3);
    EXPECT_EQ(bUpdates, 0);
    EXPECT_FALSE(ta->IsActive());
    EXPECT_FALSE(tc->IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0u);
    // The third tween wrote its value before its callback cleared everything.
    EXPECT_GT(c, 0.0f);
}

// ---- the setter of value tweens ----

float g_written = 0;
// A plain function cannot capture, so it writes to a global that the test reads instead of its
// local.
void WriteGlobal(const float& v) { g_written = v; }

// Small captures stay in place, large ones go to the heap; a std::function
// or a function pointer is taken as it is. Each must survive being moved
// twice and release its captures when cleared.
TEST(TweenSetter, KeepsWhatItWasMadeFromThroughMovesAndReleasesIt) {
    struct Case {
        const char* name;
        // Builds the setter under test. The token is a counter for the captures: as long as a copy
        // of the closure lives, its use count stays above 1.
        std::function<TweenSetter<float>(float* out, std::shared_ptr<int> token)> make;
        bool readsGlobal = false;
    };
    const Case cases[] = {
        {.name = "small lambda",
         .make = [](float* out, std::shared_ptr<int> token) {
             return TweenSetter<float>([out, token](const float& v) { *out = v; });
         }},
        {.name = "large lambda",
         .make = [](float* out, std::shared_ptr<int> token) {
             // 64 bytes of padding on common platforms make the closure large. The setter reads
             // the last element, which is 0, so the result is unchanged but damage to the captured
             // array would show.
             std::array<double, 8> pad{};
             return TweenSetter<float>([out, token, pad](const float& v) { *out = v + static_cast<float>(pad[7]); });
         }},
        {.name = "std::function",
         .make = [](float* out, std::shared_ptr<int> token) {
             // f is destroyed on return, so the setter needs a copy of its own.
             std::function<void(const float&)> f = [out, token](const float& v) { *out = v; };
             return TweenSetter<float>(f);
         }},
        {.name = "function pointer",
         .make = [](float*, std::shared_ptr<int>) { return TweenSetter<float>(&WriteGlobal); },
         .readsGlobal = true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float out = 0;
        g_written = 0;
        auto token = std::make_shared<int>(0);
        TweenSetter<float> first = c.make(&out, token);
        // The first move goes through the constructor and the next through assignment, so both
        // paths are covered. Each source must report empty afterwards.
        TweenSetter<float> second(std::move(first));
        TweenSetter<float> third;
        third = std::move(second);
        EXPECT_FALSE(first);
        EXPECT_FALSE(second);
        ASSERT_TRUE(third);
        third(2.5f);
        EXPECT_EQ(c.readsGlobal ? g_written : out, 2.5f);
        third = nullptr;
        EXPECT_FALSE(third);
        // Only the test's own pointer is left. A higher count would mean a closure was leaked, or
        // left behind in a moved-from setter.
        EXPECT_EQ(token.use_count(), 1);
    }
}

TEST_F(TweenWorld, AnEmptySetterIsEmptyLikeAStdFunction) {
    void (*none)(const float&) = nullptr;
    // The last two wrap something that exists but cannot be called, so the setter has to look into
    // its source to know it is empty.
    TweenSetter<float> empties[] = {TweenSetter<float>(), TweenSetter<float>(nullptr),
                                    TweenSetter<float>(std::function<void(const float&)>()), TweenSetter<float>(none)};
    for (const TweenSetter<float>& empty : empties) {
        EXPECT_FALSE(empty);
        EXPECT_THROW(empty(1.0f), std::bad_function_call);
    }
    // A tween without a setter runs to its end without writing anything.
    bool done = false;
    tweens.To<float>([] { return 0.0f; }, nullptr, 1.0f, 0.1f)->OnComplete([&] { done = true; });
    // The tween needs 6 of these 10 frames.
    Frames(10);
    EXPECT_TRUE(done);
}

TEST_F(TweenWorld, EachWorldHasItsOwnManager) {
    TweenManager* mine = &TweenManager::Of(world);
    EXPECT_EQ(mine, &tweens);
    {
        World second;
        EXPECT_NE(&TweenManager::Of(second), mine);
        // While the second World lives, Current names its manager and not that of the fixture's
        // World.
        EXPECT_EQ(&TweenManager::Current(), &TweenManager::Of(second));
    }
    // Destroying the second World leaves the first one's manager in place.
    EXPECT_EQ(&TweenManager::Of(world), mine);
}

}  // namespace
}  // namespace engine
