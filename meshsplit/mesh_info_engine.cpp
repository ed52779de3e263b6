// MeshInfo <-> the engine's Mesh.
#include "engine/render/mesh.h"
#include "meshsplit/mesh_info.h"

namespace SplitMesh {

MeshInfo::MeshInfo(const engine::Mesh& mesh)
    : vertices(mesh.vertices()),
      triangles(mesh.triangles().begin(), mesh.triangles().end()),
      uvs(mesh.uv()),
      normals(mesh.normals()),
      tangents(mesh.tangents()) {
    // Meshes may lack uvs, normals or tangents: defaults, never reads past a list.
    FillMissingAttributes();
    center = mesh.bounds().center;
    size = mesh.bounds().size();
}

std::shared_ptr<engine::Mesh> MeshInfo::GetMesh() const {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetVertices(vertices);
    MeshInfo padded;
    const MeshInfo* src = this;
    if (uvs.size() != vertices.size() || normals.size() != vertices.size() || tangents.size() != vertices.size()) {
        padded = *this;
        padded.FillMissingAttributes();
        src = &padded;
    }
    mesh->SetUVs(src->uvs);
    mesh->SetNormals(src->normals);
    mesh->SetTangents(src->tangents);
    // Whole triangles only: a trailing pair would make the mesh invalid.
    mesh->SetTriangles(std::vector<int>(triangles.begin(), triangles.begin() + triangles.size() / 3 * 3));
    return mesh;
}

void MeshInfo::Add(const engine::Mesh& mesh) { Add(MeshInfo(mesh)); }

}  // namespace SplitMesh
