// Camera mappings between screen, viewport and world, perspective and
// orthographic, with a 1000 x 1000 (or phone-sized) screen.
#include <gtest/gtest.h>

#include "engine/core/content.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"

namespace engine {
namespace {

// Pins down the camera's point mappings by comparing them with hand-worked values, with each other
// and with the camera's matrices. The fixture sets the screen size on Input, builds cameras as
// tagged objects in its own world, and lets each test adjust the camera's fields before mapping
// points. Screen points are pixels from the lower left with depth in z. The screen size is static
// state, so the tests that need another size set it before they map anything. The last tests cover
// which camera counts as main and how camera fields load from JSON text.
constexpr float kEps = 1e-3f;

// The tolerance is absolute and applies to each axis alone. Pixel comparisons pass a wider one,
// because a float near 1920 already moves in steps of about 0.0001 and a round trip adds up
// several roundings.
void ExpectVec(const Vec3& got, const Vec3& want, float eps = kEps) {
    EXPECT_NEAR(got.x, want.x, eps);
    EXPECT_NEAR(got.y, want.y, eps);
    EXPECT_NEAR(got.z, want.z, eps);
}

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override { Input::SetScreenSize(1000, 1000); }
    // The size outlives the fixture and some tests leave it changed, so a fixed one is put back
    // for whatever runs next in the process.
    void TearDown() override { Input::SetScreenSize(1080, 1920); }

