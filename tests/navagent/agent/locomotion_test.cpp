// The locomotion value: approach ramp, deflection damping, smoothing, and the
// stop callbacks and remaining distances.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "engine/core/log.h"
#include "navagent/agent/fixture.h"

namespace navagent::testing {
namespace {

using engine::Vec3;
using R = RootMotionNavMeshAgent;

struct CurveCase {
    float x, a;
};
// The points mirror each other about the middle, 0.46875 + 0.53125 = 1, and from 0.25 to 0.75 the
// curve climbs by only 0.0625. A character therefore keeps close to half speed through the middle
// of the ramp and changes speed mostly near its two ends.
class ApproachCurveTable : public ::testing::TestWithParam<CurveCase> {};
TEST_P(ApproachCurveTable, Value) { EXPECT_NEAR(R::ApproachCurve(GetParam().x), GetParam().a, 1e-6f); }
INSTANTIATE_TEST_SUITE_P(Points, ApproachCurveTable,
                         ::testing::Values(CurveCase{0, 0}, CurveCase{0.15f, 0.29595f}, CurveCase{0.25f, 0.46875f},
                                           CurveCase{0.5f, 0.5f}, CurveCase{0.75f, 0.53125f}, CurveCase{1, 1}));

// The approach value of a character at `distance` from its waypoint.
struct ApproachCase {
    const char* name;
    float stop, approach, distance, expected;
};
class ApproachValueTable : public ::testing::TestWithParam<ApproachCase> {};

// The curve gets distance over approach distance: 0.4 / 0.8 reads it at 0.5, and 0.2 / 0.8 reads
// it at 0.25, which gives 0.46875. At 0.12 m the curve alone would give 0.29595, so the moving
// minimum of 0.3 wins. Within the stopping distance the value is 0. An approach distance that is
// zero, negative or equal to the stopping distance leaves no ramp, just 1 outside and 0 inside.
TEST_P(ApproachValueTable, AtDistance) {
    const ApproachCase& p = GetParam();
    engine::World world;
    Character c = MakeCharacter(world, {-8, 0, -6});
    // Written to the agent directly, because the mover's SetStopDistance changes the approach
    // distance as well.
    c.agent->stoppingDistance = p.stop;
    c.mover->SetApproachDistance(p.approach);
    ASSERT_TRUE(c.mover->SetDestination({-2, 0, -6}));
    // The offset is taken from the destination the mover holds, whose height may differ from the
    // requested point. Shifting along X alone then makes the remaining distance exactly
    // p.distance.
    const Vec3 dest = *c.mover->Destination();
    c.object->transform().SetPosition(dest - Vec3{p.distance, 0, 0});
    EXPECT_NEAR(c.mover->DampMovingSpeedByRemainingDistance(), p.expected, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Distances, ApproachValueTable,
                         ::testing::Values(ApproachCase{"Far", 0.1f, 0.8f, 2.0f, 1},
                                           ApproachCase{"Middle", 0.1f, 0.8f, 0.4f, 0.5f},
                                           ApproachCase{"Quarter", 0.1f, 0.8f, 0.2f, 0.46875f},
                                           ApproachCase{"MinimumWins", 0.1f, 0.8f, 0.12f, 0.3f},
                                           ApproachCase{"WithinStop", 0.1f, 0.8f, 0.09f, 0},
                                           ApproachCase{"NoSlowZoneOutside", 0.5f, 0.5f, 0.6f, 1},
                                           ApproachCase{"NoSlowZoneInside", 0.5f, 0.5f, 0.45f, 0},
                                           ApproachCase{"ZeroApproachNoRamp", 0, 0, 0.3f, 1},
                                           ApproachCase{"NegativeApproachNoRamp", 0.1f, -1, 0.3f, 1},
                                           ApproachCase{"ZeroStopStillStopsAtMinimum", 0, 0.8f, 0.04f, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

struct DeflectionCase {
    float speed, angle, expected;
};
class DeflectionTable : public ::testing::TestWithParam<DeflectionCase> {};
// The factor falls linearly with the size of the angle, 1 - |angle| / 180, to either side alike:
// 0.8 at 45 degrees becomes 0.8 * 0.75 = 0.6.
TEST_P(DeflectionTable, Damps) {
    EXPECT_NEAR(R::DampMovingSpeedByDeflection(GetParam().speed, GetParam().angle), GetParam().expected, 1e-6f);
}
INSTANTIATE_TEST_SUITE_P(Angles, DeflectionTable,
                         ::testing::Values(DeflectionCase{1, 0, 1}, DeflectionCase{1, 90, 0.5f},
                                           DeflectionCase{1, -90, 0.5f}, DeflectionCase{1, 180, 0},
                                           DeflectionCase{0.8f, 45, 0.6f}));

// The velocity is state that passes from step to step: `velocity` goes in and `expectVelocity` is
// what the step must leave behind for the next one.
struct SmoothCase {
    const char* name;
    float value, target, velocity, time, dt;
    float expectValue, expectVelocity;
};
class SmoothingTable : public ::testing::TestWithParam<SmoothCase> {};
TEST_P(SmoothingTable, Step) {
    const SmoothCase& p = GetParam();
    float v = p.velocity;
    const float out = R::SmoothDamp(p.value, p.target, v, p.time, p.dt);
    EXPECT_NEAR(out, p.expectValue, 1e-4f);
    EXPECT_NEAR(v, p.expectVelocity, 1e-3f);
    EXPECT_FALSE(std::isnan(out) || std::isnan(v));
}
INSTANTIATE_TEST_SUITE_P(Steps, SmoothingTable,
                         ::testing::Values(SmoothCase{"OneFrame", 0, 1, 0, 0.1f, 1.0f / 60, 0.044446f, 4.77772f},
                                           SmoothCase{"ZeroStepKeepsValue", 0.4f, 1, 0, 0.1f, 0, 0.4f, 0},
                                           SmoothCase{"ZeroStepDropsVelocity", 0.4f, 1, 3, 0.1f, 0, 0.4f, 0},
                                           SmoothCase{"OvershootEndsOnTarget", 0.9f, 1, 50, 0.1f, 1.0f / 60, 1, 0},
                                           SmoothCase{"AtTargetStays", 1, 1, 0, 0.1f, 1.0f / 60, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Smoothing, ConvergesWithinAFewTimeConstants) {
    float value = 0, velocity = 0;
    // Sixty frames make one second, ten times the smoothing time of 0.1 s. The same velocity
    // variable has to be handed to each step, or the motion would start from rest every frame.
    for (int i = 0; i < 60; ++i) value = R::SmoothDamp(value, 1, velocity, 0.1f, 1.0f / 60);
    EXPECT_NEAR(value, 1, 1e-3f);
    // Cleared so that the single step below does not inherit speed from the loop above.
    velocity = 0;
    value = R::SmoothDamp(0, 1, velocity, 0, 1.0f / 60);  // a zero time reads as 0.0001 s
    EXPECT_NEAR(value, 1, 1e-3f);
    EXPECT_TRUE(std::isfinite(velocity));
}

// RotateTowards takes its limit in radians while AngleBetween answers in degrees, hence the
// conversion. Opposite vectors have a zero cross product and so no turning axis of their own; the
// result must still turn by 0.1 rad and stay level. A zero vector has no direction, and its angle
// reads as 0.
TEST(Turning, RotateTowardsIsNaNFree) {
    const Vec3 z{0, 0, 1};
    const Vec3 back = R::RotateTowards(z, {0, 0, -1}, 0.1f);
    EXPECT_NEAR(back.y, 0, 1e-6f);
    EXPECT_NEAR(R::AngleBetween(back, z), glm::degrees(0.1f), 1e-3f);
    EXPECT_EQ(R::RotateTowards(z, {1, 0, 0}, 10), (Vec3{1, 0, 0}));  // within reach
    EXPECT_EQ(R::RotateTowards(z, {1, 0, 0}, 0), z);
    EXPECT_EQ(R::AngleBetween(z, {0, 0, 0}), 0);
    EXPECT_NEAR(R::AngleBetween(z, {0, 0, -1.0000001f}), 180, 1e-3f);  // cosine clamped
}

// ---- callbacks and remaining distances ----

class MoverTest : public ::testing::Test {
protected:
    void SetUp() override { c = MakeCharacter(world, {-8, 0, -6}); }
    // Declared before the character, so it is destroyed after it; the character's pointers lead to
    // objects living in this world.
    engine::World world;
    Character c;
};

// PathEnd is the straight line to the last point, not the length along the path: from (-8, -6) to
// (-2, -2) it is about 7.2 m, although the way over the first waypoint is 4 + 6 = 10 m. WayPoint
// measures to the destination now being walked to, 4 m away.
TEST_F(MoverTest, RemainingDistancesByType) {
    EXPECT_EQ(c.mover->GetRemainingLinearSqrDistance(RemainingDistanceType::PathEnd), 0);  // no destination
    c.mover->SetPath({{-8, 0, -2}, {-2, 0, -2}});
    const Vec3 p = c.position();
    const Vec3 wp = *c.mover->Destination();
    EXPECT_NEAR(c.mover->GetRemainingLinearDistance(RemainingDistanceType::WayPoint), glm::length(wp - p), 1e-5f);
    EXPECT_NEAR(c.mover->GetRemainingLinearDistance(RemainingDistanceType::PathEnd), glm::length(Vec3{-2, 0, -2} - p),
                1e-5f);
    EXPECT_GT(c.mover->GetRemainingLinearDistance(RemainingDistanceType::SteeringPoint), 0);
    engine::LogCapture log;  // an unknown type is the caller's fault, reported without a throw
    EXPECT_EQ(c.mover->GetRemainingLinearSqrDistance(static_cast<RemainingDistanceType>(7)), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

TEST_F(MoverTest, StopCallbacksRunOnceAndCanBeCleaned) {
    StopRecorder r;
    ASSERT_TRUE(c.mover->SetDestination({-2, 0, -6}, r.Callback()));
    c.mover->StopMoving();
    c.mover->StopMoving();
    EXPECT_EQ(r.calls, 1);
    EXPECT_FALSE(r.last);  // 6 m short

    StopRecorder r2;
    ASSERT_TRUE(c.mover->SetDestination({-2, 0, -6}, r2.Callback()));
    // Drops the callback but leaves the move running, so the StopMoving after it still has a
    // destination to clear and nobody to tell.
    c.mover->CleanCallBack();
    c.mover->StopMoving();
    EXPECT_EQ(r2.calls, 0);
    EXPECT_FALSE(c.mover->Destination());

    StopRecorder turn;
    ASSERT_TRUE(c.mover->SetForward({1, 0, 0}, false, turn.Callback()));
    c.mover->StopRotating();  // still 90 degrees off
    EXPECT_EQ(turn.calls, 1);
    EXPECT_FALSE(turn.last);
    EXPECT_FALSE(c.mover->TargetForward());
}

// The old callback hears false inside the second SetDestination call, before any frame has run,
// and the new callback is left untouched by that ending.
TEST_F(MoverTest, NewDestinationEndsTheOldMoveFirst) {
    StopRecorder first, second;
    ASSERT_TRUE(c.mover->SetDestination({-2, 0, -6}, first.Callback()));
    ASSERT_TRUE(c.mover->SetDestination({-8, 0, 4}, second.Callback()));
    EXPECT_EQ(first.calls, 1);
    EXPECT_FALSE(first.last);
    EXPECT_EQ(second.calls, 0);
}

// The heading is damped first and the smaller of that and the approach value is taken. At 6 m the
// approach value is 1, so 1 * 0.5 = 0.5 remains. At 0.2 m the minimum of 0.5 and 0.46875 is
// 0.46875; damping after the approach value would give 0.234 instead.
TEST_F(MoverTest, DeflectionDampsBeforeTheApproachValueIsTaken) {
    c.object->transform().SetRotation(engine::Euler(0, 90, 0));  // facing +X, the goal lies +Z
    c.mover->SetAngularSpeed(0);                                 // hold the 90 degrees
    c.animator->speed = 0;                                       // and hold the place
    ASSERT_TRUE(c.mover->SetDestination({-8, 0, 0}));
    // Two seconds let the smoothed value settle on its target before it is compared.
    world.StepFrames(120);
    EXPECT_NEAR(c.mover->locomotionValue, 0.5f, 1e-3f);
    EXPECT_NEAR(c.animator->GetFloat("Locomotion"), c.mover->locomotionValue, 1e-6f);
    // Near the waypoint the approach value (0.46875 at 0.2 m) is the smaller one.
    c.object->transform().SetPosition(*c.mover->Destination() - Vec3{0, 0, 0.2f});
    world.StepFrames(120);
    EXPECT_NEAR(c.mover->locomotionValue, 0.46875f, 1e-3f);
}

// The setter accepts the short distance; the error comes from the frames of the move, one for
// each, so three frames log three.
TEST_F(MoverTest, ApproachBelowStoppingDistanceIsReportedWhileMoving) {
    c.mover->SetApproachDistance(0.05f);  // below the 0.1 m stopping distance
    ASSERT_TRUE(c.mover->SetDestination({-2, 0, -6}));
    engine::LogCapture log;
    world.StepFrames(3);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 3);
    EXPECT_TRUE(log.Contains("approach distance"));
}

TEST_F(MoverTest, SettersKeepTheirCouplings) {
    c.mover->SetStopDistance(0.5f);
    EXPECT_EQ(c.agent->stoppingDistance, 0.5f);
    EXPECT_EQ(c.mover->ApproachDistance(), 0.5f);
    c.mover->SetAnimationLocomotionParam("Speed");
    EXPECT_EQ(c.mover->locomotionParamHash, engine::Animator::StringToHash("Speed"));
    // A standing value above the moving minimum, 0.3 in the approach table, would make standing
    // faster than walking; OnValidate lifts the minimum to match.
    c.mover->SetAnimationStandingValue(0.4f);
    c.mover->OnValidate();
    EXPECT_EQ(c.mover->AnimationMovingMinValue(), 0.4f);
    // Raised behind the mover's back, so that Reset has to read the agent's stopping distance and
    // choose an approach distance beyond it.
    c.agent->stoppingDistance = 1;
    c.mover->Reset();
    EXPECT_GT(c.mover->ApproachDistance(), 1);
    c.mover->SetCanUpDatePosition(true);
    EXPECT_TRUE(c.agent->updatePosition);
    EXPECT_FALSE(c.agent->updateRotation);
}

}  // namespace
}  // namespace navagent::testing
