// The character walks across the floor round the box, on paths, turns in
// place, teleports; the run is deterministic.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <vector>

#include "engine/core/log.h"
#include "navagent/agent/fixture.h"

namespace navagent::testing {
namespace {

using engine::Vec3;

// Heights on the mesh lie up to one cell height above the floor (voxels), so
// places are compared across the floor.
float Across(const Vec3& a, const Vec3& b) { return glm::length(Vec3{a.x - b.x, 0, a.z - b.z}); }

// The box is two metres wide on X and Z, centred on the origin. The test is on the character's
// position, not on its body.
bool InsideBox(const Vec3& p) { return std::abs(p.x) < 1.0f && std::abs(p.z) < 1.0f; }
bool OnFloor(const Vec3& p) { return std::abs(p.x) <= 10 && std::abs(p.z) <= 10 && std::abs(p.y) < 0.3f; }

// One entry of trajectory and locomotion is added per frame, so stopFrame is also an index into
// both; it stays -1 until the callback has been seen.
struct Walk {
    std::vector<Vec3> trajectory;
    std::vector<float> locomotion;
    int stops = 0;
    bool arrived = false;
    int stopFrame = -1;
};

// Walks from (-8, 0, 0) to (8, 0, 0), then stands for two seconds.
Walk WalkAcross() {
    engine::World world;
    Character c = MakeCharacter(world, {-8, 0, 0});
    Walk w;
    EXPECT_TRUE(c.mover->SetDestination({8, 0, 0}, [&](bool ok) {
        ++w.stops;
        w.arrived = ok;
    }));
    // A straight way would have two corners, start and goal, so a third proves that the path
    // bends.
    const auto corners = c.mover->NavPathCorners();
    EXPECT_GE(corners.size(), 3u);  // round the box, not through it
    // Runs for at most 40 s. After the stop it goes on long enough to catch a second callback and
    // to let the value fade: with a stop at frame 600 the last frame is 719.
    for (int frame = 0; frame < 60 * 40 && (w.stops == 0 || frame < w.stopFrame + 120); ++frame) {
        world.Step();
        w.trajectory.push_back(c.position());
        w.locomotion.push_back(c.mover->locomotionValue);
        // Recorded after the push, so the entry at stopFrame is the position at the end of the
        // frame in which the callback ran.
        if (w.stops > 0 && w.stopFrame < 0) w.stopFrame = frame;
    }
    return w;
}

TEST(RootMotionWalk, GoesRoundTheBoxAndArrivesOnce) {
    const Walk w = WalkAcross();
    // An ASSERT, because without a stop stopFrame would still be -1 and the lookup of the end
    // position would read outside the vector.
    ASSERT_EQ(w.stops, 1);
    EXPECT_TRUE(w.arrived);
    float maxAbsZ = 0;
    for (size_t i = 0; i < w.trajectory.size(); ++i) {
        const Vec3& p = w.trajectory[i];
        ASSERT_FALSE(InsideBox(p)) << "frame " << i << " at " << p.x << ", " << p.z;
        ASSERT_TRUE(OnFloor(p)) << "frame " << i << " at " << p.x << ", " << p.y << ", " << p.z;
        ASSERT_FALSE(std::isnan(w.locomotion[i])) << "frame " << i;
        maxAbsZ = std::max(maxAbsZ, std::abs(p.z));
    }
    EXPECT_GT(maxAbsZ, 1.2f);  // it went round
    const Vec3 end = w.trajectory[w.stopFrame];
    EXPECT_LT(glm::length(Vec3{end.x - 8, 0, end.z}), 0.15f);
    EXPECT_LT(w.locomotion.back(), 0.01f);
    EXPECT_GE(w.locomotion.back(), 0.0f);
}

// Positions and values are compared exactly, without a tolerance: one differing rounding in any
// frame counts as a failure. The sizes are asserted first because the loop indexes both vectors by
// the length of one.
TEST(RootMotionWalk, SameScriptGivesTheSameTrajectory) {
    const Walk a = WalkAcross();
    const Walk b = WalkAcross();
    ASSERT_EQ(a.trajectory.size(), b.trajectory.size());
    for (size_t i = 0; i < a.trajectory.size(); ++i) ASSERT_EQ(a.trajectory[i], b.trajectory[i]) << "frame " << i;
    EXPECT_EQ(a.locomotion, b.locomotion);
}

// The goal lies 30 m beyond the floor's edge. The refusal comes twice, as the return value and as
// a false callback made within the call, and the later frames must neither repeat the callback nor
// move the character.
TEST(RootMotionWalk, UnreachableGoalAnswersFalseAtOnce) {
    engine::World world;
    Character c = MakeCharacter(world, {-8, 0, 0});
    StopRecorder r;
    EXPECT_FALSE(c.mover->SetDestination({40, 0, 0}, r.Callback()));
    EXPECT_EQ(r.calls, 1);
    EXPECT_FALSE(r.last);
    EXPECT_FALSE(c.mover->Destination());
    world.StepFrames(30);
    EXPECT_EQ(r.calls, 1);
    EXPECT_LT(Across(c.position(), {-8, 0, 0}), 0.01f);
}

TEST(RootMotionWalk, ZeroStoppingDistanceStillArrives) {
    engine::World world;
    Character c = MakeCharacter(world, {-8, 0, -6}, 90);
    c.mover->SetStopDistance(0);  // approach 0 too: no slowing ramp
    EXPECT_EQ(c.mover->ApproachDistance(), 0);
    StopRecorder r;
    ASSERT_TRUE(c.mover->SetDestination({-3, 0, -6}, r.Callback()));
    // An arrival radius of zero could be missed for ever, yet the move ends because the mover
    // stops at a small minimum distance, as the approach table shows for 0.04 m. The NaN check
    // matters here since the approach distance, normally a divisor, is 0.
    for (int i = 0; i < 60 * 10 && r.calls == 0; ++i) {
        world.Step();
        ASSERT_FALSE(std::isnan(c.mover->locomotionValue));
    }
    EXPECT_EQ(r.calls, 1);
    EXPECT_TRUE(r.last);
}

TEST(RootMotionPath, ThreeWaypointsTakenInTurn) {
    engine::World world;
    Character c = MakeCharacter(world, {-8, 0, -6}, 90);
    const std::vector<Vec3> wps{{-4, 0, -6}, {-4, 0, 4}, {4, 0, 6}};
    StopRecorder r;
    c.mover->SetPath(wps, r.Callback());
    ASSERT_TRUE(c.mover->Destination());
    // The first waypoint has already been taken out as the destination; the path holds those still
    // to come.
    EXPECT_EQ(c.mover->MovingPath().size(), 2u);
    std::vector<float> switchDistances;  // from the waypoint left behind
    Vec3 dest = *c.mover->Destination();
    for (int i = 0; i < 60 * 40 && r.calls == 0; ++i) {
        world.Step();
        // A switch shows as a changed destination. At the path's end the destination is empty, so
        // the last waypoint records nothing and three waypoints give two switches.
        if (c.mover->Destination() && *c.mover->Destination() != dest) {
            const Vec3 p = c.position();
            switchDistances.push_back(glm::length(Vec3{p.x - dest.x, 0, p.z - dest.z}));
            dest = *c.mover->Destination();
        }
    }
    ASSERT_EQ(switchDistances.size(), 2u);
    // Waypoints on the way are left once within the approach distance, without a stop at each. The
    // extra 0.05 m covers the step of a frame, 0.025 m at the 1.5 m/s of a full walk. The last
    // point is held to the tighter 0.15 m below.
    for (float d : switchDistances) EXPECT_LT(d, c.mover->ApproachDistance() + 0.05f);
    EXPECT_EQ(r.calls, 1);
    EXPECT_TRUE(r.last);
    const Vec3 p = c.position();
    EXPECT_LT(glm::length(Vec3{p.x - 4, 0, p.z - 6}), 0.15f);
}

TEST(RootMotionPath, EmptyPathEndsAtOnceAndRefusedWaypointsAreSkipped) {
    engine::World world;
    Character c = MakeCharacter(world, {-8, 0, -6});
    StopRecorder r;
    // A path with nothing to walk counts as finished, so the callback gets true before SetPath
    // returns.
    c.mover->SetPath({}, r.Callback());
    EXPECT_EQ(r.calls, 1);
    EXPECT_TRUE(r.last);
    EXPECT_FALSE(c.mover->Destination());

    engine::LogCapture log;
    StopRecorder r2;
    // The first point is off the floor: it costs one logged error and the walk goes to the second,
    // with no callback yet.
    c.mover->SetPath({{50, 0, 0}, {-6, 0, -6}}, r2.Callback());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    ASSERT_TRUE(c.mover->Destination());
    EXPECT_NEAR(c.mover->Destination()->x, -6, 0.01f);
    EXPECT_EQ(r2.calls, 0);

    StopRecorder r3;
    // With every point refused the path has failed, and unlike the empty path it reports false.
    c.mover->SetPath({{50, 0, 0}, {60, 0, 0}}, r3.Callback());  // the old move ends first
    EXPECT_EQ(r2.calls, 1);
    EXPECT_FALSE(r2.last);
    EXPECT_EQ(r3.calls, 1);
    EXPECT_FALSE(r3.last);
    EXPECT_FALSE(c.mover->Destination());
}

TEST(RootMotionTurn, SetForwardTurnsAtAngularSpeedAndReportsOnce) {
    engine::World world;
    Character c = MakeCharacter(world, {-8, 0, -6});  // facing +Z
    c.mover->SetAngularSpeed(120);                    // 2 degrees a frame
    StopRecorder r;
    // The height is dropped and the rest scaled to length one: (3, 4) / 5 gives (0.6, 0.8), which
    // is 36.87 degrees from +Z.
    ASSERT_TRUE(c.mover->SetForward({3, 1, 4}, false, r.Callback()));
    EXPECT_NEAR(c.mover->TargetForward()->x, 0.6f, 1e-6f);
    EXPECT_NEAR(c.mover->TargetForward()->z, 0.8f, 1e-6f);
    world.StepFrames(17);  // 34 of 36.87 degrees
    EXPECT_EQ(r.calls, 0);
    world.Step();  // 0.87 degrees left: below the stop angle
    EXPECT_EQ(r.calls, 1);
    EXPECT_TRUE(r.last);
    EXPECT_FALSE(c.mover->TargetForward());
    world.StepFrames(10);
    EXPECT_EQ(r.calls, 1);
    // The turn ends at 36 degrees and not on the target: sin 36 is 0.588, so the tolerance must
    // cover the stop angle.
    EXPECT_NEAR(c.forward().x, 0.6f, 0.02f);
    EXPECT_LT(Across(c.position(), {-8, 0, -6}), 0.01f);  // turned in place
}

TEST(RootMotionTurn, OppositeDirectionTurnsAboutUpWithoutNaN) {
    engine::World world;
    Character c = MakeCharacter(world, {-8, 0, -6});
    StopRecorder r;
    // Exactly behind the character, where the cross product of the two directions gives no axis.
    // Staying level in every frame shows that the turn goes round the up axis and does not tip
    // over.
    ASSERT_TRUE(c.mover->SetForward({0, 0, -1}, false, r.Callback()));
    for (int i = 0; i < 100 && r.calls == 0; ++i) {
        world.Step();
        const Vec3 f = c.forward();
        ASSERT_FALSE(std::isnan(f.x) || std::isnan(f.y) || std::isnan(f.z));
        ASSERT_NEAR(f.y, 0, 1e-5f);
    }
    EXPECT_EQ(r.calls, 1);
    EXPECT_NEAR(c.forward().z, -1, 1e-3f);
}

TEST(RootMotionTurn, BadOrBusySetForwardFails) {
    engine::World world;
    Character c = MakeCharacter(world, {-8, 0, -6});
    engine::LogCapture log;
    StopRecorder r;
    // Straight up leaves nothing once the height is dropped. The return value and the callback
    // differ here: the call returns false and logs an error, while the callback is told true.
    EXPECT_FALSE(c.mover->SetForward({0, 5, 0}, false, r.Callback()));
    EXPECT_EQ(r.calls, 1);
    EXPECT_TRUE(r.last);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);

