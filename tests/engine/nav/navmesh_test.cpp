// Baking and querying navigation meshes: a floor with a box obstacle.
#include "engine/nav/navmesh.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

// 20 x 20 m floor centred on the origin with a 2 x 2 x 2 m box in the middle.
std::shared_ptr<NavMesh> FloorWithBox(NavMeshSource* out = nullptr) {
    NavMeshSource src;
    src.AddQuad({-10, 0, -10}, {10, 0, 10});
    src.AddBox({0, 1, 0}, {2, 2, 2});
    std::string error;
    auto mesh = NavMesh::Bake(src, {}, &error);
    // A fatal ASSERT can't be used in a function that returns a value, so a failed bake is
    // recorded here and null is returned. Callers must check the mesh themselves.
    EXPECT_TRUE(mesh) << error;
    if (out) *out = src;
    return mesh;
}

// Adds up the distances between neighbouring corners. A path with no corner or a single one has
// length 0.
float PathLength(const NavMeshPath& p) {
    float d = 0;
    for (size_t i = 1; i < p.corners.size(); ++i) d += glm::length(p.corners[i] - p.corners[i - 1]);
    return d;
}

// Samples 201 points along the segment and ignores height. On a 16 m segment the points are 0.08 m
// apart, so a shorter cut across a corner could go unnoticed. Running along the edge of the square
// doesn't count as crossing.
bool SegmentCrossesSquare(Vec3 a, Vec3 b, float half) {
    for (int i = 0; i <= 200; ++i) {
        Vec3 p = glm::mix(a, b, i / 200.0f);
        if (std::abs(p.x) < half && std::abs(p.z) < half) return true;
    }
    return false;
}

TEST(NavMeshBake, FloorWithBoxGivesAMeshAroundTheBox) {
    auto mesh = FloorWithBox();
    ASSERT_TRUE(mesh);
    EXPECT_GT(mesh->PolygonCount(), 3);
    NavMeshHit hit;
    // Inside the box's footprint at floor level there is no floor mesh.
    EXPECT_FALSE(mesh->SamplePosition({0, 0, 0}, &hit, 0.5f, -1));
    EXPECT_TRUE(mesh->SamplePosition({5, 0, 5}, &hit, 0.5f, -1));
    EXPECT_NEAR(hit.position.y, 0, 0.2f);
    EXPECT_EQ(hit.mask, 1);  // area 0
}

TEST(NavMeshBake, RejectsEmptyAndMalformedSources) {
    std::string error;
    EXPECT_FALSE(NavMesh::Bake({}, {}, &error));
    EXPECT_FALSE(error.empty());
    NavMeshSource bad;
    bad.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    // There are only three vertices, so index 7 points past the end. Baking must refuse it instead
    // of reading there.
    bad.indices = {0, 1, 7};
    EXPECT_FALSE(NavMesh::Bake(bad, {}, &error));
    NavMeshSource wall;  // only a vertical wall: nothing walkable
    wall.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 3, 0}, {0, 3, 0}};
    wall.indices = {0, 1, 2, 0, 2, 3};
    EXPECT_FALSE(NavMesh::Bake(wall, {}, &error));
}

TEST(NavMeshQuery, PathGoesRoundTheBox) {
    auto mesh = FloorWithBox();
    NavMeshPath path;
    // Start and goal face each other across the box. The direct line is 16 m and runs through it,
    // so a valid path is longer and has at least one corner between its ends.
    ASSERT_TRUE(mesh->CalculatePath({-8, 0, 0}, {8, 0, 0}, -1, &path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_GT(PathLength(path), 16.0f);
    for (size_t i = 1; i < path.corners.size(); ++i)
        EXPECT_FALSE(SegmentCrossesSquare(path.corners[i - 1], path.corners[i], 1.0f));
    EXPECT_NEAR(path.corners.back().x, 8, 0.01f);
}

TEST(NavMeshQuery, SamplePositionHonoursRadiusAndAreaMask) {
    NavMeshSource src;
    src.AddQuad({-10, 0, -10}, {0, 0, 10}, 0);
    src.AddQuad({0, 0, -10}, {10, 0, 10}, 3);
    auto mesh = NavMesh::Bake(src);
    ASSERT_TRUE(mesh);
    NavMeshHit hit;
    EXPECT_TRUE(mesh->SamplePosition({5, 0.3f, 0}, &hit, 0.5f, -1));
    // The mask of a hit holds the bit of the area that was found: area 3 gives 1 << 3 = 8.
    EXPECT_EQ(hit.mask, 1 << 3);
    EXPECT_FALSE(mesh->SamplePosition({5, 0, 0}, &hit, 0.5f, 1));  // only area 0 allowed
    // The same hit object was filled by the successful query above, so a failed one has to clear
    // the flag and not leave the old answer standing.
    EXPECT_FALSE(hit.hit);
    EXPECT_TRUE(mesh->SamplePosition({-5, 0, 0}, &hit, 0.5f, 1));
    EXPECT_FALSE(mesh->SamplePosition({5, 3, 0}, &hit, 1.0f, -1));  // 3 m above, radius 1
    EXPECT_FALSE(mesh->SamplePosition({NAN, 0, 0}, &hit, 1.0f, -1));
    // Area 3 excluded: its end of a path is off the allowed mesh.
    NavMeshPath path;
    EXPECT_FALSE(mesh->CalculatePath({-5, 0, 0}, {5, 0, 0}, 1, &path));
    // 1 | 8 = 9 allows both halves, so the path may cross from area 0 into area 3 at x = 0.
    EXPECT_TRUE(mesh->CalculatePath({-5, 0, 0}, {5, 0, 0}, 1 | (1 << 3), &path));
}

TEST(NavMeshQuery, UnreachableIslandGivesPartialPathEndingAtReachableEdge) {
    NavMeshSource src;
    src.AddQuad({-10, 0, -2}, {-1, 0, 2});
    src.AddQuad({1, 0, -2}, {10, 0, 2});
    auto mesh = NavMesh::Bake(src);
    ASSERT_TRUE(mesh);
    NavMeshPath path;
    // The two strips are 2 m apart. The call still succeeds, and the path ends on the near strip,
    // short of its edge at x = -1.
    ASSERT_TRUE(mesh->CalculatePath({-8, 0, 0}, {8, 0, 0}, -1, &path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    EXPECT_LT(path.corners.back().x, -1.0f);
    // A goal with no mesh near it is a failure, not a partial path. The path object is reused, so
    // its earlier PathPartial status must be overwritten with PathInvalid.
    EXPECT_FALSE(mesh->CalculatePath({-8, 0, 0}, {40, 0, 0}, -1, &path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
}

}  // namespace
}  // namespace engine
