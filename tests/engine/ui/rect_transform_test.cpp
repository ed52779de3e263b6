/*
 * Checks that anchors, pivot, anchored position and size give the expected rectangle, and that the
 * layout fields and the Transform stay two views of one placement. The tests work on the fixture's
 * canvas, 1080 x 1920 at scale 1, change a field, a Transform or the screen size, and read the
 * result back through the other view. WorldRect answers in canvas units while a Transform's world
 * position is in screen pixels, so the two agree in number only at scale 1.
 */
#include <glm/gtc/constants.hpp>

#include "engine/core/content.h"
#include "engine/tween/shortcuts.h"
#include "ui_fixture.h"

namespace uitest {
namespace {

struct RectCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
    engine::Rect world;  // expected, canvas units
};

class RectLayout : public UiTest, public ::testing::WithParamInterface<RectCase> {};

TEST_P(RectLayout, WorldRectFromAnchorsAndPivot) {
    const RectCase& c = GetParam();
    // A 400 x 200 parent centred on the 1080 x 1920 canvas: x 340..740, y 860..1060.
    auto& parent = Rect("Parent", nullptr, {0, 0}, {400, 200});
    // The helper takes position and size first and the anchors and pivot after them, unlike the
    // field order of RectCase.
    auto& child = Rect("Child", &parent.transform(), c.anchored, c.sizeDelta, c.anchorMin, c.anchorMax, c.pivot);
    engine::Rect r = child.WorldRect();
    EXPECT_NEAR(r.x, c.world.x, 1e-3) << c.name;
    EXPECT_NEAR(r.y, c.world.y, 1e-3) << c.name;
    EXPECT_NEAR(r.width, c.world.width, 1e-3) << c.name;
    EXPECT_NEAR(r.height, c.world.height, 1e-3) << c.name;
}

// The pivot lands on the anchor point plus the anchored offset, and the rectangle spreads from
// there. For "offset" that is (540 + 20, 960 - 10) = (560, 950), less half the size, giving (510,
// 925). With split anchors sizeDelta is added to the anchored span: "stretch with inset" is 400 -
// 20 by 200 - 40.
INSTANTIATE_TEST_SUITE_P(
    Setups, RectLayout,
    ::testing::Values(
        RectCase{"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {490, 935, 100, 50}},
        RectCase{"offset", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {20, -10}, {100, 50}, {510, 925, 100, 50}},
        RectCase{"bottom-left anchor, pivot 0", {0, 0}, {0, 0}, {0, 0}, {10, 10}, {50, 20}, {350, 870, 50, 20}},
        RectCase{"top-right anchor, pivot 1", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {50, 20}, {685, 1035, 50, 20}},
        RectCase{"stretch full", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {340, 860, 400, 200}},
        RectCase{"stretch with inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {350, 880, 380, 160}},
        RectCase{"stretch horizontally at top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 30}, {340, 1030, 400, 30}}));

TEST_F(UiTest, RootCanvasCoversScreenInReferenceUnits) {
    Input::SetScreenSize(540, 960);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
    auto r = canvasObj->GetComponent<RectTransform>()->WorldRect();
    EXPECT_FLOAT_EQ(r.width, 1080);
    EXPECT_FLOAT_EQ(r.height, 1920);
    // A wider screen matched on height keeps 1920 units of height.
    Input::SetScreenSize(2160, 1920);
    // Matching on height gives 1920 / 1920 = 1 and on width 2160 / 1080 = 2. Halfway is their
    // geometric mean, the root of 2, and not the average 1.5.
    canvas->scaler.matchWidthOrHeight = 1;
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
    EXPECT_FLOAT_EQ(canvas->size().x, 2160);
    canvas->scaler.matchWidthOrHeight = 0;
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2.0f);
    canvas->scaler.matchWidthOrHeight = 0.5f;
    EXPECT_NEAR(canvas->scaleFactor(), std::sqrt(2.0f), 1e-5);
}

TEST_F(UiTest, AnchoredPositionFollowsTransformAndParentResize) {
    auto& parent = Rect("Parent", nullptr, {0, 0}, {400, 200});
    auto& corner = Rect("Corner", &parent.transform(), {-10, -10}, {20, 20}, {1, 1}, {1, 1});
    // Anchor reference of the top-right corner is (200, 100) from the parent's pivot.
    EXPECT_EQ(Vec2(corner.transform().localPosition()), Vec2(190, 90));
    // A move through the Transform is a move of the rectangle.
    corner.transform().SetLocalPosition({150, 50, 0});
    // The offset is worked back from the new local position: (150, 50) less the reference (200,
    // 100).
    EXPECT_EQ(corner.anchoredPosition(), Vec2(-50, -50));
    // The parent grows: the child stays at the same offset from the corner.
    parent.sizeDelta = {600, 200};
    EXPECT_EQ(corner.anchoredPosition(), Vec2(-50, -50));
    // At 600 wide the corner reference moves to (300, 100), so the kept offset of -50 now gives
    // 250 locally.
    EXPECT_EQ(Vec2(corner.transform().localPosition()), Vec2(250, 50));
    auto c = corner.GetWorldCorners();
    // Corner 2 lies on the right edge: parent centre 540, half width 300, offset -50, then half of
    // the child's own 20.
    EXPECT_FLOAT_EQ(c[2].x, 540 + 300 - 50 + 10);
}

TEST_F(UiTest, WorldPositionsOfUiObjectsAreScreenPixels) {
    auto& r = Rect("R", nullptr, {100, 50}, {10, 10});
    // Canvas centre (540, 960) plus the offset (100, 50); at scale 0.5 the same spot is (320,
    // 505).
    EXPECT_EQ(r.transform().position(), Vec3(640, 1010, 0));
    Input::SetScreenSize(540, 960);
    world->Step();  // the frame pass re-places the canvas
    EXPECT_EQ(r.transform().position(), Vec3(320, 505, 0));
    // Placing by world position is placing in pixels.
    r.transform().SetPosition({100, 100, 0});
    EXPECT_EQ(r.WorldRect().center(), Vec2(200, 200));  // canvas units at scale 0.5
}

TEST_F(UiTest, TransformTweensMoveAndScaleTheRect) {
    auto& r = Rect("R", nullptr, {0, 0}, {100, 100});
    DOLocalMove(r.transform(), {200, 0, 0}, 0.5f);
    DOScale(r.transform(), 2.0f, 0.5f);
    world->StepSeconds(1);
    EXPECT_NEAR(r.anchoredPosition().x, 200, 1e-3);
    engine::Rect w = r.WorldRect();
    // Scaling works about the centred pivot, so the doubled width of 200 puts the left edge 100
    // left of x 740.
    EXPECT_NEAR(w.x, 540 + 200 - 100, 1e-3);
    EXPECT_NEAR(w.width, 200, 1e-3);
}

TEST_F(UiTest, RotatedRectHitsOnlyInsideItsShape) {
    auto& r = Rect("R", nullptr, {0, 0}, {200, 20});
    r.transform().SetLocalEulerAngles({0, 0, 90});  // now 20 wide, 200 tall
    // 90 above the centre is inside the turned shape, which reaches 100 up. The next point, 80 to
    // the right, would hit the unturned rectangle but misses one that reaches only 10 sideways.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(r, {540, 1050}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(r, {620, 960}));
    Vec2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(r, {540, 1000}, &local));
    // The point is 40 above the centre on screen; undoing the quarter turn puts those 40 along the
    // rectangle's own x axis.
    EXPECT_NEAR(local.x, 40, 1e-3);
    EXPECT_NEAR(local.y, 0, 1e-3);
}

TEST_F(UiTest, ScreenPointsScaleWithTheCanvas) {
    Input::SetScreenSize(540, 960);  // half-size screen, scale 0.5
    auto& r = Rect("R", nullptr, {0, 0}, {100, 100}, {0, 0}, {0, 0}, {0, 0});
    // 100 canvas units from the bottom-left corner cover 50 pixels here, so 49 is inside and 51 is
    // outside.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(r, {49, 49}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(r, {51, 10}));
}

TEST_F(UiTest, OffsetsMoveEdgesAndContentOffsetsApplyAfterAllFields) {
    auto& parent = Rect("Parent", nullptr, {0, 0}, {400, 200});
    auto& bar = Rect("Bar", &parent.transform(), {0, 0}, {0, 0}, {0, 0}, {1, 1});
    bar.SetOffsetMax({0, -80});  // top edge 80 below the parent's top
    engine::Rect w = bar.WorldRect();
    EXPECT_FLOAT_EQ(w.yMax(), 1060 - 80);
    EXPECT_FLOAT_EQ(w.yMin(), 860);
    EXPECT_EQ(bar.offsetMin(), Vec2(0, 0));

    // The same from content, where field order is by name.
    auto& viaContent = Rect("Content", &parent.transform(), {0, 0}, {0, 0}, {0, 0}, {1, 1});
    // The inset is set first and a zero sizeDelta after it. If the offset were turned into a size
    // at once, the second field would wipe it out and the bar would fill the parent.
    ASSERT_TRUE(SetField(viaContent, "offsetMax", Json::array({0, -80})));
    ASSERT_TRUE(SetField(viaContent, "sizeDelta", Json::array({0, 0})));
    EXPECT_EQ(viaContent.WorldRect(), w);
}

}  // namespace
}  // namespace uitest

namespace uitest {
namespace {

TEST_F(UiTest, CopiesKeepAnchoredPositionUnderANewParentUnlessPlaced) {
    auto& small = Rect("Small", nullptr, {0, 0}, {200, 200});
    auto& big = Rect("Big", nullptr, {0, 0}, {600, 600});
    auto& cell = Rect("Cell", &small.transform(), {-10, -10}, {20, 20}, {1, 1}, {1, 1});
    EXPECT_EQ(Vec2(cell.transform().localPosition()), Vec2(90, 90));

    GameObject& copy = world->Instantiate(cell.gameObject(), &big.transform());
    auto* rt = copy.GetComponent<RectTransform>();
    EXPECT_EQ(rt->anchoredPosition(), Vec2(-10, -10));
    // The kept offset is applied to the new parent's corner: 300 - 10 = 290, where the small
    // parent gave 100 - 10 = 90.
    EXPECT_EQ(Vec2(copy.transform().localPosition()), Vec2(290, 290));

    GameObject& placed = world->Instantiate(cell.gameObject(), Vec3(540, 960, 0), Quat(1, 0, 0, 0), &big.transform());
    EXPECT_EQ(placed.transform().position(), Vec3(540, 960, 0));  // screen pixels: the canvas centre
    // An explicit world position wins over the copied offset, which has to be recomputed from the
    // corner of the big parent.
    EXPECT_NE(placed.GetComponent<RectTransform>()->anchoredPosition(), Vec2(-10, -10));
    EXPECT_EQ(cell.anchoredPosition(), Vec2(-10, -10));  // the original is untouched
}

}  // namespace
}  // namespace uitest
