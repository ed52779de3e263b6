// Navigation meshes baked with Recast from level geometry and queried with
// Detour.
//
// Areas. A triangle of the source carries an area index 0..15 (0 is the
// ordinary walkable area) or kNotWalkable. Every polygon of the baked mesh
// gets the Detour flags `1 << area`, so an area mask (bit i = area i, -1 =
// every area) is exactly the query filter's include flags. Detour flags are
// 16 bits wide: areas above 15 do not exist and higher mask bits are ignored.
//
// Heights: the mesh surface lies up to one cellHeight above the source
// triangles (Recast works on voxels), so compare places on the mesh with
// places on the mesh, or across the floor.
//
// Limits: the mesh is one Detour tile (at most 65535 vertices, which covers a
// few hundred metres of level at the default cell size). Queries share one
// dtNavMeshQuery per mesh and are synchronous: a NavMesh is used from the
// main thread only.
//
// Units: world units (metres), angles in degrees.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace engine {

class World;

using NavPolyRef = unsigned int;  // dtPolyRef (32-bit build of Detour)

// Level geometry to bake: a triangle soup.
struct NavMeshSource {
    std::vector<Vec3> vertices;
    std::vector<int> indices;    // three per triangle, into vertices
    std::vector<uint8_t> areas;  // one per triangle; empty = every triangle area 0

    static constexpr uint8_t kNotWalkable = 255;
    static constexpr int kMaxAreas = 16;

    // Helpers for tests and tools: an axis-aligned box (all six faces, outward)
    // and a horizontal quad at height y.
    void AddBox(const Vec3& center, const Vec3& size, uint8_t area = 0);
    void AddQuad(const Vec3& min, const Vec3& max, uint8_t area = 0);  // y of min is used
};

// Recast parameters in world units. The defaults suit a human-sized agent.
struct NavMeshBuildSettings {
    float agentRadius = 0.4f;             // walls and obstacles are eroded by this much
    float agentHeight = 2.0f;             // minimum clearance above a walkable surface
    float agentMaxClimb = 0.4f;           // highest step that stays walkable
    float agentMaxSlope = 45.0f;          // degrees; steeper triangles are not walkable
    float cellSize = 0.2f;                // xz voxel size [> 0]
    float cellHeight = 0.1f;              // y voxel size [> 0]
    float minRegionArea = 2.0f;           // square metres; smaller islands are dropped
    float mergeRegionArea = 20.0f;        // square metres; smaller regions merge into neighbours
    float maxEdgeLength = 12.0f;          // metres; longer contour edges are split
    float maxSimplificationError = 1.3f;  // voxels
    float detailSampleDistance = 6.0f;    // in cells; 0 = no detail sampling
    float detailSampleMaxError = 1.0f;    // in cell heights
};

enum class NavMeshPathStatus { PathComplete = 0, PathPartial = 1, PathInvalid = 2 };

struct NavMeshHit {
    Vec3 position{0, 0, 0};
    float distance = 0;  // from the query point
    int mask = 0;        // area mask of the polygon hit (1 << area)
    NavPolyRef polygon = 0;
    bool hit = false;
};

struct NavMeshPath {
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    std::vector<Vec3> corners;  // start point first, end point (or reachable end) last
};

class NavMesh {
public:
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Bakes `source`. Null with `error` set when the geometry has no walkable
    // surface or the settings are out of range.
    static std::shared_ptr<NavMesh> Bake(const NavMeshSource& source, const NavMeshBuildSettings& settings = {},
                                         std::string* error = nullptr);

    // The nearest point of the mesh within `maxDistance` of `source` (a
    // sphere), on polygons whose area is in `areaMask`. False, with hit.hit
    // false, when there is none.
    bool SamplePosition(const Vec3& source, NavMeshHit* hit, float maxDistance, int areaMask) const;

    // Shortest path from the mesh point nearest `from` to the one nearest `to`
    // (each searched within QueryExtents()). Partial when `to` cannot be
    // reached: the path then ends at the reachable point nearest to it. False
    // (status PathInvalid) when either end is off the mesh.
    bool CalculatePath(const Vec3& from, const Vec3& to, int areaMask, NavMeshPath* path) const;

    // Height of the mesh under `p` (the polygon found within QueryExtents()).
    bool HeightAt(const Vec3& p, float* height, int areaMask = -1) const;

    // Half extents of the box searched for the polygon under a point given to
    // path requests: the agent radius across, the agent height up and down.
    const Vec3& QueryExtents() const { return queryExtents_; }
    const NavMeshBuildSettings& settings() const { return settings_; }
    int PolygonCount() const;

    // ---- for agents and tools (Detour objects; main thread only) ----
    dtNavMeshQuery* Query() const { return query_; }
    const dtNavMesh* Detour() const { return mesh_; }
    // Fills `filter` for `areaMask`.
    static void MakeFilter(int areaMask, dtQueryFilter* filter);
    // Nearest polygon within `extents`; 0 when none.
    NavPolyRef NearestPolygon(const Vec3& p, const Vec3& extents, const dtQueryFilter& filter, Vec3* nearest) const;

    // ---- the mesh agents of a World use ----
    // Agents that have no mesh of their own take the World's active mesh when
    // they are enabled. Held until replaced or the World ends.
    static void SetActive(World& world, std::shared_ptr<NavMesh> mesh);
    static std::shared_ptr<NavMesh> Active(World& world);

private:
    NavMesh() = default;

    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    NavMeshBuildSettings settings_;
    Vec3 queryExtents_{1, 2, 1};
};

// Converts between our vectors and Detour's float[3].
inline const float* NavPtr(const Vec3& v) { return &v.x; }
inline Vec3 NavVec(const float* p) { return {p[0], p[1], p[2]}; }

}  // namespace engine