    Camera& MakeCamera(const Vec3& pos = {0, 0, 0}, const Vec3& euler = {0, 0, 0}, const char* tag = "MainCamera") {
        GameObject& g = world.CreateObject("Camera");
        g.SetTag(tag);
        g.transform().SetPosition(pos);
        g.transform().SetEulerAngles(euler);
        return g.AddComponent<Camera>();
    }
    // gtest builds a new fixture for each test, so cameras from one test are not found by
    // Camera::main() in the next.
    World world;
};

TEST_F(CameraTest, PerspectiveKnownPoints) {
    Camera& cam = MakeCamera();
    cam.fieldOfView = 90;  // tan(45) = 1: the view is as wide as it is deep
    EXPECT_EQ(cam.pixelWidth(), 1000);
    EXPECT_FLOAT_EQ(cam.aspect(), 1);
    ExpectVec(cam.ScreenToWorldPoint({1000, 1000, 1}), {1, 1, 1});
    ExpectVec(cam.ScreenToWorldPoint({500, 500, 5}), {0, 0, 5});
    // The left edge is -1 in normalised x, and at depth 2 the half width is 2 * tan(45) = 2, so x
    // is -2.
    ExpectVec(cam.ScreenToWorldPoint({0, 500, 2}), {-2, 0, 2});
    ExpectVec(cam.WorldToScreenPoint({1, 0, 2}), {750, 500, 2});
    // The divide uses the signed depth: -3 / -3 = 1 puts a point below the camera at the top edge,
    // 500 + 500 = 1000. Callers have to look at z to reject such points.
    ExpectVec(cam.WorldToScreenPoint({0, -3, -3}), {500, 1000, -3});  // behind the camera: negative depth

    const Ray r = cam.ScreenPointToRay({1000, 500, 0});
    ExpectVec(r.origin, {0.3f, 0, 0.3f});  // on the near plane (0.3)
    ExpectVec(r.direction, glm::normalize(Vec3{1, 0, 1}));
}

// Round trips through a turned and moved camera, both projections, with a
// non-square screen and a viewport rect.
TEST_F(CameraTest, ScreenWorldRoundTrips) {
    struct Case {
        const char* name;
        bool ortho;
        Vec4 rect;
        int w, h;
    } cases[] = {
        {"perspective, phone", false, {0, 0, 1, 1}, 1080, 1920},
        {"perspective, right half", false, {0.5f, 0, 0.5f, 1}, 1000, 1000},
        {"orthographic, phone", true, {0, 0, 1, 1}, 1080, 1920},
        {"orthographic, lower third", true, {0, 0, 1, 1.0f / 3}, 1200, 900},
    };
    // Some of these lie outside the viewport, such as x = 0 with the right-half rect, which is
    // viewport x -1. The mappings must extend past the edges without clamping for the round trip
    // to hold.
    const Vec3 screens[] = {{0, 0, 0.3f}, {540, 960, 4}, {1000, 200, 25}, {13, 1700, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Input::SetScreenSize(c.w, c.h);
        Camera& cam = MakeCamera({3, 10, -20}, {25, -40, 5});
        cam.orthographic = c.ortho;
        cam.orthographicSize = 7;
        cam.fieldOfView = 50;
        cam.rect = c.rect;
        // rect.z and rect.w are the width and height fractions: the lower third of 1200 x 900
        // gives 1200 / 300 = 4.
        EXPECT_NEAR(cam.aspect(), (c.w * c.rect.z) / (c.h * c.rect.w), 1e-4f);
        for (const Vec3& s : screens) {
            const Vec3 world = cam.ScreenToWorldPoint(s);
            ExpectVec(cam.WorldToScreenPoint(world), s, 2e-2f);
            // Depth is measured along the camera's forward axis.
            EXPECT_NEAR(glm::dot(world - cam.transform().position(), cam.transform().forward()), s.z, kEps);

            const Ray ray = cam.ScreenPointToRay(s);
            EXPECT_NEAR(glm::length(ray.direction), 1, 1e-5f);
            // The ray starts on the near plane whatever depth s carries, so only x and y of s come
            // back.
            ExpectVec(cam.WorldToScreenPoint(ray.origin), {s.x, s.y, cam.nearClipPlane}, 2e-2f);
            // Every point along the ray lands on the same pixel.
            ExpectVec(cam.WorldToScreenPoint(ray.GetPoint(37)), {s.x, s.y, cam.WorldToScreenPoint(ray.GetPoint(37)).z},
                      2e-2f);
            if (c.ortho) ExpectVec(ray.direction, cam.transform().forward(), 1e-5f);
            // The viewport forms agree with the screen forms.
            const Vec3 v = cam.ScreenToViewportPoint(s);
            ExpectVec(cam.ViewportToWorldPoint(v), world, 1e-2f);
            ExpectVec(cam.ViewportPointToRay(v).direction, ray.direction, 1e-5f);
        }
        // The old camera has to be gone before the next case makes its own with the same tag.
        world.Destroy(cam.gameObject());
        world.Step();
    }
}

// The matrices give the same mapping as the direct functions: clip space is
// OpenGL-style, near plane at z = -1 and far plane at +1.
TEST_F(CameraTest, MatricesAgreeWithTheMappings) {
    for (bool ortho : {false, true}) {
        SCOPED_TRACE(ortho ? "orthographic" : "perspective");
        Input::SetScreenSize(800, 600);
        Camera& cam = MakeCamera({1, 2, 3}, {10, 200, 0});
        cam.orthographic = ortho;
        cam.nearClipPlane = 0.5f;
        cam.farClipPlane = 50;
        const Mat4 vp = cam.projectionMatrix() * cam.worldToCameraMatrix();
        for (const Vec3& s : {Vec3{100, 500, 0.5f}, Vec3{400, 300, 50}, Vec3{799, 1, 10}}) {
            const Vec4 clip = vp * Vec4(cam.ScreenToWorldPoint(s), 1);
            // Perspective leaves the depth in clip.w, so the divide is needed before comparing.
            // With x = 100 of 800, ndc.x is -0.75, and -0.75 * 0.5 + 0.5 = 0.125 of the width.
            const Vec3 ndc = Vec3(clip) / clip.w;
            EXPECT_NEAR((ndc.x * 0.5f + 0.5f) * 800, s.x, 0.05f);
            EXPECT_NEAR((ndc.y * 0.5f + 0.5f) * 600, s.y, 0.05f);
            // Exact float comparison works here because 0.5 and 50 are stored exactly. The point
            // at depth 10 has no z check, since perspective ndc.z is not linear in depth.
            if (s.z == 0.5f) {
                EXPECT_NEAR(ndc.z, -1, 1e-4f);
            } else if (s.z == 50) {
                EXPECT_NEAR(ndc.z, 1, 1e-4f);
            }
        }
        const Mat4 roundTrip = cam.cameraToWorldMatrix() * cam.worldToCameraMatrix();
        // glm indexes a matrix by column, so i = 3 compares the translation, which must cancel to
        // zero.
        for (int i = 0; i < 4; ++i) ExpectVec(Vec3(roundTrip[i]), Vec3(Mat4(1.0f)[i]), 1e-5f);
        world.Destroy(cam.gameObject());
        world.Step();
    }
}

TEST_F(CameraTest, NearPlaneCornersAreTheScreenCornersAtNearDepth) {
    Camera& cam = MakeCamera({0, 5, -10}, {30, 0, 0});
    const auto corners = cam.NearPlaneWorldCorners();
    const Vec3 screen[] = {{0, 0, 0.3f}, {1000, 0, 0.3f}, {1000, 1000, 0.3f}, {0, 1000, 0.3f}};
    for (int i = 0; i < 4; ++i) ExpectVec(corners[i], cam.ScreenToWorldPoint(screen[i]));
    // The bottom edge is twice the near distance times the tangent of half the view angle, about
    // 0.346. It equals the height formula only because the screen is square.
    EXPECT_NEAR(glm::length(corners[1] - corners[0]), 2 * 0.3f * std::tan(glm::radians(30.0f)), kEps);
}

TEST_F(CameraTest, MainIsTheFirstEnabledMainCameraOfTheCurrentWorld) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& other = MakeCamera({}, {}, "Untagged");
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& first = MakeCamera();
    Camera& second = MakeCamera();
    EXPECT_EQ(Camera::main(), &first);
    first.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &second);
    second.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    first.SetEnabled(true);
    EXPECT_EQ(Camera::main(), &first);
    // This removes the only enabled tagged camera. The second one is still on an inactive object,
    // so main() has nothing to return, and allCameras() below lists just the untagged one.
    world.Destroy(first.gameObject());
    world.Step();
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::allCameras().size(), 1u);
    EXPECT_EQ(Camera::allCameras()[0], &other);
}

