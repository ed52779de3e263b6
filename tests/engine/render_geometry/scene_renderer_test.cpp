// What the window renderer draws, without a window: the letterbox mapping,
// the scene's screen triangles (projection, culling, clipping, order) and
// the polygons of filled images.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/ui_renderer.h"
#include "engine/render/window_viewport.h"

namespace engine {
namespace {

// ---- letterbox ----

TEST(WindowViewport, KeepsThePortraitScreenCentredBetweenBars) {
    // scale is window pixels per screen pixel, and the offsets are the size of the left and top
    // bars in window pixels.
    struct Case {
        float outW, outH, scale, offX, offY;
    } cases[] = {
        {540, 960, 0.5f, 0, 0},     // same aspect
        {1000, 960, 0.5f, 230, 0},  // wider: bars left and right
        {540, 2000, 0.5f, 0, 520},  // taller: bars above and below
    };
    for (const Case& c : cases) {
        // The smaller of the two ratios wins so that the whole screen fits. For 1000 x 960 they
        // are 0.926 and 0.5, so the area is 540 wide and the spare 460 pixels split into bars of
        // 230.
        const auto v = WindowViewport::Fit(1080, 1920, c.outW, c.outH);
        EXPECT_FLOAT_EQ(v.scale, c.scale);
        EXPECT_FLOAT_EQ(v.offsetX, c.offX);
        EXPECT_FLOAT_EQ(v.offsetY, c.offY);
        // Screen bottom-left is the window's lower-left corner of the screen area; round trip holds.
        const Vec2 w = v.ScreenToWindow({0, 0});
        EXPECT_FLOAT_EQ(w.x, c.offX);
        // Window y runs down while screen y runs up, so screen y 0 lands at the bottom of the
        // area. In the tall case that is 520 + 960 = 1480.
        EXPECT_FLOAT_EQ(w.y, c.offY + 1920 * c.scale);
        const Vec2 back = v.WindowToScreen(v.ScreenToWindow({123, 1700}));
        EXPECT_NEAR(back.x, 123, 1e-3);
        EXPECT_NEAR(back.y, 1700, 1e-3);
        EXPECT_FALSE(v.ContainsWindowPoint({c.offX - 1, c.offY + 10}));
    }
    // A window without any size must still give a positive scale, because mapping back from window
    // to screen would otherwise divide by zero.
    const auto degenerate = WindowViewport::Fit(1080, 1920, 0, 0);
    EXPECT_GT(degenerate.scale, 0);
}

// ---- scene triangles ----

class SceneTriangles : public ::testing::Test {
protected:
    void SetUp() override { Input::SetScreenSize(1080, 1920); }

    Camera& MakeCamera(const Vec3& pos) {
        GameObject& g = world.CreateObject("Camera");
        g.SetTag(Camera::kMainCameraTag);
        g.transform().SetPosition(pos);
        return g.AddComponent<Camera>();
    }
    MeshRenderer& MakeCube(const Vec3& pos, const Color& c, int layer = 0) {
        GameObject& g = world.CreateObject("Cube");
        g.SetLayer(layer);
        g.transform().SetPosition(pos);
        g.AddComponent<MeshFilter>().sharedMesh = primitives::Cube(1);
        auto& r = g.AddComponent<MeshRenderer>();
        // Each cube gets a material of its own, so that colouring one does not recolour another.
        // It must be set before the next line, which writes through slot 0.
        r.SetSharedMaterial(std::make_shared<Material>());
        r.sharedMaterials[0]->SetColor(c);
        return r;
    }
    std::vector<ScreenTriangle> Collect(Camera& cam) {
        std::vector<ScreenTriangle> out;
        renderer.Collect(world, cam, &out);
        return out;
    }
    // The point is inside when it lies on the same side of all three edges. Both signs are
    // accepted, so winding does not matter, and points on an edge count as inside. For (0,0),
    // (4,0), (0,4) the point (1,1) gives 4, 8, 4, while (5,1) gives -8 for the second edge and is
    // outside. A colour, if given, is compared only by whether it has any red.
    static bool Covers(const std::vector<ScreenTriangle>& tris, Vec2 p, const Color* colour = nullptr) {
        for (const auto& t : tris) {
            auto side = [&](Vec2 a, Vec2 b) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); };
            const float s0 = side(t.p[0], t.p[1]), s1 = side(t.p[1], t.p[2]), s2 = side(t.p[2], t.p[0]);
            const bool in = (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
            if (in && (!colour || (t.color.r > 0) == (colour->r > 0))) return true;
        }
        return false;
    }

