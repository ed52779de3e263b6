// Images, texts, toggles, input fields, drop-downs, sliders, layout groups and UI tweens.
#include <gmock/gmock.h>

#include "engine/core/content.h"
#include "ui_fixture.h"

namespace uitest {
namespace {

using ::testing::ElementsAre;

// Builds small UI trees through the fixture, drives them with pointer input or direct calls, and
// checks values, events and rectangles. An element at (0, 0) without a parent is centred at screen
// point (540, 960), which is where the tap positions come from, and y grows upwards. Event tests
// record what listeners receive, so they also catch events that are missing, doubled or out of
// order. Layout groups and tweens move on only when the World is stepped, unless a test rebuilds a
// layout itself.
std::shared_ptr<Sprite> MakeSprite(int w, int h) {
    auto s = std::make_shared<Sprite>();
    s->width = w;
    s->height = h;
    return s;
}

TEST_F(UiTest, ImageFillIsClampedAndNativeSizeComesFromTheSprite) {
    auto& img = ImageAt("Bar", nullptr, {0, 0}, {10, 10});
    struct Case {
        float in, out;
    };
    // NAN has its own row because comparisons with it are false, so an ordinary clamp would pass
    // it through. Here it has to become 0.
    for (Case c : {Case{0.25f, 0.25f}, Case{1.25f, 1}, Case{-0.5f, 0}, Case{NAN, 0}, Case{1, 1}}) {
        img.SetFillAmount(c.in);
        EXPECT_FLOAT_EQ(img.fillAmount(), c.out) << c.in;
    }
    // Content goes through the same clamp.
    ASSERT_TRUE(SetField(img, "fillAmount", 3.0));
    EXPECT_FLOAT_EQ(img.fillAmount(), 1);
    // "type" names the component in content, so the image type has its own key.
    ASSERT_TRUE(SetField(img, "imageType", "Filled"));
    EXPECT_EQ(img.type, ImageType::Filled);

    img.sprite = MakeSprite(64, 32);
    img.SetNativeSize();
    EXPECT_EQ(img.rectTransform()->rect().size(), Vec2(64, 32));
    // Stretched anchors: the rectangle still measures the sprite.
    auto& parent = Rect("P", nullptr, {0, 0}, {300, 300});
    auto& stretched = Rect("S", &parent.transform(), {0, 0}, {0, 0}, {0, 0}, {1, 1}).gameObject().AddComponent<Image>();
    stretched.sprite = MakeSprite(100, 50);
    stretched.SetNativeSize();
    EXPECT_EQ(stretched.rectTransform()->rect().size(), Vec2(100, 50));
    // With anchors at the parent's corners, sizeDelta is the difference from the parent's size:
    // 100 - 300 = -200 and 50 - 300 = -250.
    EXPECT_EQ(stretched.rectTransform()->sizeDelta, Vec2(-200, -250));
    // Without a sprite the size is zero.
    img.sprite = nullptr;
    img.SetNativeSize();
    EXPECT_EQ(img.rectTransform()->rect().size(), Vec2(0, 0));
}

TEST_F(UiTest, PreserveAspectLetterboxesTheSprite) {
    auto& img = ImageAt("Icon", nullptr, {0, 0}, {200, 100});
    img.sprite = MakeSprite(50, 50);
    img.preserveAspect = true;
    // The square sprite grows until it meets the shorter side, 100, and is centred in the 200 wide
    // box, leaving 50 free on the left and right.
    EXPECT_EQ(img.DrawRect(), (engine::Rect{-50, -50, 100, 100}));
    img.preserveAspect = false;
    EXPECT_EQ(img.DrawRect(), (engine::Rect{-100, -50, 200, 100}));
}

TEST_F(UiTest, TextWidthEstimateCountsWideCharacters) {
    auto& t = Rect("Label", nullptr, {0, 0}, {10, 10}).gameObject().AddComponent<Text>();
    t.fontSize = 20;
    t.text = "ab";
    float latin = t.preferredWidth();
    // Six bytes but two code points, the same number as "ab", so the greater width comes from the
    // kind of character and not from the byte count.
    t.text = "\xE4\xB8\xAD\xE6\x96\x87";  // two CJK characters
    EXPECT_GT(t.preferredWidth(), latin * 1.5f);
    EXPECT_EQ(Text::CountCodePoints(t.text), 2);
    t.text = "a\nlonger line";
    // The widest line decides the width, and the line break adds nothing to it.
    EXPECT_FLOAT_EQ(t.preferredWidth(), Text::EstimateWidth("longer line", 20));
    // Two lines at 1.15 times the font size of 20 make 46.
    EXPECT_NEAR(t.preferredHeight(), 2 * 20 * 1.15f, 1e-4);
}

TEST_F(UiTest, TogglesInAGroupKeepOneOn) {
    auto& groupObj = Rect("Group", nullptr, {0, 0}, {600, 200});
    auto& group = groupObj.gameObject().AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> log;
    for (int i = 0; i < 3; ++i) {
        // The toggles are 200 apart and centred at screen x 340, 540 and 740.
        auto& img = ImageAt("T" + std::to_string(i), &groupObj.transform(), {-200.0f + 200 * i, 0}, {100, 100});
        auto& check = ImageAt("Check", &img.transform(), {0, 0}, {50, 50});
        auto& t = img.gameObject().AddComponent<Toggle>();
        t.graphic = Ref<Graphic>(&check);
        t.SetGroup(&group);
        // The index is captured by value since the loop variable is gone when events arrive, while
        // the log is shared by reference.
        t.onValueChanged.AddListener([&log, i](bool on) { log.push_back(std::to_string(i) + (on ? "+" : "-")); });
        toggles.push_back(&t);
    }
    toggles[0]->SetIsOn(true);
    Tap({740, 960});  // the third
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(toggles[2]->isOn());
    // The check mark is shown and hidden through the graphic's enabled flag.
    EXPECT_FALSE(toggles[0]->graphic->enabled());
    EXPECT_TRUE(toggles[2]->graphic->enabled());
    Tap({740, 960});  // the one on stays on
    EXPECT_TRUE(toggles[2]->isOn());
    // The old toggle reports off before the new one reports on, and the tap on the toggle that was
    // already on adds no event.
    EXPECT_THAT(log, ElementsAre("0+", "0-", "2+"));
    // Only with this set may a tap switch off the last toggle that is on.
    group.allowSwitchOff = true;
    Tap({740, 960});
    EXPECT_FALSE(group.AnyTogglesOn());
}

TEST_F(UiTest, InputFieldTypingLimitsFiltersAndEndsEditing) {
    auto& img = ImageAt("Field", nullptr, {0, 0}, {400, 80});
    auto& label = ImageAt("Label", &img.transform(), {0, 0}, {400, 80}).gameObject().AddComponent<Text>();
    (void)label;
    auto& labelText = Rect("Shown", &img.transform(), {0, 0}, {400, 80}).gameObject().AddComponent<Text>();
    auto& placeholder = Rect("Hint", &img.transform(), {0, 0}, {400, 80}).gameObject().AddComponent<Text>();
    // Both texts cover the field, so they are taken out of hit testing.
    labelText.raycastTarget = placeholder.raycastTarget = false;
    auto& field = img.gameObject().AddComponent<InputField>();
    field.textComponent = Ref<Text>(&labelText);
    field.placeholder = Ref<Graphic>(&placeholder);
    // The limit counts code points: the first text typed below is 3 of them in 5 bytes, which
    // leaves room for the "c" but not the "d".
    field.characterLimit = 4;
    std::vector<std::string> changed, ended;
    field.onValueChanged.AddListener([&](const std::string& s) { changed.push_back(s); });
    field.onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });

