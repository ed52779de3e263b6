// Animator: parameters, transitions with cross-fades, speed, events and root
// motion, stepped on a World's fixed clock.
#include "engine/anim/animator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/content.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {
namespace {

// Records the animation events it receives, in order.
class EventRecorder : public Behaviour {
public:
    // Step appends its argument, so a foot of 2 is kept as "Step2" and one list checks order and
    // arguments together.
    std::vector<std::string> calls;
    void InstantiateBall() { calls.push_back("InstantiateBall"); }
    void ShootBall() { calls.push_back("ShootBall"); }
    void Step(int foot) { calls.push_back("Step" + std::to_string(foot)); }
    // The names given here must match the "function" values in kController, because clip events
    // refer to these methods by name.
    static void Describe(TypeBuilder<EventRecorder>& t) {
        t.Method("InstantiateBall", &EventRecorder::InstantiateBall)
            .Method("ShootBall", &EventRecorder::ShootBall)
            .Method("Step", &EventRecorder::Step);
    }
};

// Counts the callbacks and keeps the last delta but moves nothing itself, so an unmoved transform
// shows that the Animator left the movement to the receiver.
class MoveCounter : public Behaviour, public AnimatorMoveReceiver {
public:
    int moves = 0;
    Vec3 lastDelta{0};
    void OnAnimatorMove() override {
        ++moves;
        lastDelta = GetComponent<Animator>()->deltaPosition();
    }
};

// Speed moves the machine between Idle and Walk around 0.1, the Throw trigger cuts in from any
// state, and Throw goes back by exit time alone. Walk lists its 0.75 event before its 0.25 one, so
// the event order test depends on sorting by time and not on the order of the text.
const char* kController = R"({
  "parameters": [ { "name": "Speed", "type": "float" }, { "name": "Throw", "type": "trigger" },
                  { "name": "Grounded", "type": "bool", "default": true }, { "name": "Combo", "type": "int", "default": 2 } ],
  "defaultState": "Idle",
  "states": [
    { "name": "Idle", "clip": { "length": 1, "loop": true } },
    { "name": "Walk", "clip": { "length": 1, "loop": true,
        "events": [ { "time": 0.75, "function": "Step", "argument": 2 }, { "time": 0.25, "function": "Step", "argument": 1 } ],
        "rootMotion": { "velocity": [0, 0, 2], "scaleParameter": "Speed" } } },
    { "name": "Throw", "clip": { "length": 0.8,
        "events": [ { "time": 0.2, "function": "InstantiateBall" }, { "time": 0.45, "function": "ShootBall" } ] } }
  ],
  "transitions": [
    { "from": "Idle", "to": "Walk", "duration": 0.25, "conditions": [ { "parameter": "Speed", "mode": "greater", "threshold": 0.1 } ] },
    { "from": "Walk", "to": "Idle", "duration": 0.25, "conditions": [ { "parameter": "Speed", "mode": "less", "threshold": 0.1 } ] },
    { "from": "Any", "to": "Throw", "duration": 0, "conditions": [ { "parameter": "Throw", "mode": "if" } ] },
    { "from": "Throw", "to": "Idle", "exitTime": 1.0, "duration": 0.1 }
  ]
})";

class AnimatorTest : public ::testing::Test {
protected:
    // Runs before each test, so both registrations repeat within one process and must tolerate
    // that. A controller that fails to parse stops the test here with the parser's message, before
    // a null one could reach the Animator.
    void SetUp() override {
        TypeRegistry::Get().Register<EventRecorder>("AnimTestEventRecorder");
        RegisterAnimTypes();
        std::string error;
        controller = AnimatorController::FromText(kController, &error);
        ASSERT_TRUE(controller) << error;
        GameObject& go = world.CreateObject("Hand");
        recorder = &go.AddComponent<EventRecorder>();
        animator = &go.AddComponent<Animator>();
        animator->SetController(controller);
    }
    // Adding 0.5 before the cast rounds to the nearest frame, so a product just below a whole
    // number does not lose one. At 60 frames a second, 2.5 s becomes 150 frames.
    void StepSeconds(double s) {
        const int frames = static_cast<int>(s * world.clock().targetFrameRate() + 0.5);
        world.StepFrames(frames);
    }

    World world;
    std::shared_ptr<AnimatorController> controller;
    EventRecorder* recorder = nullptr;
    Animator* animator = nullptr;
};

// A value set through the hash must be readable through the name and the other way round, and
// names that differ only in case must hash differently.
TEST_F(AnimatorTest, ParametersByNameAndHash) {
    EXPECT_TRUE(animator->GetBool("Grounded"));
    EXPECT_EQ(animator->GetInteger("Combo"), 2);
    animator->SetFloat(Animator::StringToHash("Speed"), 0.5f);
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 0.5f);
    animator->SetInteger("Combo", 7);
    EXPECT_EQ(animator->GetInteger(Animator::StringToHash("Combo")), 7);
    animator->SetBool("Grounded", false);
    EXPECT_FALSE(animator->GetBool("Grounded"));
    EXPECT_NE(Animator::StringToHash("Speed"), Animator::StringToHash("speed"));

    LogCapture log;
    animator->SetFloat("NoSuchParam", 1);
    EXPECT_FLOAT_EQ(animator->GetFloat("NoSuchParam"), 0);
    EXPECT_TRUE(log.Count(LogLevel::Warning) >= 1);
    animator->SetFloat("Speed", NAN);  // ignored
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 0.5f);
}

