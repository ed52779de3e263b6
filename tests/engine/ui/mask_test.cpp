// Masks as hit filters and as stencil depth: what a mask's IsRaycastLocationValid lets through, and how many
// masks a graphic counts above it.
#include <algorithm>

#include "engine/ui/draw_list.h"
#include "ui_fixture.h"

using namespace uitest;

namespace {

// Lets hits through only right of the screen's middle.
class RightHalfMask : public Mask {
public:
    bool IsRaycastLocationValid(Vec2 screenPoint, const Camera*) const override { return screenPoint.x > 540; }
};

}  // namespace

TEST_F(UiTest, AMaskFiltersTheHitsOfItsOwnGraphicAndEverythingBelowIt) {
    Button& under = ButtonAt("Under", nullptr, {0, 0}, {1000, 400});  // a control below the masked panel
    Image& panel = ImageAt("Panel", nullptr, {0, 0}, {1000, 400});
    panel.gameObject().AddComponent<RightHalfMask>();
    Button& inside = ButtonAt("Inside", &panel.transform(), {0, 0}, {800, 300});
    world->Step();
    EventSystem* events = EventSystem::current();
    ASSERT_NE(events, nullptr);

    EXPECT_EQ(events->Raycast({740, 960}).gameObject.get(), &inside.gameObject());
    // Left of the middle neither the masked button nor the mask's own graphic is hit: the control below is.
    EXPECT_EQ(events->Raycast({340, 960}).gameObject.get(), &under.gameObject());
    int clicks = 0;
    under.onClick.AddListener([&] { ++clicks; });
    Tap({340, 960});
    EXPECT_EQ(clicks, 1);
    // A disabled mask filters nothing.
    panel.GetComponent<RightHalfMask>()->SetEnabled(false);
    EXPECT_EQ(events->Raycast({340, 960}).gameObject.get(), &inside.gameObject());
}

TEST_F(UiTest, TheStencilDepthCountsTheEnabledMasksWithAGraphicUpToTheSortingCanvas) {
    Image& outer = ImageAt("Outer", nullptr, {0, 0}, {600, 600});
    outer.gameObject().AddComponent<Mask>();
    RectTransform& bare = Rect("Bare", &outer.transform(), {0, 0}, {500, 500});
    bare.gameObject().AddComponent<Mask>();  // no graphic: it masks nothing
    Image& inner = ImageAt("Inner", &bare.transform(), {0, 0}, {400, 400});
    Mask& innerMask = inner.gameObject().AddComponent<Mask>();
    Image& leaf = ImageAt("Leaf", &inner.transform(), {0, 0}, {100, 100});

    const Canvas* root = MaskUtilities::FindRootSortOverrideCanvas(leaf.transform());
    EXPECT_EQ(root, canvas);
    EXPECT_EQ(MaskUtilities::GetStencilDepth(leaf.transform(), &root->transform()), 2);
    EXPECT_EQ(MaskUtilities::GetStencilDepth(inner.transform(), &root->transform()), 1);  // its own mask not counted
    innerMask.SetEnabled(false);
    EXPECT_EQ(MaskUtilities::GetStencilDepth(leaf.transform(), &root->transform()), 1);

    // A nested canvas that sorts on its own is where the count stops.
    Canvas& nested = outer.gameObject().AddComponent<Canvas>();
    nested.overrideSorting = true;
    EXPECT_EQ(MaskUtilities::FindRootSortOverrideCanvas(leaf.transform()), &nested);
    EXPECT_EQ(MaskUtilities::GetStencilDepth(leaf.transform(), &outer.transform()), 1);

    // The draw list names the graphics of the masks above each graphic, from the canvas down.
    nested.overrideSorting = false;
    innerMask.SetEnabled(true);
    const auto items = CollectUiDrawList(*world);
    auto itemOf = [&](const Graphic* g) {
        return std::find_if(items.begin(), items.end(), [&](const UiDrawItem& i) { return i.graphic == g; });
    };
    ASSERT_NE(itemOf(&leaf), items.end());
    ASSERT_EQ(itemOf(&leaf)->stencilMasks.size(), 2u);
    EXPECT_EQ(items[itemOf(&leaf)->stencilMasks[0]].graphic, &outer);
    EXPECT_EQ(items[itemOf(&leaf)->stencilMasks[1]].graphic, &inner);
    EXPECT_EQ(itemOf(&leaf)->material, Graphic::DefaultUiMaterial());  // a plain image draws its base material
}