    StopRecorder move;
    ASSERT_TRUE(c.mover->SetDestination({-2, 0, -6}, move.Callback()));
    StopRecorder r2;
    // Without the force flag a running move has precedence: the turn is refused with a false
    // callback and the move keeps its destination.
    EXPECT_FALSE(c.mover->SetForward({1, 0, 0}, false, r2.Callback()));
    EXPECT_EQ(r2.calls, 1);
    EXPECT_FALSE(r2.last);
    EXPECT_TRUE(c.mover->Destination());
    StopRecorder r3;
    EXPECT_TRUE(c.mover->SetForward({1, 0, 0}, true, r3.Callback()));  // stops the move first
    EXPECT_EQ(move.calls, 1);
    EXPECT_FALSE(move.last);
    EXPECT_FALSE(c.mover->Destination());
}

// A place slightly off the mesh is pulled to the nearest walkable point, so x ends between 9.2 and
// 9.7. At 13 the floor is 3 m away and the call must fail without having moved anything, which is
// why the position is compared exactly.
TEST(RootMotionTeleport, JustOffTheEdgeSnapsAndFarOffRefuses) {
    engine::World world;
    Character c = MakeCharacter(world, {0, 0, 5});
    // The walkable edge lies inside the floor's edge by the agent radius and a cell.
    ASSERT_TRUE(c.mover->MoveCharacter({9.7f, 0, 5}, true));
    EXPECT_GT(c.position().x, 9.2f);
    EXPECT_LT(c.position().x, 9.7f);
    // The agent went along: it stands where the character does.
    EXPECT_LT(glm::length(c.agent->nextPosition() - c.position()), 1e-3f);
    const Vec3 before = c.position();
    EXPECT_FALSE(c.mover->MoveCharacter({13, 0, 5}, true));
    EXPECT_EQ(c.position(), before);
    // Without stopMoving and without a move the agent still follows.
    ASSERT_TRUE(c.mover->MoveCharacter({-5, 0, -5}, false));
    EXPECT_LT(Across(c.agent->nextPosition(), {-5, 0, -5}), 0.01f);
}

TEST(RootMotionTeleport, DuringAMoveReplansFromTheNewPlace) {
    engine::World world;
    Character c = MakeCharacter(world, {-8, 0, -6}, 90);
    StopRecorder r;
    ASSERT_TRUE(c.mover->SetDestination({-4, 0, -6}, r.Callback()));
    // With stopMoving false the jump keeps the destination and its callback. The old path started
    // elsewhere, so arrival from here depends on a new one.
    ASSERT_TRUE(c.mover->MoveCharacter({-8, 0, 6}, false));
    EXPECT_EQ(r.calls, 0);
    for (int i = 0; i < 60 * 20 && r.calls == 0; ++i) world.Step();
    EXPECT_EQ(r.calls, 1);
    EXPECT_TRUE(r.last);
}

TEST(RootMotionCallbacks, CallbackStartingANewMoveKeepsIt) {
    engine::World world;
    Character c = MakeCharacter(world, {-8, 0, -6}, 90);
    StopRecorder second;
    int firstCalls = 0;
    ASSERT_TRUE(c.mover->SetDestination({-5, 0, -6}, [&](bool ok) {
        ++firstCalls;
        EXPECT_TRUE(ok);
        // Runs while the first move is being ended. The mover must have cleared the old move
        // before calling back, or its clean-up would wipe out the destination set here.
        EXPECT_TRUE(c.mover->SetDestination({-5, 0, -2}, second.Callback()));
    }));
    for (int i = 0; i < 60 * 20 && second.calls == 0; ++i) world.Step();
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(second.calls, 1);
    EXPECT_TRUE(second.last);
    EXPECT_LT(glm::length(Vec3{c.position().x + 5, 0, c.position().z + 2}), 0.15f);
}

// Three requests overlap. The second SetDestination ends the first move, whose callback starts a
// third from inside that call. The outer call must notice this and give way: it returns false and
// answers its own callback with false, and the destination stays at z = 6.
TEST(RootMotionCallbacks, InterruptedMoveWhoseCallbackMovesOnWins) {
    engine::World world;
    Character c = MakeCharacter(world, {-8, 0, -6}, 90);
    StopRecorder third;
    StopRecorder first;
    ASSERT_TRUE(c.mover->SetDestination({-5, 0, -6}, [&](bool ok) {
        first.Callback()(ok);
        c.mover->SetDestination({-8, 0, 6}, third.Callback());
    }));
    StopRecorder second;
    EXPECT_FALSE(c.mover->SetDestination({5, 0, -6}, second.Callback()));
    EXPECT_EQ(first.calls, 1);
    EXPECT_FALSE(first.last);
    EXPECT_EQ(second.calls, 1);
    EXPECT_FALSE(second.last);
    ASSERT_TRUE(c.mover->Destination());
    EXPECT_NEAR(c.mover->Destination()->z, 6, 0.05f);
    EXPECT_EQ(third.calls, 0);
    c.mover->StopMoving();
    EXPECT_EQ(third.calls, 1);
}

TEST(RootMotionLife, SetIsLifeSwitchesTheAgent) {
    engine::World world;
    Character c = MakeCharacter(world, {-8, 0, -6}, 90);
    ASSERT_TRUE(c.agent->isOnNavMesh());
    c.mover->SetIsLife(false);
    EXPECT_FALSE(c.agent->enabled());
    EXPECT_FALSE(c.mover->SetDestination({-4, 0, -6}));
    // Dead, the animation moves the character freely.
    c.animator->SetFloat("Locomotion", 1);
    world.StepFrames(60);
    EXPECT_NEAR(c.position().x, -6.5f, 0.05f);
    c.mover->SetIsLife(true);
    EXPECT_TRUE(c.agent->enabled());
    EXPECT_TRUE(c.agent->isOnNavMesh());
    // The body moved while the agent was off, so reviving has to place the agent where the
    // character now stands, and must leave updatePosition off so that the animation goes on
    // driving the position.
    EXPECT_LT(Across(c.agent->nextPosition(), c.position()), 0.01f);
    EXPECT_FALSE(c.agent->updatePosition);
    StopRecorder r;
    EXPECT_TRUE(c.mover->SetDestination({-3, 0, -6}, r.Callback()));
}

TEST(RootMotionLife, DisablingStopsTheMove) {
    engine::World world;
    Character c = MakeCharacter(world, {-8, 0, -6}, 90);
    StopRecorder r;
    ASSERT_TRUE(c.mover->SetDestination({-2, 0, -6}, r.Callback()));
    c.mover->SetEnabled(false);
    EXPECT_EQ(r.calls, 1);
    EXPECT_FALSE(r.last);
    EXPECT_FALSE(c.mover->Destination());
}

// Many characters at once, most of them destroyed mid-walk and new ones made
// after: the others walk on and arrive (and nothing reads a gone character).
TEST(RootMotionCrowd, CharactersComingAndGoingLeaveTheOthersWalking) {
    engine::World world;
    std::vector<Character> crowd;
    // The callbacks keep referring to their recorders, and a deque does not move its elements when
    // it grows at the end; a vector would leave them dangling. Entry i here belongs to entry i of
    // the crowd.
    std::deque<StopRecorder> stops;
    auto send = [&](const Vec3& from, const Vec3& to) {
        crowd.push_back(MakeCharacter(world, from));
        ASSERT_TRUE(crowd.back().mover->SetDestination(to, stops.emplace_back().Callback()));
    };
    for (int i = 0; i < 100; ++i) {
        // Ten columns from -8 to 8, in rows that alternate between the two sides of the box and
        // step outward by 0.55 m. For i = 37, x is 4.44 and z is 3.05, and the goal is the
        // mirrored point, so the streams cross.
        const float x = -8.0f + 16.0f * static_cast<float>(i % 10) / 9.0f;
        const float z = (i / 10 % 2 ? 1.0f : -1.0f) * (2.5f + 0.55f * static_cast<float>(i / 20));
        send({x, 0, z}, {-x, 0, -z});
    }
    world.StepFrames(30);
    // Three of every four are destroyed, which leaves 25 of the first hundred.
    for (size_t i = 0; i < crowd.size(); ++i)
        if (i % 4 != 0) world.Destroy(*crowd[i].object);
    world.StepFrames(2);
    for (int i = 0; i < 10; ++i) send({-8.0f + 1.6f * static_cast<float>(i), 0, 8}, {0, 0, -8});
    for (int frame = 0; frame < 60 * 40; ++frame) world.Step();
    for (size_t i = 0; i < crowd.size(); ++i) {
        // The destroyed ones had no chance to arrive and are not judged. Indexes from 100 on are
        // the ten latecomers, all of which must arrive.
        if (i < 100 && i % 4 != 0) continue;
        EXPECT_EQ(stops[i].calls, 1) << "character " << i;
        EXPECT_TRUE(stops[i].last) << "character " << i;
    }
}

}  // namespace
}  // namespace navagent::testing