    World world;
    SceneRenderer renderer;
};

TEST_F(SceneTriangles, ProjectLikeTheCameraAndCullBackFaces) {
    Camera& cam = MakeCamera({0, 0, -10});
    MakeCube({1, 2, 0}, {1, 0, 0, 1});
    world.Step();
    const auto tris = Collect(cam);
    // A cube seen from the front with the light from above: front, and no
    // more than the three faces that can face a point.
    ASSERT_GE(tris.size(), 2u);
    // Three visible faces of two triangles each make six; with the back faces kept there would be
    // twelve.
    EXPECT_LE(tris.size(), 6u);
    // The cube is 1 wide around z = 0, so its front face is at z = -0.5, which is depth 9.5 from
    // this camera.
    const Vec3 centre = cam.WorldToScreenPoint({1, 2, -0.5f});
    EXPECT_TRUE(Covers(tris, {centre.x, centre.y})) << "the front face covers its centre's projection";
    // The cube's top edge is at y = 2.5, so 3.2 is clearly above it.
    const Vec3 off = cam.WorldToScreenPoint({1, 3.2f, -0.5f});
    EXPECT_FALSE(Covers(tris, {off.x, off.y}));
    for (const auto& t : tris) {
        if (Covers({t}, {centre.x, centre.y})) {
            EXPECT_LT(t.depth, 10.0f) << "the back face (at depth 10.5) behind the front one is culled";
        }
        // Shading may darken the red but must neither black it out nor push it over 1, and it must
        // not add green to a colour that has none.
        EXPECT_GT(t.color.r, 0.3f);
        EXPECT_LE(t.color.r, 1.0f);
        EXPECT_EQ(t.color.g, 0);
    }
}

TEST_F(SceneTriangles, SortsFarToNearAndSkipsHiddenObjects) {
    Camera& cam = MakeCamera({0, 0, -10});
    MakeCube({0, 0, 5}, {0, 0, 1, 1});  // far, blue
    MakeCube({0, 0, 0}, {1, 0, 0, 1});  // near, red
    // Layer 7 stays in the mask set below, so being inactive is the only reason this cube is
    // hidden.
    MakeCube({0, 0, 2}, {0, 1, 0, 1}, 7).gameObject().SetActive(false);
    // This clears bit 3 and leaves the other layers on.
    cam.cullingMask = ~(1 << 3);
    MakeCube({0, 0, 3}, {0, 1, 0, 1}, 3);  // layer not drawn by this camera
    world.Step();
    const auto tris = Collect(cam);
    ASSERT_FALSE(tris.empty());
    // There is no depth buffer to rely on in a plain triangle list, so nearer triangles have to
    // come later to cover the farther ones. Equal depths may come in either order.
    EXPECT_TRUE(std::is_sorted(tris.begin(), tris.end(), [](auto& a, auto& b) { return a.depth > b.depth; }));
    EXPECT_GT(tris.front().color.b, 0) << "the far cube is drawn first";
    EXPECT_GT(tris.back().color.r, 0) << "the near cube last, on top";
    // Green is used only for the two cubes that must not appear, so any green means one of them
    // got through.
    for (const auto& t : tris) EXPECT_EQ(t.color.g, 0) << "inactive or culled-layer objects are not drawn";
}

TEST_F(SceneTriangles, ClipsAtTheNearPlaneAndDropsWhatIsBehind) {
    Camera& cam = MakeCamera({0, 0, 0});
    MakeCube({0, 0, -5}, {1, 0, 0, 1});  // behind the camera
    world.Step();
    // Dividing by a negative depth would give a mirrored but plausible position on screen, so
    // triangles behind the camera have to be dropped before projection.
    EXPECT_TRUE(Collect(cam).empty());

    // A floor running from behind the camera to far ahead: kept, clipped.
    GameObject& floor = world.CreateObject("Floor");
    floor.transform().SetPosition({0, -1, 0});
    floor.AddComponent<MeshFilter>().sharedMesh = primitives::Plane(40, 1);
    // No material is assigned here, and the floor must be drawn all the same.
    floor.AddComponent<MeshRenderer>();
    world.Step();
    const auto tris = Collect(cam);
    ASSERT_FALSE(tris.empty());
    for (const auto& t : tris) {
        EXPECT_GE(t.depth, cam.nearClipPlane - 1e-3f);
        for (const Vec2& p : t.p) {
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
            // 960 is half the screen height, the horizon of this level camera. A floor corner left
            // behind the eye would flip into the upper half, so this also shows that clipping came
            // before the divide. The extra pixel allows for rounding.
            EXPECT_LE(p.y, 960.0f + 1) << "a floor below the eye stays in the lower half";
        }
    }
}

TEST_F(SceneTriangles, CollidersWithoutRenderersAreDrawnAsTheirShapes) {
    Camera& cam = MakeCamera({0, 0, -10});
    GameObject& box = world.CreateObject("Box");
    box.AddComponent<BoxCollider>().SetSize({2, 2, 2});
    GameObject& trigger = world.CreateObject("Zone");
    trigger.transform().SetPosition({3, 0, 0});
    // The sphere is placed 3 to the right, clear of the box, so that a hit at its centre could
    // only come from the sphere itself.
    trigger.AddComponent<SphereCollider>().isTrigger = true;
    GameObject& capsule = world.CreateObject("Capsule");
    capsule.transform().SetPosition({0, 4, 0});
    capsule.AddComponent<CapsuleCollider>();
    world.Step();
    const auto tris = Collect(cam);
    // A size of 2 spans -1 to 1, so this point is on the front face at z = -1, and x = 1.5 below
    // is just outside.
    const Vec3 boxFace = cam.WorldToScreenPoint({0.5f, 0.5f, -1});
    const Vec3 boxOutside = cam.WorldToScreenPoint({1.5f, 0, -1});
    const Vec3 zone = cam.WorldToScreenPoint({3, 0, 0});
    const Vec3 cap = cam.WorldToScreenPoint({0, 4.8f, -0.4f});
    EXPECT_TRUE(Covers(tris, {boxFace.x, boxFace.y})) << "box scaled by its size";
    EXPECT_FALSE(Covers(tris, {boxOutside.x, boxOutside.y}));
    EXPECT_FALSE(Covers(tris, {zone.x, zone.y})) << "triggers are invisible";
    EXPECT_TRUE(Covers(tris, {cap.x, cap.y})) << "capsule spans its height";
}

// ---- filled images and texts ----

float Area(const std::vector<Vec2>& fan) {
    // Sums the triangles (0, i, i + 1), each half the length of a cross product, so the unit
    // square gives 0.5 + 0.5 = 1. The absolute value makes the winding irrelevant. Writing the
    // loop test as i + 1 < size() keeps an empty list from wrapping the unsigned size, and fewer
    // than three points give 0.
    float a = 0;
    for (size_t i = 1; i + 1 < fan.size(); ++i) {
        const Vec2 u = fan[i] - fan[0], v = fan[i + 1] - fan[0];
        a += std::fabs(u.x * v.y - u.y * v.x) * 0.5f;
    }
    return a;
}

TEST(FillPolygon, AreaFollowsTheAmountForEveryMethod) {
    for (FillMethod m : {FillMethod::Horizontal, FillMethod::Vertical, FillMethod::Radial90, FillMethod::Radial180,
                         FillMethod::Radial360})
        for (int origin = 0; origin < 4; ++origin)
            for (bool cw : {true, false}) {
                // The straight fills have two origins, one for each end, while the radial ones are
                // tried with four.
                if ((m == FillMethod::Horizontal || m == FillMethod::Vertical) && origin > 1) continue;
                EXPECT_TRUE(FillPolygon(m, origin, cw, 0).empty());
                EXPECT_NEAR(Area(FillPolygon(m, origin, cw, 1)), 1, 1e-4);
                EXPECT_NEAR(Area(FillPolygon(m, origin, cw, 1.5f)), 1, 1e-4) << "clamped";
                if (m == FillMethod::Horizontal || m == FillMethod::Vertical || m == FillMethod::Radial360) {
                    // Half the amount covers half the square for these methods from any origin: a
                    // straight cut through the middle, or a half turn about the centre.
                    EXPECT_NEAR(Area(FillPolygon(m, origin, cw, 0.5f)), 0.5f, 1e-3)
                        << static_cast<int>(m) << " origin " << origin;
                }
                for (const Vec2& p : FillPolygon(m, origin, cw, 0.3f)) {
                    EXPECT_GE(p.x, -1e-5f);
                    EXPECT_LE(p.x, 1 + 1e-5f);
                    EXPECT_GE(p.y, -1e-5f);
                    EXPECT_LE(p.y, 1 + 1e-5f);
                }
            }
}

TEST(FillPolygon, StartsAtTheOriginAndTurnsTheChosenWay) {
    // Horizontal from the right keeps the right part.
    for (const Vec2& p : FillPolygon(FillMethod::Horizontal, 1, true, 0.25f)) EXPECT_GE(p.x, 0.75f - 1e-5f);
    // A quarter of a radial-360 fill from the top, clockwise, is the top-right quarter.
    const auto q = FillPolygon(FillMethod::Radial360, 2, true, 0.25f);
    // A quarter turn clockwise from straight up sweeps x and y from 0.5 to 1, an area of 0.25.
    // This also fixes that y points up in the unit square.
    for (const Vec2& p : q) {
        EXPECT_GE(p.x, 0.5f - 1e-5f);
        EXPECT_GE(p.y, 0.5f - 1e-5f);
    }
    EXPECT_NEAR(Area(q), 0.25f, 1e-3);
    // The same amount turned the other way must stay in the left half.
    for (const Vec2& p : FillPolygon(FillMethod::Radial360, 2, false, 0.25f)) EXPECT_LE(p.x, 0.5f + 1e-5f);
    const std::array<Vec2, 4> quad{Vec2{10, 20}, Vec2{10, 40}, Vec2{50, 40}, Vec2{50, 20}};
    // The quad's corners run lower left, upper left, upper right, lower right. Halfway across is
    // 10 + 0.5 * 40 = 30 and a quarter up is 20 + 0.25 * 20 = 25, so a different corner order
    // would swap the axes.
    const Vec2 mid = MapUnitToQuad(quad, {0.5f, 0.25f});
    EXPECT_FLOAT_EQ(mid.x, 30);
    EXPECT_FLOAT_EQ(mid.y, 25);
}

TEST(PlainText, DropsRichTextTagsOnly) {
    struct Case {
        const char* in;
        bool rich;
        const char* out;
    } cases[] = {
        {"<b>Win</b> <color=#ff0000>100</color>", true, "Win 100"},
        {"<size=40>x</size>", true, "x"},
        {"a < b and c > d", true, "a < b and c > d"},
        {"<unknown>", true, "<unknown>"},
        {"open <b", true, "open <b"},
        {"<b>raw</b>", false, "<b>raw</b>"},
    };
    // A bracket pair is removed only if it is closed and holds a known tag. Comparisons such as "a
    // < b and c > d", unknown names and an unfinished "<b" stay as typed, and with rich off the
    // text is returned unchanged.
    for (const Case& c : cases) EXPECT_EQ(PlainText(c.in, c.rich), c.out) << c.in;
}

}  // namespace
}  // namespace engine
