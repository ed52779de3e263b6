// SceneRenderer: the 3D scene as flat-shaded screen-space triangles, ready
// for any 2D triangle rasteriser (the window draws them with SDL).
//
// What is drawn, through one camera:
//   - every enabled MeshRenderer on an active object with a MeshFilter mesh,
//     one colour per sub-mesh (its material's main colour; the last material
//     repeats for extra sub-meshes);
//   - every enabled box, sphere or capsule collider (not triggers) on an
//     active object without a renderer on it or below it, as its shape in
//     `colliderColor` (a modelled enemy's hit capsule stays unseen).
// Objects whose layer is not in the camera's culling mask are skipped.
//
// Shading is flat: each face is lit by a fixed directional light with an
// ambient floor. Back faces are culled (front faces wind clockwise seen from
// the front, as in mesh.h; a mirrored transform turns them over). Triangles
// are clipped against the near plane, dropped beyond the far plane, and
// sorted back to front by their mean view depth (painter's order; fine for
// the game's separate, convex-ish objects).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class World;
class Camera;
class Mesh;

struct ScreenTriangle {
    Vec2 p[3];        // screen pixels, origin bottom-left, y up
    float depth = 0;  // mean view depth (sort key)
    Color color;      // shaded, alpha from the material
};

struct SceneLighting {
    Vec3 lightDirection{0.35f, -0.8f, 0.5f};  // direction the light travels (world)
    float ambient = 0.35f;                    // share of the colour in full shadow
    Color colliderColor{0.75f, 0.75f, 0.72f, 1};
};

class SceneRenderer {
public:
    SceneLighting lighting;

    // Fills `out` (cleared first) with what `camera` sees of `world`, back to front.
    void Collect(World& world, const Camera& camera, std::vector<ScreenTriangle>* out);

    // Adds one mesh drawn with `model` (local to world) in `color`; used by
    // Collect and by tests. `sub` selects a sub-mesh (-1: every index).
    void AddMesh(const Mesh& mesh, const Mat4& model, const Color& color, int sub, std::vector<ScreenTriangle>* out);

private:
    void Begin(const Camera& camera);
    const Mesh& CapsuleMesh(float radius, float height);

    // Per-collect camera data.
    Mat4 view_{1.0f};
    Mat4 proj_{1.0f};
    Vec4 pixelRect_{0, 0, 1, 1};
    float near_ = 0.3f, far_ = 1000;
    bool ortho_ = false;
    std::vector<Vec3> viewVerts_;  // scratch, per vertex of the current mesh
    std::vector<Vec2> screenVerts_;
    std::vector<uint32_t> projectedAt_;  // stamp of the mesh pass that projected the vertex
    uint32_t projectStamp_ = 0;
    std::vector<std::pair<float, uint32_t>> keys_;
    std::vector<ScreenTriangle> sorted_;
    // Capsules of a given (radius, height), millimetre keys.
    std::map<std::pair<int, int>, std::shared_ptr<Mesh>> capsules_;
    std::shared_ptr<Mesh> sphere_, cube_;
};

}  // namespace engine
