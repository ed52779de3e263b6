// Sequences: placement (Append, Join, Insert, Prepend, intervals,
// callbacks), order within a frame, loops, kill by target reaching inside,
// targets that die inside, unscaled sequences.
#include <gtest/gtest.h>

#include "tween_fixture.h"

namespace engine {
namespace {

using testing::TweenWorld;

// Adds a shared event log to the tween fixture. An entry is a name, a sign and the frame number: +
// for a start, - for a completion and @ for a callback. Comparing the whole vector therefore
// checks the frame of each event and also the order of events within one frame.
class SequenceWorld : public TweenWorld {
protected:
    // A linear 0 -> 1 tween of a named float that logs its start and end.
    TweenPtr Track(const std::string& name, float& v, float duration) {
        // The getter and setter hold v by reference, so the float must outlive the tween. The
        // tests declare their floats before creating the sequence.
        auto t = tweens.To<float>([&v] { return v; }, [&v](const float& x) { v = x; }, 1.0f, duration);
        t->SetEase(Ease::Linear);
        t->OnStart([this, name] { log.push_back(name + "+" + std::to_string(world.clock().frameCount())); });
        t->OnComplete([this, name] { log.push_back(name + "-" + std::to_string(world.clock().frameCount())); });
        return t;
    }
    Tween::Callback Mark(const std::string& name) {
        return [this, name] { log.push_back(name + "@" + std::to_string(world.clock().frameCount())); };
    }
};

TEST_F(SequenceWorld, AppendJoinInsertPlaceTweensOnTheTimeline) {
    float a = 0, b = 0, c = 0, d = 0;
    auto seq = tweens.CreateSequence();
    seq->Append(Track("a", a, 0.5f))          // 0.0 .. 0.5
        .Join(Track("b", b, 0.25f))           // 0.0 .. 0.25
        .Append(Track("c", c, 0.5f))          // 0.5 .. 1.0
        .Insert(0.25f, Track("d", d, 1.0f));  // 0.25 .. 1.25
    // The length is the latest end on the timeline, here that of d at 0.25 + 1.0, and not the end
    // of the last tween appended.
    EXPECT_FLOAT_EQ(seq->Duration(), 1.25f);
    Frames(15);  // 0.25 s
    EXPECT_NEAR(a, 0.5f, 1e-4f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(c, 0.0f);
    Frames(30);  // 0.75 s
    EXPECT_EQ(a, 1.0f);
    EXPECT_NEAR(c, 0.5f, 1e-4f);
    EXPECT_NEAR(d, 0.5f, 1e-4f);
    Frames(30);  // 1.25 s
    EXPECT_EQ(c, 1.0f);
    EXPECT_EQ(d, 1.0f);
    // The frames follow from 60 per second: 0.25 s is frame 15 and 0.5 s is frame 30. Where one
    // tween ends at the moment another starts, the end is logged first, as with b and d on frame
    // 15.
    EXPECT_EQ(log, (std::vector<std::string>{"a+1", "b+1", "b-15", "d+15", "a-30", "c+30", "c-60", "d-75"}));
    EXPECT_FALSE(seq->IsActive());
}

TEST_F(SequenceWorld, CallbacksRunBetweenTheTweensAroundThem) {
    float a = 0, b = 0;
    auto seq = tweens.CreateSequence();
    seq->AppendCallback(Mark("begin"))
        .Append(Track("a", a, 0.1f))
        .AppendCallback(Mark("mid"))
        .Append(Track("b", b, 0.1f))
        .AppendCallback(Mark("end"));
    seq->OnComplete(Mark("done"));
    Frames(20);
    // Each tween lasts 6 frames. On frame 6 the end of a, the callback and the start of b all
    // happen in timeline order, with no frame lost between them. The sequence's own completion
    // comes after its last callback.
    EXPECT_EQ(log, (std::vector<std::string>{"begin@1", "a+1", "a-6", "mid@6", "b+6", "b-12", "end@12", "done@12"}));
}

TEST_F(SequenceWorld, CallbacksStillRunInOrderWhenOneFrameSpansEverything) {
    float a = 0, b = 0;
    auto seq = tweens.CreateSequence();
    seq->Append(Track("a", a, 0.01f)).AppendCallback(Mark("mid")).Append(Track("b", b, 0.005f));
    Frames(1);  // 1/60 s covers the whole 0.015 s
    EXPECT_EQ(log, (std::vector<std::string>{"a+1", "a-1", "mid@1", "b+1", "b-1"}));
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 1.0f);
}

TEST_F(SequenceWorld, IntervalsShiftWhatFollowsOrPrecedes) {
    float a = 0, b = 0;
    auto seq = tweens.CreateSequence();
    // PrependInterval is called last but moves everything already placed by 0.25 s. So a runs from
    // 0.25 to 0.5 and b from 1.0 to 1.25, which gives frames 15, 30, 60 and 75.
    seq->Append(Track("a", a, 0.25f)).AppendInterval(0.5f).Append(Track("b", b, 0.25f)).PrependInterval(0.25f);
    EXPECT_FLOAT_EQ(seq->Duration(), 1.25f);
    Frames(75);
    EXPECT_EQ(log, (std::vector<std::string>{"a+15", "a-30", "b+60", "b-75"}));
}

TEST_F(SequenceWorld, PrependPutsATweenFirst) {
    float a = 0, b = 0;
    auto seq = tweens.CreateSequence();
    // Prepending b moves a from 0 to 0.5 s, so a starts on frame 30, when b ends.
    seq->Append(Track("a", a, 0.25f)).Prepend(Track("b", b, 0.5f));
    Frames(45);
    EXPECT_EQ(log, (std::vector<std::string>{"b+1", "b-30", "a+30", "a-45"}));
}

TEST_F(SequenceWorld, NestedTweensReadTheirStartWhenReached) {
    // The change label: down with bounce-out, hold, back up with bounce-in.
    tr.SetLocalPosition({5, 0, 0});
    auto seq = tweens.CreateSequence();
    // The second move names only its end, 0. Its start has to be read when the timeline reaches it
    // at 1.1 s, where y is -100; read at creation it would be 0, and the label would not travel
    // back.
    seq->Append(DOLocalMoveY(tr, -100, 0.3f)->SetEase(Ease::OutBounce).Ptr())
        .AppendInterval(0.8f)
        .Append(DOLocalMoveY(tr, 0, 0.3f)->SetEase(Ease::InBounce).Ptr());
    Frames(9);  // 0.15 s
    EXPECT_NEAR(tr.localPosition().y, -100 * Evaluate(Ease::OutBounce, 0.5f), 1e-3f);
    Frames(9 + 42);  // 1.0 s: holding
    EXPECT_EQ(tr.localPosition(), Vec3(5, -100, 0));
    // 75 frames have now run. The second move is (1.25 - 1.1) / 0.3 = 0.5 of the way through,
    // hence the 0.5 passed to Evaluate.
    Frames(15);  // 1.25 s
    EXPECT_NEAR(tr.localPosition().y, -100 + 100 * Evaluate(Ease::InBounce, 0.5f), 1e-3f);
    Frames(9);
    EXPECT_EQ(tr.localPosition(), Vec3(5, 0, 0));
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(SequenceWorld, LoopsReplayTweensAndCallbacks) {
    float a = 0;
    int completes = 0;
    auto seq = tweens.CreateSequence();
    seq->Append(Track("a", a, 0.25f)).AppendCallback(Mark("cb"));
    seq->SetLoops(2).OnComplete([&] { ++completes; });
    Frames(20);  // second cycle, 5 frames in
    EXPECT_NEAR(a, 5.0f / 15.0f, 1e-4f);
    Frames(10);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(completes, 1);
    // There is just one "a+": OnStart fires once over all cycles, while the nested completion and
    // the callback repeat in each. The sequence's own OnComplete waits for the last cycle.
    EXPECT_EQ(log, (std::vector<std::string>{"a+1", "a-15", "cb@15", "a-30", "cb@30"}));
}

TEST_F(SequenceWorld, YoyoPlaysTheTimelineBackwards) {
    float a = 0, b = 0;
    auto seq = tweens.CreateSequence();
    seq->Append(Track("a", a, 0.25f)).Append(Track("b", b, 0.25f));
    // 30 frames forward are followed by 30 backward, so b is undone before a is touched. Eight
    // frames into a's way back it has lost 8/15 and stands at 7/15.
    seq->SetLoops(2, LoopType::Yoyo);
    Frames(30);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 1.0f);
    Frames(15);  // back through b
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 0.0f);
    Frames(8);
    EXPECT_NEAR(a, 7.0f / 15.0f, 1e-4f);
    Frames(7);
    EXPECT_EQ(a, 0.0f);
    EXPECT_FALSE(seq->IsActive());
}

TEST_F(SequenceWorld, KillByTargetReachesIntoSequences) {
    GameObject& other = world.CreateObject("Other");
    int seqCompletes = 0, laterCallbacks = 0;
    auto seq = tweens.CreateSequence();
    seq->Append(DOLocalMoveX(other.transform(), 1, 0.25f)).Append(DOLocalMoveX(tr, 10, 0.5f)).AppendCallback([&] {
        ++laterCallbacks;
    });
    seq->OnComplete([&] { ++seqCompletes; });
    Frames(20);
    EXPECT_TRUE(tweens.IsTweening(&tr));
    // The target belongs to a nested tween, yet the whole sequence stops, and the return value
    // counts it as one. Neither the callback still ahead nor OnComplete runs.
    EXPECT_EQ(tweens.Kill(&tr), 1);
    const Vec3 held = tr.localPosition();
    Frames(60);
    EXPECT_EQ(tr.localPosition(), held);
    EXPECT_EQ(seqCompletes, 0);
    EXPECT_EQ(laterCallbacks, 0);
    EXPECT_FALSE(seq->IsActive());
}

TEST_F(SequenceWorld, KillByTargetWithCompleteFinishesTheWholeSequence) {
    GameObject& other = world.CreateObject("Other");
    int seqCompletes = 0, laterCallbacks = 0;
    auto seq = tweens.CreateSequence();
    seq->Append(DOLocalMoveX(tr, 10, 0.5f)).Append(DOLocalMoveY(other.transform(), 3, 0.5f)).AppendCallback([&] {
        ++laterCallbacks;
    });
    seq->OnComplete([&] { ++seqCompletes; });
    Frames(5);
    // At frame 5 the second tween has not begun, but completing carries the timeline to its end: y
    // reaches 3 and the callback and OnComplete run once each. The 60 frames that follow show that
    // they do not run again.
    EXPECT_EQ(tweens.Kill(&tr, true), 1);
    EXPECT_EQ(tr.localPosition().x, 10.0f);
    EXPECT_EQ(other.transform().localPosition().y, 3.0f);
    EXPECT_EQ(laterCallbacks, 1);
    EXPECT_EQ(seqCompletes, 1);
    Frames(60);
    EXPECT_EQ(seqCompletes, 1);
    EXPECT_EQ(laterCallbacks, 1);
}

TEST_F(SequenceWorld, ADestroyedNestedTargetStopsTheSequenceSilently) {
    int callbacks = 0, completes = 0;
    auto seq = tweens.CreateSequence();
    seq->Append(DOLocalMoveX(tr, 10, 0.25f)).AppendCallback([&] { ++callbacks; });
    seq->OnComplete([&] { ++completes; });
    Frames(3);
    // The target dies on frame 3, well before the callback at 0.25 s. The sequence is dropped as
    // if killed without completing, so neither counter moves.
    world.Destroy(obj);
    Frames(30);
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(SequenceWorld, UnscaledSequenceRunsWhilePausedAndIgnoresNestedSettings) {
    float a = 0;
    world.clock().SetTimeScale(0);
    auto inner = Track("a", a, 0.25f);
    // Asks for scaled time, which stands still at time scale 0. Once the tween is nested, the
    // setting of the sequence decides, so a still reaches 1.
    inner->SetUpdate(false);
    auto seq = tweens.CreateSequence();
    seq->Append(inner).SetUpdate(true);
    Frames(15);
    EXPECT_EQ(a, 1.0f);
    EXPECT_TRUE(inner->IsNested());
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(SequenceWorld, NestedTweenHandlesControlTheSequence) {
    float a = 0, b = 0;
    auto first = Track("a", a, 0.25f);
    auto seq = tweens.CreateSequence();
    seq->Append(first).Append(Track("b", b, 0.25f));
    Frames(5);
    first->Kill();  // a nested tween is not run on its own: this stops the sequence
    EXPECT_FALSE(seq->IsActive());
    Frames(30);
    EXPECT_EQ(b, 0.0f);
}

TEST_F(SequenceWorld, AStartedSequenceRefusesNewItemsAndATweenJoinsOneSequenceOnly) {
    float a = 0, b = 0;
    auto t = Track("a", a, 0.25f);
    auto seq = tweens.CreateSequence();
    auto second = tweens.CreateSequence();
    seq->Append(t);
    second->Append(t);  // already nested elsewhere
    EXPECT_EQ(second->ItemCount(), 0u);
    // A single frame is enough to start the sequence and close it to additions. The later Append
    // is ignored without an error, leaving the count and the duration as they were.
    Frames(1);
    seq->Append(Track("b", b, 0.25f));
    EXPECT_EQ(seq->ItemCount(), 1u);
    EXPECT_FLOAT_EQ(seq->Duration(), 0.25f);
}

TEST_F(SequenceWorld, SequencesNest) {
    float a = 0, b = 0;
    auto inner = tweens.CreateSequence();
    inner->Append(Track("a", a, 0.25f)).AppendCallback(Mark("inner"));
    // The loops are set before inner is appended, so outer reserves both cycles: 0.25 + 2 * 0.25 +
    // 0.25 = 1.0 s. That puts the start of b on frame 45.
    inner->SetLoops(2);
    auto outer = tweens.CreateSequence();
    outer->AppendInterval(0.25f).Append(inner).Append(Track("b", b, 0.25f));
    EXPECT_FLOAT_EQ(outer->Duration(), 1.0f);
    Frames(60);
    EXPECT_EQ(log, (std::vector<std::string>{"a+15", "a-30", "inner@30", "a-45", "inner@45", "b+45", "b-60"}));
    EXPECT_EQ(b, 1.0f);
}

TEST_F(SequenceWorld, SequenceOnlyOfCallbacks) {
    auto seq = tweens.CreateSequence();
    // InsertCallback extends the timeline although no tween fills it: the sequence stays alive
    // until 0.5 s, which is frame 30. The callback at time 0 runs on the first frame and not
    // during the call that adds it.
    seq->AppendCallback(Mark("now")).InsertCallback(0.5f, Mark("later"));
    Frames(40);
    EXPECT_EQ(log, (std::vector<std::string>{"now@1", "later@30"}));
}

}  // namespace
}  // namespace engine
