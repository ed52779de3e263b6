// CGAL's plane clip on the benchmark meshes, behind a small interface so that
// only one file sees CGAL (and the benchmark builds without it).
#pragma once

#include <memory>

#include "meshsplit/mesh_info.h"

namespace SplitBench {

class CgalMesh;

// False when the benchmark was built without CGAL.
bool CgalAvailable();
// Converts (welding equal positions); not timed.
std::shared_ptr<CgalMesh> ToCgal(const SplitMesh::MeshInfo& mesh);
// Copies the mesh (not timed), clips the copy by the plane with a closed clip
// volume and returns the seconds the clip took; negative if it failed.
double CgalClipSeconds(const CgalMesh& mesh, const SplitMesh::Vec3& point, const SplitMesh::Vec3& normal);

}  // namespace SplitBench
