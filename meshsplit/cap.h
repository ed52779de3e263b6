// Cap polygons: closing the open cut of a mesh half with triangles in the
// cutting plane.
#pragma once

#include <vector>

#include "meshsplit/mesh_info.h"

namespace SplitMesh {

// Segment ends closer than this (local units, absolute) are one point.
inline constexpr double kChainDistance = 0.001;

struct CapOptions {
    Vec3 center{0, 0, 0};  // box for the uv mapping (the object's MeshInfo box)
    Vec3 size{0, 0, 0};
    Rect uvRange;
    double chainDistance = kChainDistance;  // absolute, already scaled; 0: ends join only where equal
};

// Builds the cap of a cut from its segments: `edges` holds pairs of points
// (segment k is edges[2k] -> edges[2k + 1]), oriented as the open boundary of
// the half below the plane sees them reversed (the order the splitter
// records). Segments are chained into closed loops (ends within
// chainDistance join; a segment and its reverse cancel; open chains, as an
// open surface leaves them, get no cap); all loops are triangulated together
// with the odd winding rule, so
// several pieces, holes and non-convex sections each get their own filled
// region. Every loop point is used as it is (no points added except where
// loops cross), so the cap's edges are the twins of the half's boundary,
// and no triangle has zero area: points in line along a loop are kept out
// of the tessellation and split back into the triangles along that line.
// The result closes the negative half: its winding matches that half and
// its normals are `normal`; Reverse() it for the positive half. uvs are box
// mapped. Throws std::invalid_argument for fewer than 3 points.
MeshInfo BuildCap(const std::vector<Vec3>& edges, const Vec3& normal, const CapOptions& options);

}  // namespace SplitMesh