TEST_F(AnimatorTest, TransitionCrossFadesForItsDuration) {
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Idle"));
    animator->SetFloat("Speed", 1);
    world.Step();
    // One step only starts the fade: until it ends, Idle stays the current state and Walk is the
    // next one.
    ASSERT_TRUE(animator->IsInTransition());
    EXPECT_EQ(animator->GetNextAnimatorStateInfo().name, "Walk");
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().name, "Idle");
    // Root motion fades in with the Walk state's weight.
    const float early = glm::length(animator->deltaPosition());
    world.StepFrames(5);
    EXPECT_GT(glm::length(animator->deltaPosition()), early);
    world.StepFrames(10);  // 16 frames > 0.25 s
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().name, "Walk");
    EXPECT_NEAR(glm::length(animator->velocity()), 2.0f, 1e-3f);
}

TEST_F(AnimatorTest, SpeedZeroFreezesTimeEventsAndMotion) {
    animator->Play("Walk");
    // Speed must be above 0.1 before the first step, or Walk's transition would start a fade back
    // to Idle.
    animator->SetFloat("Speed", 1);
    // Six frames are 0.1 s, short of Walk's first event at 0.25, so the empty list below shows
    // that the 120 frozen frames, two seconds, raised nothing.
    world.StepFrames(6);
    const float t = animator->GetCurrentAnimatorStateInfo().normalizedTime;
    const Vec3 pos = animator->transform().position();
    animator->speed = 0;
    world.StepFrames(120);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo().normalizedTime, t);
    EXPECT_TRUE(recorder->calls.empty());
    EXPECT_EQ(animator->transform().position(), pos);
    EXPECT_EQ(animator->velocity(), Vec3{0});
    animator->speed = 2;  // twice as fast
    // Six frames at double speed advance the 1 s clip by 2 * 6 / 60 = 0.2 of its length, counted
    // from the frozen time: the pause leaves no jump.
    world.StepFrames(6);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo().normalizedTime, t + 0.2f, 1e-4f);
}

TEST_F(AnimatorTest, EventsFireInTimeOrderOncePerLoop) {
    animator->SetFloat("Speed", 1);  // stays in Walk
    animator->Play("Walk");
    // Events fall at 0.25, 0.75, 1.25, 1.75 and 2.25 s; the next, at 2.75, lies beyond the run,
    // hence three Step1 and two Step2.
    StepSeconds(2.5);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"Step1", "Step2", "Step1", "Step2", "Step1"}));
}

TEST_F(AnimatorTest, ThrowClipRaisesBothEventsThenReturnsToIdle) {
    animator->SetTrigger("Throw");
    world.Step();
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().name, "Throw");
    EXPECT_FALSE(animator->GetBool("Throw"));  // consumed
    // Throw exits at normalized time 1.0, which is 0.8 s, and then fades for 0.1 s; 1.2 s leaves
    // room for both, so Idle is current again.
    StepSeconds(1.2);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"InstantiateBall", "ShootBall"}));
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().name, "Idle");
}

TEST_F(AnimatorTest, InterruptedClipEventsDoNotFire) {
    animator->Play("Throw");
    StepSeconds(0.3);  // past InstantiateBall (0.2), before ShootBall (0.45)
    ASSERT_EQ(recorder->calls, std::vector<std::string>{"InstantiateBall"});
    // From this call on Throw is the outgoing state, whose events must stay silent even though its
    // time still advances.
    animator->CrossFade("Idle", 0.4f);  // Throw keeps playing under the fade past 0.45
    StepSeconds(1.0);
    EXPECT_EQ(recorder->calls, std::vector<std::string>{"InstantiateBall"});
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().name, "Idle");
}

TEST_F(AnimatorTest, RootMotionGoesToTheTransformOrToTheReceiver) {
    animator->Play("Walk");
    animator->SetFloat("Speed", 0.5f);                   // scales the clip's 2 m/s
    animator->transform().SetRotation(Euler(0, 90, 0));  // facing +X
    // The clip moves along local Z at 2 * 0.5 = 1 m/s and the turn makes that world X, so 60
    // frames give 1 m on X and nothing on Z.
    world.StepFrames(60);
    EXPECT_NEAR(animator->transform().position().x, 1.0f, 0.02f);
    EXPECT_NEAR(animator->transform().position().z, 0.0f, 1e-3f);

    animator->applyRootMotion = false;
    const Vec3 held = animator->transform().position();
    world.StepFrames(10);
    EXPECT_EQ(animator->transform().position(), held);

    animator->applyRootMotion = true;
    // With a receiver on the object, each frame calls it once and the transform is left alone, so
    // `held` is still the expected position at the end.
    auto& counter = animator->gameObject().AddComponent<MoveCounter>();
    world.StepFrames(10);
    EXPECT_EQ(counter.moves, 10);
    EXPECT_NEAR(counter.lastDelta.x, 1.0f / 60, 1e-4f);
    EXPECT_EQ(animator->transform().position(), held);  // the receiver applies nothing
}

