/*
 * Converts points and rays between screen, viewport and world space, and keeps the list of enabled
 * cameras from which main() picks. Screen points pass through pixelRect to become viewport
 * coordinates, 0 to 1 across the camera's rect; HalfExtentsAtDepth then scales these to camera
 * space, and the transform's rotation and position carry them into the world. The z of a point is
 * its depth along the camera's forward axis in both screen and viewport space. The list is shared
 * by cameras of every World and holds raw pointers, so a camera must leave it before it dies.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/world.h"
#include "engine/input/input.h"

namespace engine {

namespace {
std::vector<Camera*>& EnabledCameras() {
    static std::vector<Camera*> list;
    return list;
}
// Does nothing if `c` is not listed, so it may be called at any time.
void Unlist(Camera* c) {
    auto& l = EnabledCameras();
    l.erase(std::remove(l.begin(), l.end(), c), l.end());
}
}  // namespace

// Copies member by member so that `hooks` is not taken over. A new field must be added here too,
// or copies silently lose its value. The copy is not listed until its own OnEnable.
Camera::Camera(const Camera& o)
    : Behaviour(o),
      fieldOfView(o.fieldOfView),
      nearClipPlane(o.nearClipPlane),
      farClipPlane(o.farClipPlane),
      orthographic(o.orthographic),
      orthographicSize(o.orthographicSize),
      clearFlags(o.clearFlags),
      backgroundColor(o.backgroundColor),
      cullingMask(o.cullingMask),
      rect(o.rect),
      depth(o.depth),
      aspectOverride_(o.aspectOverride_) {
    hooks = 0;
}

Camera::~Camera() { Unlist(this); }

void Camera::OnEnable() {
    // Removing first prevents a duplicate entry; a camera enabled again moves to the end.
    Unlist(this);
    EnabledCameras().push_back(this);
}

void Camera::OnDisable() { Unlist(this); }

const std::vector<Camera*>& Camera::allCameras() { return EnabledCameras(); }

Camera* Camera::main() {
    World* w = World::CurrentOrNull();
    if (!w) return nullptr;
    // The earliest enabled match wins. HasOwner() is tested before gameObject() is used.
    for (Camera* c : EnabledCameras())
        if (c->HasOwner() && c->gameObject().world() == w && !c->IsDestroyed() && c->isActiveAndEnabled() &&
            c->gameObject().CompareTag(kMainCameraTag))
            return c;
    return nullptr;
}

Vec4 Camera::pixelRect() const {
    const float sw = static_cast<float>(Input::screenWidth()), sh = static_cast<float>(Input::screenHeight());
    // The rect is clipped to the screen, as drawing would clip it.
    const float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
    // The far edge is clamped, not the size. On an 800 x 600 screen, rect (0.5, 0, 1, 1) has its
    // right edge cut from 1.5 to 1 and gives (400, 0, 400, 600).
    const float x1 = std::clamp(rect.x + rect.z, 0.0f, 1.0f), y1 = std::clamp(rect.y + rect.w, 0.0f, 1.0f);
    return Vec4{x0 * sw, y0 * sh, std::max(0.0f, x1 - x0) * sw, std::max(0.0f, y1 - y0) * sh};
}

int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().z)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().w)); }

float Camera::aspect() const {
    if (aspectOverride_ > 0) return aspectOverride_;
    const Vec4 r = pixelRect();
    // An empty rect gives 1 instead of a division by zero.
    return r.w > 0 && r.z > 0 ? r.z / r.w : 1.0f;
}

float Camera::tanHalfFov() const { return std::tan(glm::radians(fieldOfView) * 0.5f); }

// Half width and height of the view at distance z; an orthographic view ignores z. With a 60
// degree field of view and aspect 2, depth 10 gives about (11.55, 5.77).
Vec2 Camera::HalfExtentsAtDepth(float z) const {
    const float a = aspect();
    if (orthographic) return Vec2{orthographicSize * a, orthographicSize};
    const float h = tanHalfFov() * z;
    return Vec2{h * a, h};
}

// Built from position and rotation without the transform's scale, as are the point conversions
// below.
Mat4 Camera::cameraToWorldMatrix() const {
    const Transform& t = transform();
    return glm::translate(Mat4{1.0f}, t.position()) * glm::mat4_cast(t.rotation());
}

Mat4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    // For a unit quaternion the conjugate is the inverse, so this undoes cameraToWorldMatrix
    // without a general matrix inversion.
    return glm::mat4_cast(glm::conjugate(t.rotation())) * glm::translate(Mat4{1.0f}, -t.position());
}

Mat4 Camera::projectionMatrix() const {
    const float a = aspect();
    if (orthographic)
        return glm::orthoLH_NO(-orthographicSize * a, orthographicSize * a, -orthographicSize, orthographicSize,
                               nearClipPlane, farClipPlane);
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), a, nearClipPlane, farClipPlane);
}

// The result is not clamped, so points outside the rect fall outside 0 to 1. An empty rect yields
// 0.
Vec3 Camera::ScreenToViewportPoint(const Vec3& s) const {
    const Vec4 r = pixelRect();
    return Vec3{r.z > 0 ? (s.x - r.x) / r.z : 0.0f, r.w > 0 ? (s.y - r.y) / r.w : 0.0f, s.z};
}

Vec3 Camera::ViewportToScreenPoint(const Vec3& v) const {
    const Vec4 r = pixelRect();
    return Vec3{r.x + v.x * r.z, r.y + v.y * r.w, v.z};
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& v) const {
    const Vec2 half = HalfExtentsAtDepth(v.z);
    // Maps 0..1 to -1..1 and scales it. With orthographicSize 5 and aspect 2, (0.75, 0.5, 10)
    // becomes (5, 0, 10) in camera space.
    const Vec3 view{(v.x * 2 - 1) * half.x, (v.y * 2 - 1) * half.y, v.z};
    const Transform& t = transform();
    return t.position() + t.rotation() * view;
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    const Transform& t = transform();
    const Vec3 view = glm::conjugate(t.rotation()) * (world - t.position());
    // Perspective extents grow linearly with depth, so those at depth 1 are scaled by view.z.
    // Behind the camera view.z is negative and x and y come out mirrored; callers must check the
    // returned z.
    const Vec2 half = orthographic ? HalfExtentsAtDepth(0) : HalfExtentsAtDepth(1) * view.z;
    // A perspective point on the camera plane (z = 0) has no screen position:
    // x and y come out infinite there.
    return Vec3{view.x / half.x * 0.5f + 0.5f, view.y / half.y * 0.5f + 0.5f, view.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

// Ignores v.z. The ray starts on the near plane, so hit distances count from there and not from
// the camera position.
Ray Camera::ViewportPointToRay(const Vec3& v) const {
    const Vec3 origin = ViewportToWorldPoint(Vec3{v.x, v.y, nearClipPlane});
    const Transform& t = transform();
    if (orthographic) return Ray(origin, t.forward());
    const Vec2 half = HalfExtentsAtDepth(1);
    // The point at depth 1 lies on the line from the camera through `origin`, and the Ray
    // constructor normalises it.
    const Vec3 dirView{(v.x * 2 - 1) * half.x, (v.y * 2 - 1) * half.y, 1.0f};
    return Ray(origin, t.rotation() * dirView);
}

Ray Camera::ScreenPointToRay(const Vec3& s) const { return ViewportPointToRay(ScreenToViewportPoint(s)); }

// Corners run around the rectangle: lower left, lower right, upper right, upper left.
std::array<Vec3, 4> Camera::WorldCornersAtDepth(float z) const {
    return {ViewportToWorldPoint({0, 0, z}), ViewportToWorldPoint({1, 0, z}), ViewportToWorldPoint({1, 1, z}),
            ViewportToWorldPoint({0, 1, z})};
}

void Camera::Describe(TypeBuilder<Camera>& t) {
    t.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("rect", &Camera::rect)
        .Field("depth", &Camera::depth);
    // Goes through SetEnabled instead of writing a field directly.
    t.Custom("enabled", [](Camera& c, const Json& v, FieldContext& ctx) {
        if (!v.is_boolean()) return ctx.Error("\"enabled\" must be true or false");
        c.SetEnabled(v.get<bool>());
    });
    t.Custom("clearFlags", [](Camera& c, const Json& v, FieldContext& ctx) {
        static const std::pair<const char*, ClearFlags> names[] = {{"skybox", ClearFlags::Skybox},
                                                                   {"solidColor", ClearFlags::SolidColor},
                                                                   {"depth", ClearFlags::Depth},
                                                                   {"nothing", ClearFlags::Nothing}};
        if (v.is_string())
            for (const auto& [n, f] : names)
                if (v.get<std::string>() == n) {
                    c.clearFlags = f;
                    return;
                }
        // Reached for a non-string as well as an unknown name; clearFlags keeps its value in both
        // cases.
        ctx.Error("\"clearFlags\" must be one of skybox, solidColor, depth, nothing");
    });
}

}  // namespace engine
