// Hit-testing order and filters, and pointer-over-UI.
#include <functional>

#include "ui_fixture.h"

namespace uitest {
namespace {

// One row of the table: a change to the common scene, a screen point, and the name of the object
// that should be hit there.
struct HitCase {
    // Shown on failure and also turned into the test's name, so two rows must still differ once
    // their punctuation has become underscores.
    const char* name;
    // Runs after the scene is built and gets the fixture, to add more objects, and the scene's
    // objects by name.
    std::function<void(UiTest&, std::map<std::string, GameObject*>&)> tweak;
    Vec2 point;
    const char* expected;  // "" = nothing hit
};

// Two overlapping 200 x 200 images A (first) and B (second sibling, 100 to the right),
// B holds a small child C; "Overlay" is a spare root object for a second canvas.
class HitTable : public UiTest, public ::testing::WithParamInterface<HitCase> {};

// The ray is cast right after the tweak with no Step in between, so hit-testing has to see changes
// to order, flags, masks and canvases immediately.
TEST_P(HitTable, TopmostHit) {
    std::map<std::string, GameObject*> o;
    o["A"] = &ImageAt("A", nullptr, {0, 0}, {200, 200}).gameObject();
    o["B"] = &ImageAt("B", nullptr, {100, 0}, {200, 200}).gameObject();
    o["C"] = &ImageAt("C", &o["B"]->transform(), {0, 0}, {40, 40}).gameObject();
    // Has no canvas of its own until a tweak adds one, so in the other rows it takes no part.
    GameObject& overlay = world->CreateObject("Overlay");
    overlay.AddComponent<RectTransform>();
    o["Overlay"] = &overlay;
    GetParam().tweak(*this, o);
    RaycastResult hit = EventSystem::For(*world).Raycast(GetParam().point);
    // An invalid hit has no object to ask for a name, so validity is checked first and a miss is
    // turned into the empty string the table uses.
    std::string got = hit.isValid() ? hit.gameObject->name() : "";
    EXPECT_EQ(got, GetParam().expected) << GetParam().name;
}

// For rows that test the scene as built.
void None(UiTest&, std::map<std::string, GameObject*>&) {}

// Canvas centre is (540, 960); A spans x 440..640, B 540..740, C 620..660.
INSTANTIATE_TEST_SUITE_P(
    Cases, HitTable,
    ::testing::Values(
        HitCase{"only A", None, {460, 960}, "A"}, HitCase{"later sibling on top", None, {560, 960}, "B"},
        HitCase{"child over parent", None, {640, 960}, "C"}, HitCase{"empty space", None, {100, 100}, ""},
        HitCase{
            "sibling order changed", [](UiTest&, auto& o) { o["A"]->transform().SetAsLastSibling(); }, {560, 960}, "A"},
        HitCase{"raycastTarget off falls through",
                [](UiTest&, auto& o) { o["B"]->template GetComponent<Image>()->raycastTarget = false; },
                {560, 960},
                "A"},
        HitCase{"disabled graphic falls through",
                [](UiTest&, auto& o) { o["B"]->template GetComponent<Image>()->SetEnabled(false); },
                {560, 960},
                "A"},
        HitCase{"inactive object and children", [](UiTest&, auto& o) { o["B"]->SetActive(false); }, {640, 960}, "A"},
        HitCase{"canvas group not blocking",
                [](UiTest&, auto& o) { o["B"]->template AddComponent<CanvasGroup>().blocksRaycasts = false; },
                {640, 960},
                "A"},
        HitCase{"transparent group still blocks",
                [](UiTest&, auto& o) { o["B"]->template AddComponent<CanvasGroup>().alpha = 0; },
                {640, 960},
                "C"},
        HitCase{"a mask whose graphic takes no hits lets the pointer through to what lies below",
                [](UiTest&, auto& o) { o["B"]->template AddComponent<Mask>().maskGraphicHits = false; },
                {560, 960},
                "A"},
        HitCase{"mask clips a child outside it",
                [](UiTest& t, auto& o) {
                    // The point at x 800 is on the child but outside B's 540..740, so the mask
                    // rejects it, and nothing else lies there.
                    o["B"]->template AddComponent<Mask>();
                    auto& far = t.ImageAt("Far", &o["B"]->transform(), {150, 0}, {60, 60});  // x 790..850
                    (void)far;
                },
                {800, 960},
                ""},
        HitCase{"nested masks intersect",
                [](UiTest& t, auto& o) {
                    // The two masks share just x 690..740. The point at 750 is inside the inner
                    // mask and outside the outer one, so a test against the nearest mask alone
                    // would wrongly report "Deep".
                    o["B"]->template AddComponent<Mask>();                                         // x 540..740
                    auto& inner = t.ImageAt("Inner", &o["B"]->transform(), {150, 0}, {200, 200});  // x 690..890
                    inner.gameObject().template AddComponent<RectMask2D>();
                    // Takes Inner itself out of the hits, leaving "Deep" as the one candidate this
                    // row is about.
                    inner.raycastTarget = false;
                    t.ImageAt("Deep", &inner.transform(), {0, 0}, {200, 200});
                },
                {750, 960},
                ""},
        HitCase{"child outside without a mask",
                [](UiTest& t, auto& o) {
                    (void)o;
                    // Centred at 640 + 150 = 790, so the child covers x 760..820 and the point at
                    // 800. Without a mask, lying outside the parent's rectangle does not prevent
                    // the hit.
                    t.ImageAt("Far", &o["B"]->transform(), {150, 0}, {60, 60});
                },
                {800, 960},
                "Far"},
        HitCase{"higher sorting order on top",
                [](UiTest& t, auto& o) {
                    // A second canvas created first but sorting above the main one.
                    t.canvas->sortingOrder = 1;
                    auto& c2 = *o["Overlay"];
                    // 5 beats the main canvas's 1, so "Top" wins over A although both contain the
                    // point.
                    c2.template AddComponent<Canvas>().sortingOrder = 5;
                    t.ImageAt("Top", &c2.transform(), {-100, 0}, {50, 50});
                },
                {440, 960},
                "Top"},
        HitCase{"lower sorting order below",
                [](UiTest& t, auto& o) {
                    auto& c2 = *o["Overlay"];
                    // The canvas is there and "Below" covers the point, but its order of -1 puts
                    // it under the main canvas. A begins exactly at x 440, so the hit also shows
                    // that a rectangle's left edge belongs to it.
                    c2.template AddComponent<Canvas>().sortingOrder = -1;
                    t.ImageAt("Below", &c2.transform(), {-100, 0}, {50, 50});
                },
                {440, 960},
                "A"}),
    [](const auto& info) {
        // GoogleTest accepts just letters, digits and underscores in these names, so "only A"
        // becomes "only_A". The cast in the loop matters because isalnum is undefined for negative
        // char values.
        std::string s = info.param.name;
        for (char& c : s)
            if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        return s;
    });

TEST_F(UiTest, PointerOverUiOnButtonNotOnEmptySpace) {
    ButtonAt("Btn", nullptr, {0, 0}, {200, 100});
    Move({540, 960});
    world->Step();
    EXPECT_TRUE(EventSystem::IsPointerOverUI());
    Move({100, 100});
    world->Step();
    EXPECT_FALSE(EventSystem::IsPointerOverUI());
    // On a phone nothing is over the UI while no finger is down.
    Input::SetPlatform(PlatformKind::Android);
    // The same position that counted as over the UI with a mouse does not count here, because a
    // touch pointer exists only while it is down.
    Move({540, 960});
    world->Step();
    EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject(0));
    Down({540, 960});
    world->Step();
    EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject(0));
}