// The controller names no default state; the distances below hold only if Stride, the first
// listed, is the one that starts.
TEST(AnimatorRootMotion, CurveAddsACycleEachLoopAndAngularVelocityTurns) {
    World world;
    std::string error;
    auto c = AnimatorController::FromText(R"({
      "parameters": [ { "name": "Turn", "type": "bool" } ],
      "states": [
        { "name": "Stride", "clip": { "length": 1, "loop": true,
            "rootMotion": { "curve": [ { "time": 0, "position": [0, 0, 0] }, { "time": 0.5, "position": [0, 0, 0.8] },
                                       { "time": 1, "position": [0, 0, 1] } ] } } },
        { "name": "Spin", "clip": { "length": 1, "loop": true, "rootMotion": { "angularVelocity": [0, 90, 0] } } } ],
      "transitions": [ { "from": "Any", "to": "Spin", "conditions": [ { "parameter": "Turn", "mode": "if" } ] } ]
    })",
                                          &error);
    ASSERT_TRUE(c) << error;
    GameObject& go = world.CreateObject("Walker");
    auto& a = go.AddComponent<Animator>();
    a.SetController(c);
    // Between keys the curve is linear: 0.25 s is half of the first segment, so half of 0.8 m.
    world.StepFrames(15);  // a quarter of the stride: 0.4 m (the curve is steep first)
    EXPECT_NEAR(go.transform().position().z, 0.4f, 1e-3f);
    // Each loop must add its whole 1 m instead of jumping back to the curve's start: 150 frames
    // are 2.5 s, so 1 + 1 + 0.8 = 2.8.
    world.StepFrames(135);  // 2.5 strides in all: two whole ones and a half (0.8 m)
    EXPECT_NEAR(go.transform().position().z, 2.8f, 1e-3f);
    a.SetBool("Turn", true);
    world.StepFrames(61);  // one frame to enter the state, one second of spin
    EXPECT_NEAR(ToEuler(go.transform().rotation()).y, 90, 0.2f);
}

// The field accepts the controller as a JSON object in place, and setting it enters the default
// state without a step of the world.
TEST_F(AnimatorTest, ControllerFieldTakesInlineJson) {
    GameObject& go = world.CreateObject("Enemy");
    auto& a = go.AddComponent<Animator>();
    std::string error;
    ASSERT_TRUE(SetField(a, "controller", Json::parse(kController), &error)) << error;
    ASSERT_TRUE(a.controller());
    EXPECT_EQ(a.GetCurrentAnimatorStateInfo().name, "Idle");
}

struct BadController {
    const char* name;
    const char* json;
    // Only this part is compared, so the wording around it can change without breaking the test.
    const char* fragment;  // expected in the error
};

class AnimatorControllerErrors : public ::testing::TestWithParam<BadController> {};

TEST_P(AnimatorControllerErrors, NameWhatIsWrong) {
    std::string error;
    EXPECT_FALSE(AnimatorController::FromText(GetParam().json, &error));
    EXPECT_NE(error.find(GetParam().fragment), std::string::npos) << error;
}

// UnknownState carries an exitTime so that the absent state B is what the parser complains of, not
// a transition that could never fire. ModeMismatch gives its parameter no type and so relies on
// the default type being one that "if" does not accept. Row names become test names, so they must
// be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, AnimatorControllerErrors,
    ::testing::Values(
        BadController{"NotJson", "{", "not valid JSON"},
        BadController{"NoStates", R"({"states": []})", "at least one state"},
        BadController{"ZeroLength", R"({"states": [{"name": "A", "clip": {"length": 0}}]})", "length"},
        BadController{"EventOutside",
                      R"({"states": [{"name": "A", "clip": {"length": 1, "events": [{"time": 2, "function": "f"}]}}]})",
                      "outside"},
        BadController{
            "UnknownState",
            R"({"states": [{"name": "A", "clip": {}}], "transitions": [{"from": "A", "to": "B", "exitTime": 1}]})",
            "unknown state 'B'"},
        BadController{
            "UnknownParam",
            R"({"states": [{"name": "A", "clip": {}}], "transitions": [{"from": "Any", "to": "A", "conditions": [{"parameter": "X"}]}]})",
            "unknown parameter 'X'"},
        BadController{
            "ModeMismatch",
            R"({"parameters": [{"name": "S"}], "states": [{"name": "A", "clip": {}}], "transitions": [{"from": "Any", "to": "A", "conditions": [{"parameter": "S", "mode": "if"}]}]})",
            "does not suit"},
        BadController{
            "NeverFires",
            R"({"states": [{"name": "A", "clip": {}}, {"name": "B", "clip": {}}], "transitions": [{"from": "A", "to": "B"}]})",
            "conditions or an exitTime"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