TEST_F(CameraTest, FieldsFromContent) {
    RegisterRenderTypes();
    const char* text = R"({ "name": "Cam", "tag": "MainCamera",
        "components": [ { "type": "Camera", "fieldOfView": 40, "nearClipPlane": 0.1, "farClipPlane": 300,
                          "orthographic": true, "orthographicSize": 9, "backgroundColor": "#ff000080",
                          "cullingMask": -65, "rect": [0, 0, 0.5, 1], "clearFlags": "depth" } ] })";
    ContentResult t = BuildTemplateFromText(text, [](const std::string&, std::type_index) { return nullptr; });
    ASSERT_TRUE(t.ok()) << (t.errors.empty() ? "" : t.errors[0]);
    const Camera* c = t.root->GetComponent<Camera>();
    ASSERT_NE(c, nullptr);
    EXPECT_FLOAT_EQ(c->fieldOfView, 40);
    EXPECT_FLOAT_EQ(c->nearClipPlane, 0.1f);
    EXPECT_FLOAT_EQ(c->farClipPlane, 300);
    EXPECT_TRUE(c->orthographic);
    EXPECT_FLOAT_EQ(c->orthographicSize, 9);
    EXPECT_NEAR(c->backgroundColor.a, 128 / 255.0f, 1e-5f);
    // -65 is ~64, so it has every bit set except bit 6. The mask must survive loading as a signed
    // value.
    EXPECT_EQ(c->cullingMask, -65);
    EXPECT_EQ(c->clearFlags, Camera::ClearFlags::Depth);
    GameObject& live = world.Instantiate(*t.root);
    EXPECT_EQ(Camera::main(), live.GetComponent<Camera>());
    // This is the check on rect: a width of 0.5 on the 1000 pixel screen gives 500.
    EXPECT_EQ(Camera::main()->pixelWidth(), 500);

    ContentResult bad = BuildTemplateFromText(R"({ "components": [ { "type": "Camera", "clearFlags": "sky" } ] })",
                                              [](const std::string&, std::type_index) { return nullptr; });
    EXPECT_FALSE(bad.errors.empty());
}

}  // namespace
}  // namespace engine
