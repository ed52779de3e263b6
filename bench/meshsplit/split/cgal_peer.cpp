/*
 * Times CGAL clipping a triangle mesh by a plane, as a peer for the benchmark's own split. ToCgal
 * builds the Surface_mesh once and CgalClipSeconds clips a copy of it per call; without
 * HC_HAVE_CGAL, stubs with the same signatures return false, null and -1.
 */
#include "cgal_peer.h"

#include <chrono>
#include <map>
#include <tuple>

#ifdef HC_HAVE_CGAL
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/clip.h>
#include <CGAL/Surface_mesh.h>
#endif

namespace SplitBench {

#ifdef HC_HAVE_CGAL
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Surface = CGAL::Surface_mesh<Kernel::Point_3>;

class CgalMesh {
public:
    Surface mesh;
};

bool CgalAvailable() { return true; }

std::shared_ptr<CgalMesh> ToCgal(const SplitMesh::MeshInfo& m) {
    auto out = std::make_shared<CgalMesh>();
    std::map<std::tuple<float, float, float>, Surface::Vertex_index> byPosition;
    // Maps each source vertex to its welded one. Vertices that share a position but differ in uv
    // or normal must become one, or the surface would have open borders along seams.
    std::vector<Surface::Vertex_index> index(m.vertices.size());
    for (size_t i = 0; i < m.vertices.size(); ++i) {
        const auto& v = m.vertices[i];
        auto [it, fresh] = byPosition.try_emplace({v.x, v.y, v.z});
        if (fresh) it->second = out->mesh.add_vertex(Kernel::Point_3(v.x, v.y, v.z));
        index[i] = it->second;
    }
    for (size_t t = 0; t + 2 < m.triangles.size(); t += 3)
        out->mesh.add_face(index[m.triangles[t]], index[m.triangles[t + 1]], index[m.triangles[t + 2]]);
    return out;
}

double CgalClipSeconds(const CgalMesh& mesh, const SplitMesh::Vec3& p, const SplitMesh::Vec3& n) {
    Surface copy = mesh.mesh;
    // The plane equation n.x + d = 0 with d = -n.p; clip keeps the side the normal points away
    // from.
    const Kernel::Plane_3 plane(n.x, n.y, n.z, -(n.x * p.x + n.y * p.y + n.z * p.z));
    const auto started = std::chrono::steady_clock::now();
    const bool ok = CGAL::Polygon_mesh_processing::clip(copy, plane, CGAL::parameters::clip_volume(true));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return ok ? seconds : -seconds;
}
#else
class CgalMesh {};
bool CgalAvailable() { return false; }
std::shared_ptr<CgalMesh> ToCgal(const SplitMesh::MeshInfo&) { return nullptr; }
double CgalClipSeconds(const CgalMesh&, const SplitMesh::Vec3&, const SplitMesh::Vec3&) { return -1; }
#endif

}  // namespace SplitBench
