// Cutting a MeshInfo by a plane into a positive and a negative half, each
// welded and (optionally) capped. Pure data in, data out: the scene side
// lives in split_object.h.
//
// Failure, for the whole splitter: a cut returns a CutStatus (one comment per
// outcome below) and the caller acts on it; SplitObject::Split returns no
// halves for anything but CutStatus::Split. The one exception is the tool
// call SplitObject::FastFillCutEdges, which no frame hook calls: fewer than 3
// points throw std::invalid_argument.
#pragma once

#include <vector>

#include "meshsplit/cap.h"
#include "meshsplit/mesh_info.h"

namespace SplitMesh {

// Weld radius of the halves, for an object one unit across; scaled by the
// mesh's largest bounding-box side.
inline constexpr float kWeldRadius = 0.001f;
// A half must reach farther than this (times the mesh size) from the plane
// to count: a plane that only touches the mesh splits nothing.
inline constexpr double kSideTolerance = 1e-5;

// Vertices closer to the plane than this (times the mesh size) lie in it:
// they count as positive and weld with the cut points; other vertices never
// weld with cut points, so welding does not move the cut off the plane.
inline constexpr double kInPlaneTolerance = 1e-6;

enum class CutStatus {
    Split,    // both halves hold triangles of non-zero area
    Missed,   // the plane misses or only touches the mesh: nothing to do
    Invalid,  // non-finite positions or plane, or indices out of range
};

// Seconds spent in each phase, for benchmarks.
struct CutTimings {
    double classifyAndSplit = 0;
    double weld = 0;
    double cap = 0;
};

struct CutOptions {
    bool fill = true;  // close each half with a cap
    Rect uvRange;      // where the cap's box-mapped uvs go
    CutTimings* timings = nullptr;
};

struct CutResult {
    CutStatus status = CutStatus::Missed;
    MeshInfo positive;  // vertices with (v - point) . normal >= 0, and their side of cut triangles
    MeshInfo negative;
    // Caps (empty without fill or without a closed loop): negativeCap closes
    // `negative` (normals along the plane normal), positiveCap closes
    // `positive` (already reversed).
    MeshInfo negativeCap;
    MeshInfo positiveCap;
    // The cut segments as points, pairs in the order the cap builder takes
    // them, at the welded positions of the negative half.
    std::vector<Vec3> edges;
};

// Cuts `mesh` by the plane through `point` with normal `normal` (both in the
// mesh's space; the normal need not be unit). Each cut point is computed
// once per mesh edge from the side values of its two ends, so neighbouring
// triangles share it exactly. Halves keep the mesh's box (center, size).
// Attributes the mesh lacks are defaulted first (FillMissingAttributes).
CutResult CutByPlane(const MeshInfo& mesh, const Vec3& point, const Vec3& normal, const CutOptions& options = {});

}  // namespace SplitMesh

namespace SplitMesh {

// The world plane n . x + d = 0 in the local space of an object whose
// local-to-world matrix is `localToWorld` (all parents included): a point on
// it and its unit normal. False, leaving the outputs alone, when the matrix
// is singular (a zero scale) or anything is not finite.
bool PlaneToLocal(const engine::Mat4& localToWorld, const Vec3& worldNormal, float worldDistance, Vec3* localPoint,
                  Vec3* localNormal);

}  // namespace SplitMesh