    field.TypeText("ignored");  // not focused yet
    EXPECT_EQ(field.text(), "");
    Tap({540, 960});
    ASSERT_TRUE(field.isFocused());
    EXPECT_EQ(InputField::Focused(), &field);
    field.TypeText("ab\xE4\xB8\xAD");
    field.TypeText("cd");  // past the limit of 4 code points
    // The literal is split because "c" is a hex digit: written directly after \xAD it would be
    // read as part of the escape.
    EXPECT_EQ(field.text(),
              "ab\xE4\xB8\xAD"
              "c");
    EXPECT_EQ(labelText.text, field.text());
    EXPECT_FALSE(placeholder.enabled());
    field.Backspace();
    EXPECT_EQ(field.text(), "ab\xE4\xB8\xAD");
    // A press elsewhere ends editing.
    Tap({100, 100});
    EXPECT_FALSE(field.isFocused());
    // One event for each call that changes the text, not one for each character. Typing before the
    // field had focus left no event at all.
    EXPECT_THAT(changed, ElementsAre("ab\xE4\xB8\xAD",
                                     "ab\xE4\xB8\xAD"
                                     "c",
                                     "ab\xE4\xB8\xAD"));
    // Editing ends once and passes on the final text.
    EXPECT_THAT(ended, ElementsAre("ab\xE4\xB8\xAD"));