// A plain TEST, because the UiTest fixture would bring its own canvas. The world here holds one
// ordinary object and no UI at all.
TEST(UiNoCanvas, PointerOverUiAsksWithoutCreatingAnything) {
    // Input state is static and outlives a single test, so it is cleared both before and after.
    engine::Input::Reset();
    engine::World w;
    w.CreateObject("Player");
    // Gives the frame a real press to deal with, so the check does not pass merely for lack of
    // input.
    engine::Input::FeedPointerDown({10, 10});
    w.Step();
    EXPECT_FALSE(engine::EventSystem::IsPointerOverUI());
    // Still just "Player": neither the frame nor the query may add an event system object to the
    // world.
    EXPECT_EQ(w.ObjectCount(), 1u);
    engine::Input::Reset();
}

TEST_F(UiTest, DrawListCarriesGroupAlphaTintAndClip) {
    auto& panel = ImageAt("Panel", nullptr, {0, 0}, {400, 400});
    panel.gameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
    panel.gameObject().AddComponent<RectMask2D>();
    auto& btn = ButtonAt("Btn", &panel.transform(), {0, 0}, {100, 100});
    btn.GetComponent<Image>()->color = {1, 0, 0, 0.8f};
    btn.interactable = false;
    auto items = CollectUiDrawList(*world);
    // Parents come before their children, so the panel is item 0 and the button's image item 1.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].graphic, &panel);
    // The panel's RectMask2D clips what is below it, not the panel's own graphic.
    EXPECT_FALSE(items[0].clipped);
    EXPECT_FLOAT_EQ(items[0].color.a, 0.5f);
    EXPECT_TRUE(items[1].clipped);
    // The panel's rectangle on screen: 540 - 200 = 340 and 960 - 200 = 760, at 400 x 400.
    EXPECT_EQ(items[1].clipRect, (engine::Rect{340, 760, 400, 400}));
    EXPECT_EQ(items[1].selectable, &btn);
    // Works out to 0.2. The button's disabled state adds its own 0.5 on top of the image's 0.8 and
    // the group's 0.5.
    EXPECT_NEAR(items[1].color.a, 0.8f * 0.5f * 0.5f, 1e-5);  // colour x disabled tint x group
    // The image's red is 1, so what is left is the red of the disabled tint.
    EXPECT_NEAR(items[1].color.r, 0.784f, 1e-3);
}

// The draw list follows canvases as they come and go, while unrelated objects come and go around them.
TEST_F(UiTest, DrawListFollowsCanvasesAddedAndDestroyed) {
    ImageAt("Panel", nullptr, {0, 0}, {100, 100});
    ASSERT_EQ(CollectUiDrawList(*world).size(), 1u);

    GameObject& second = world->CreateObject("Second");
    second.AddComponent<RectTransform>();
    Image& late = ImageAt("Late", &second.transform(), {0, 0}, {50, 50});
    // Created after the second tree and destroyed after it, so the world's object set changes at
    // moments when the canvases do not.
    world->CreateObject("Projectile");  // an object of no canvas
    EXPECT_EQ(CollectUiDrawList(*world).size(), 1u) << "the second tree has no canvas yet";

    // Order 1 sorts this canvas above the first one, which puts its image second in the list.
    second.AddComponent<Canvas>().sortingOrder = 1;  // a canvas added to an object that already stood
    auto items = CollectUiDrawList(*world);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].graphic, &late);

    world->Destroy(second);
    world->Step();
    world->Destroy(*world->Find("Projectile"));
    world->Step();
    // The earlier list still holds a bare pointer to the destroyed image, so the list has to be
    // collected again before it is read.
    items = CollectUiDrawList(*world);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].graphic->gameObject().name(), "Panel");
}

}  // namespace
}  // namespace uitest
