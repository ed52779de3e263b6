// Camera: projection and the mappings between screen, viewport and world.
//
// Spaces:
//   world    - left-handed, Y up, +Z forward.
//   view     - the camera's own axes: +X right, +Y up, +Z forward (the
//              direction it looks); the transform's scale is ignored.
//   viewport - (0,0) bottom-left to (1,1) top-right of the camera's `rect`;
//              z is the view-space depth (distance along the camera's forward).
//   screen   - pixels of the whole screen (Input::screenWidth x
//              screenHeight), (0,0) bottom-left, y up; z as in the viewport.
//   clip/NDC - projectionMatrix() maps view space to OpenGL-style clip space,
//              x, y, z in [-1, 1] (near plane at -1).
//
// A camera is a behaviour without frame hooks; enabled cameras are listed in
// the order they were enabled (allCameras()), and Camera::main() is the first
// enabled one tagged "MainCamera" in the current World.
#pragma once

#include <array>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/physics/geometry.h"

namespace engine {

class Camera : public Behaviour {
public:
    static constexpr const char* kMainCameraTag = "MainCamera";
    enum class ClearFlags { Skybox, SolidColor, Depth, Nothing };

    Camera() { hooks = 0; }
    Camera(const Camera& o);
    ~Camera() override;

    // Projection. fieldOfView is the vertical angle in degrees (perspective);
    // orthographicSize is half the viewport height in world units.
    float fieldOfView = 60;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    bool orthographic = false;
    float orthographicSize = 5;

    ClearFlags clearFlags = ClearFlags::SolidColor;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 0};
    int cullingMask = -1;   // layer L is drawn when bit L is set
    Vec4 rect{0, 0, 1, 1};  // normalised viewport: x, y, width, height
    float depth = 0;        // draw order among cameras (lower first)

    // Width / height of the viewport in pixels, unless set explicitly.
    float aspect() const;
    void SetAspect(float a) { aspectOverride_ = a; }
    void ResetAspect() { aspectOverride_ = 0; }

    // The viewport in screen pixels: x, y, width, height.
    Vec4 pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    Mat4 worldToCameraMatrix() const;  // world -> view
    Mat4 cameraToWorldMatrix() const;
    Mat4 projectionMatrix() const;  // view -> clip

    // Rays start on the near plane; perspective rays point away from the
    // camera position, orthographic ones along its forward axis. Directions
    // are unit length.
    Ray ScreenPointToRay(const Vec3& screenPixel) const;
    Ray ViewportPointToRay(const Vec3& viewportPoint) const;

    // z is the view-space depth of the world point (distance along forward).
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
    // z of the result is the point's view-space depth (negative behind the camera).
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    Vec3 WorldToViewportPoint(const Vec3& world) const;
    Vec3 ScreenToViewportPoint(const Vec3& screen) const;
    Vec3 ViewportToScreenPoint(const Vec3& viewport) const;

    // Corners of the viewport rectangle at view depth `z`, in world space:
    // bottom-left, bottom-right, top-right, top-left.
    std::array<Vec3, 4> WorldCornersAtDepth(float z) const;
    std::array<Vec3, 4> NearPlaneWorldCorners() const { return WorldCornersAtDepth(nearClipPlane); }

    static Camera* main();
    static const std::vector<Camera*>& allCameras();

    static void Describe(TypeBuilder<Camera>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float tanHalfFov() const;
    Vec2 HalfExtentsAtDepth(float z) const;  // half width, half height of the view at depth z
    float aspectOverride_ = 0;
};

// Registers Camera, MeshFilter, MeshRenderer and SkinnedMeshRenderer (mesh.h).
void RegisterRenderTypes();

}  // namespace engine