    field.contentType = ContentType::IntegerNumber;
    // Zero means no limit; taken literally it would leave the text empty. The content type then
    // drops the letter but keeps the leading minus.
    field.characterLimit = 0;
    field.SetText("-12a3");
    EXPECT_EQ(field.text(), "-123");
    field.contentType = ContentType::Pin;
    field.SetText("12");
    // A pin shows one star for each character in the label.
    EXPECT_EQ(labelText.text, "**");
}

TEST_F(UiTest, DropdownClampsValueAndShowsTheCaption) {
    auto& img = ImageAt("Drop", nullptr, {0, 0}, {300, 80});
    auto& caption = Rect("Caption", &img.transform(), {0, 0}, {300, 80}).gameObject().AddComponent<Text>();
    auto& drop = img.gameObject().AddComponent<Dropdown>();
    drop.captionText = Ref<Text>(&caption);
    std::vector<int> values;
    drop.onValueChanged.AddListener([&](int v) { values.push_back(v); });
    drop.AddOptions({"Chinese", "English"});
    // Changes the value from its first option, so this is the first event. Adding the options did
    // not raise one.
    drop.SetValue(1);
    EXPECT_EQ(caption.text, "English");
    drop.SetValue(7);  // clamped to the last: no change
    EXPECT_EQ(drop.value(), 1);
    Tap({540, 960});
    EXPECT_TRUE(drop.isExpanded());
    // Choosing an option sets the value, closes the list and updates the caption.
    drop.SelectOption(0);
    EXPECT_FALSE(drop.isExpanded());
    EXPECT_EQ(caption.text, "Chinese");
    // Setting 7 was clamped to 1, which was already the value, so it left no entry.
    EXPECT_THAT(values, ElementsAre(1, 0));
    drop.ClearOptions();
    // With no options there is no valid index, so the value becomes -1 and the caption is emptied.
    EXPECT_EQ(drop.value(), -1);
    EXPECT_EQ(caption.text, "");
}

TEST_F(UiTest, SliderFollowsThePointer) {
    auto& img = ImageAt("Slider", nullptr, {0, 0}, {400, 40});  // x 340..740
    auto& fill = Rect("Fill", &img.transform(), {0, 0}, {0, 0}, {0, 0}, {1, 1});
    auto& slider = img.gameObject().AddComponent<Slider>();
    slider.fillRect = Ref<RectTransform>(&fill);
    slider.maxValue = 10;
    slider.wholeNumbers = true;
    std::vector<float> values;
    slider.onValueChanged.AddListener([&](float v) { values.push_back(v); });
    // The press alone sets the value: (440 - 340) / 400 * 10 = 2.5, rounded to 3. The drag to 640
    // gives 7.5, rounded to 8, and the release at the same point changes nothing.
    Down({440, 960});
    world->Step();
    Move({640, 960});
    world->Step();
    Up({640, 960});
    world->Step();
    EXPECT_FLOAT_EQ(slider.value(), 8);
    EXPECT_THAT(values, ElementsAre(3, 8));  // 2.5 rounds to 3 (half away from zero)
    // The fill is resized through its right anchor, which is the rounded value's share of the
    // range: 8 / 10.
    EXPECT_FLOAT_EQ(fill.anchorMax.x, 0.8f);
}

