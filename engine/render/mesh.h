// Triangle meshes and the components that show them.
//
// Mesh: vertex lists (positions, normals, tangents, one texture-coordinate
// set), one index list split into optional sub-meshes, bounds and a version
// counter that every change bumps (colliders and renderers cache by it).
// Front faces wind clockwise seen from the front: cross(b - a, c - a) is the
// outward normal (left-handed, like the rest of the engine).
//
// MeshFilter holds a shared mesh; MeshRenderer and SkinnedMeshRenderer hold
// materials (the window renderer draws them). No skinning happens here: a
// skinned renderer is a renderer with its own mesh reference.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/physics/geometry.h"
#include "engine/render/material.h"

namespace engine {

class Mesh {
public:
    // A range of the index list drawn with one material.
    struct SubMesh {
        int indexStart = 0;
        int indexCount = 0;
        bool operator==(const SubMesh&) const = default;
    };

    Mesh();

    std::string name;

    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<Vec3>& normals() const { return normals_; }
    const std::vector<Vec4>& tangents() const { return tangents_; }  // w: sign of the bitangent
    const std::vector<Vec2>& uv() const { return uv_; }
    // Every sub-mesh's indices, one after another; each triple is one triangle.
    const std::vector<int>& triangles() const { return triangles_; }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }

    // Setters bump version(). Vertices and triangles also recompute bounds.
    // Per-vertex lists shorter than the vertex list are allowed (read as
    // missing); they are not resized.
    void SetVertices(std::vector<Vec3> v);
    void SetNormals(std::vector<Vec3> n);
    void SetTangents(std::vector<Vec4> t);
    void SetUVs(std::vector<Vec2> uv);
    // One sub-mesh covering the whole list. An index outside the current
    // vertex list is an error: it is logged and the mesh stays as it was
    // (set the vertices first).
    bool SetTriangles(std::vector<int> indices);
    // One sub-mesh per list, in order; checked like SetTriangles.
    bool SetSubMeshTriangles(const std::vector<std::vector<int>>& perSubMesh);

    int subMeshCount() const { return submeshes_.empty() ? 1 : static_cast<int>(submeshes_.size()); }
    SubMesh GetSubMesh(int index) const;  // out of range: an empty range
    std::vector<int> GetTriangles(int submesh) const;

    const Bounds& bounds() const { return bounds_; }
    void RecalculateBounds();   // box around every vertex (empty mesh: zero box)
    void RecalculateNormals();  // area-weighted face normals per vertex
    // From positions, normals and uv; needs all three per vertex (else does nothing).
    void RecalculateTangents();
    void Clear();  // drops every list

    // False (with `error`) when an index is out of range (the vertex list
    // shrank after the triangles were set) or a per-vertex list is longer
    // than the vertex list. Consumers skip such triangles.
    bool Validate(std::string* error = nullptr) const;

    // Changes with every edit; unique across meshes (a copy starts with the
    // version of its original, whose content it has).
    uint64_t version() const { return version_; }

    // One mesh of several, each optionally transformed (positions by the
    // matrix; normals and tangents by its inverse transpose). With
    // mergeSubMeshes everything goes into one index list, else each part
    // becomes one sub-mesh.
    struct CombineInstance {
        const Mesh* mesh = nullptr;
        Mat4 transform{1.0f};
    };
    static std::shared_ptr<Mesh> Combine(const std::vector<CombineInstance>& parts, bool mergeSubMeshes = true,
                                         bool useMatrices = true);

    // Data other modules derive from this mesh (the mesh collider's triangle
    // tree), tagged with the version it was built from, so that every object
    // sharing the mesh shares it too.
    struct DerivedData {
        uint64_t version = 0;
        std::shared_ptr<const void> data;
    };
    mutable DerivedData colliderData;

private:
    void Touch();
    std::vector<Vec3> vertices_;
    std::vector<Vec3> normals_;
    std::vector<Vec4> tangents_;
    std::vector<Vec2> uv_;
    std::vector<int> triangles_;
    std::vector<SubMesh> submeshes_;  // empty: one sub-mesh over all indices
    Bounds bounds_;
    uint64_t version_;
};

// Built-in shapes, in the sizes of common engines: each has normals,
// tangents and uvs.
enum class PrimitiveType { Cube, Sphere, Icosphere, Capsule, Cylinder, Plane, Quad };

// Names used in content ("cube", "sphere", "icosphere", "capsule",
// "cylinder", "plane", "quad"); false for an unknown name.
bool ParsePrimitiveType(const std::string& name, PrimitiveType* out);
const char* PrimitiveTypeName(PrimitiveType type);

namespace primitives {
std::shared_ptr<Mesh> Cube(float size = 1);                                            // centred box
std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);  // UV sphere
std::shared_ptr<Mesh> Icosphere(float radius = 0.5f, int subdivisions = 2);
// Along Y, total height `height` (>= 2 * radius) including both caps.
std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2, int segments = 24, int capRings = 8);
std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2, int segments = 24);
// In XZ facing +Y, `size` across, `divisions` quads per side.
std::shared_ptr<Mesh> Plane(float size = 10, int divisions = 10);
std::shared_ptr<Mesh> Quad(float size = 1);  // in XY facing -Z (towards a default camera)
std::shared_ptr<Mesh> Create(PrimitiveType type);
// One shared, unmodified instance per type (the default content uses these;
// edit a copy, never the shared one).
std::shared_ptr<const Mesh> Shared(PrimitiveType type);
}  // namespace primitives

// Holds the mesh an object shows and collides with (MeshCollider takes it
// when it has none of its own).
class MeshFilter : public Component {
public:
    MeshFilter() = default;
    MeshFilter(const MeshFilter& o);  // shares the mesh; a copy's mesh() makes its own

    std::shared_ptr<Mesh> sharedMesh;

    // This filter's own copy of the shared mesh, made on first use, so that
    // edits do not reach other objects sharing it.
    Mesh* mesh();

    static void Describe(TypeBuilder<MeshFilter>& t);

private:
    const Mesh* ownCopy_ = nullptr;  // the copy mesh() made (still ours while sharedMesh points at it)
};

// Base of the drawn components: materials, an enabled flag, a culling layer.
class Renderer : public Behaviour {
public:
    Renderer() { hooks = 0; }
    Renderer(const Renderer& o);

    std::vector<std::shared_ptr<Material>> sharedMaterials;

    // The first shared material (null when none).
    Material* sharedMaterial() const { return sharedMaterials.empty() ? nullptr : sharedMaterials[0].get(); }
    void SetSharedMaterial(std::shared_ptr<Material> m);
    // This renderer's own copies of its materials, made on first use.
    Material* material();
    const std::vector<std::shared_ptr<Material>>& materials();

    bool castShadows = true;

    static void Describe(TypeBuilder<Renderer>& t);

private:
    bool ownsMaterials_ = false;
};

class MeshRenderer : public Renderer {};

class SkinnedMeshRenderer : public Renderer {
public:
    std::shared_ptr<Mesh> sharedMesh;
    static void Describe(TypeBuilder<SkinnedMeshRenderer>& t);
};

// Registers Camera, MeshFilter, MeshRenderer and SkinnedMeshRenderer.
void RegisterRenderTypes();

}  // namespace engine