TEST_F(UiTest, LayoutGroupsLineUpChildren) {
    auto& grid = Rect("Grid", nullptr, {0, 0}, {500, 400});  // x 290..790, top 1160
    auto& layout = grid.gameObject().AddComponent<GridLayoutGroup>();
    layout.cellSize = {100, 100};
    layout.gridSpacing = {20, 10};
    layout.padding = {10, 10, 5, 5};
    std::vector<RectTransform*> cells;
    // The children start at 1 x 1 in the middle; the grid must replace both size and position.
    for (int i = 0; i < 5; ++i) cells.push_back(&Rect("C" + std::to_string(i), &grid.transform(), {0, 0}, {1, 1}));
    world->Step();  // rebuilt in the late pass
    // (500 - 20 + 20) / 120 = 4 columns.
    EXPECT_EQ(cells[0]->WorldRect(), (engine::Rect{300, 1055, 100, 100}));
    // Columns are 120 apart, so the fourth starts at 300 + 3 * 120 = 660. The fifth child wraps to
    // the next row, 110 lower: 1055 - 110 = 945.
    EXPECT_EQ(cells[3]->WorldRect(), (engine::Rect{660, 1055, 100, 100}));
    EXPECT_EQ(cells[4]->WorldRect(), (engine::Rect{300, 945, 100, 100}));

    auto& row = Rect("Row", nullptr, {0, -500}, {600, 100});  // x 240..840, top 510
    auto& h = row.gameObject().AddComponent<HorizontalLayoutGroup>();
    h.spacing = 10;
    auto& a = Rect("A", &row.transform(), {0, 0}, {50, 40});
    auto& b = Rect("B", &row.transform(), {0, 0}, {70, 40});
    // Rebuilds at once instead of waiting for a step. Unlike the grid, the row keeps each child's
    // own size: B starts at 240 + 50 + 10 = 300, and both hang from the top, 510 - 40 = 470.
    h.Rebuild();
    EXPECT_EQ(a.WorldRect(), (engine::Rect{240, 470, 50, 40}));
    EXPECT_EQ(b.WorldRect(), (engine::Rect{300, 470, 70, 40}));
}

TEST_F(UiTest, UiTweensFadeFillAndStopWithTheirTarget) {
    auto& img = ImageAt("Bar", nullptr, {0, 0}, {100, 10});
    auto& group = img.gameObject().AddComponent<CanvasGroup>();
    group.alpha = 0;
    img.SetFillAmount(0.25f);
    DOFade(group, 1, 0.2f);
    DOFillAmount(img, 1.25f, 0.3f);  // a fill above 1 shows a full bar
    DOAnchorPosY(*img.rectTransform(), 100, 0.3f);
    // Longer than all three tweens, so none of them is left to be counted by the kill below.
    world->StepSeconds(0.5);
    EXPECT_FLOAT_EQ(group.alpha, 1);
    EXPECT_FLOAT_EQ(img.fillAmount(), 1);
    EXPECT_NEAR(img.rectTransform()->anchoredPosition().y, 100, 1e-3);
    DOFade(img, 0, 1);
    world->StepSeconds(0.5);
    // Only the image fade is still running, half way through its second.
    EXPECT_EQ(DOKill(img), 1);
    float a = img.color.a;
    world->StepSeconds(1);
    // The kill leaves alpha where it was, neither finishing the fade nor going back to the start.
    EXPECT_FLOAT_EQ(img.color.a, a);
}

}  // namespace
}  // namespace uitest
