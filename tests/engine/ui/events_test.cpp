// Pointer events through the frame loop: clicks, bubbling, drags, hover,
// listeners changed at run time, persistent calls from content.
#include <gmock/gmock.h>

#include "engine/core/content.h"
#include "ui_fixture.h"

namespace uitest {
namespace {

// Records the pointer events it receives.
class Recorder : public Behaviour,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    // The handlers append one short word each, so a test can compare the whole sequence, and an
    // event that is missing, repeated or out of order fails the comparison.
    std::vector<std::string> log;
    // Filled in step with the "drag" entries of the log, so the n-th delta belongs to the n-th
    // "drag".
    std::vector<Vec2> dragDeltas;
    void OnPointerDown(PointerEventData&) override { log.push_back("down"); }
    void OnPointerUp(PointerEventData&) override { log.push_back("up"); }
    void OnPointerClick(PointerEventData&) override { log.push_back("click"); }
    void OnPointerEnter(PointerEventData&) override { log.push_back("enter"); }
    void OnPointerExit(PointerEventData&) override { log.push_back("exit"); }
    // Logs the travel since the press, not the last frame's motion: a press at x 540 that begins
    // dragging at x 560 gives "begin@20,0".
    void OnBeginDrag(PointerEventData& e) override { log.push_back("begin@" + Str(e.position - e.pressPosition)); }
    void OnDrag(PointerEventData& e) override {
        log.push_back("drag");
        dragDeltas.push_back(e.delta);
    }
    void OnEndDrag(PointerEventData&) override { log.push_back("end"); }
    // The casts drop fractions toward zero, so tests should use whole-pixel offsets to get exact
    // strings.
    static std::string Str(Vec2 v) { return std::to_string(int(v.x)) + "," + std::to_string(int(v.y)); }
};

// Counts calls; registered so content can call it by name.
class Counter : public Behaviour {
public:
    int hits = 0;
    int total = 0;
    bool flag = false;
    void Hit() { ++hits; }
    void Add(int n) { total += n; }
    void SetFlag(bool b) { flag = b; }
    // These strings are what the "method" entries in the JSON of
    // PersistentCallsFromContentFollowTheCopy refer to. Renaming one here means renaming it there
    // too.
    static void Describe(TypeBuilder<Counter>& t) {
        t.Method("Hit", &Counter::Hit).Method("Add", &Counter::Add).Method("SetFlag", &Counter::SetFlag);
    }
};

// Reads in its Update whether the button was clicked in this frame.
class ClickReader : public Behaviour {
public:
    // Must be set before the reader's first frame, because Start dereferences it without a check.
    Button* button = nullptr;
    // Raised by the click listener and zeroed at the end of Update, so it holds the clicks
    // delivered since the previous Update.
    int clicksThisFrame = 0;
    std::vector<int> seen;
    void Start() override {
        // The listener captures a bare this and is not removed here, so the reader has to live as
        // long as the button can be clicked.
        button->onClick.AddListener([this] { ++clicksThisFrame; });
    }
    void Update() override {
        // Recorded before the reset: a click delivered ahead of this Update shows up in this
        // frame's entry, while one delivered after it would move to the next entry.
        seen.push_back(clicksThisFrame);
        clicksThisFrame = 0;
    }
};

using ::testing::ElementsAre;

// A spans x 290..390 and B x 690..790 around the canvas centre at 540, so the points at x 340 and
// x 740 are their centres.
TEST_F(UiTest, ClickNeedsDownAndUpOnTheSameObject) {
    auto& a = ButtonAt("A", nullptr, {-200, 0}, {100, 100});
    auto& b = ButtonAt("B", nullptr, {200, 0}, {100, 100});
    int clicksA = 0, clicksB = 0;
    a.onClick.AddListener([&] { ++clicksA; });
    b.onClick.AddListener([&] { ++clicksB; });

    // The count is checked with no Step in between, so the tap has to run its own frames.
    Tap({340, 960});
    EXPECT_EQ(clicksA, 1);
    // Down on A, up on B: neither clicks.
    Down({340, 960});
    // A Step after each input puts press, move and release in separate frames, unlike the tap
    // further down that feeds both within one frame.
    world->Step();
    Move({740, 960});
    world->Step();
    Up({740, 960});
    world->Step();
    EXPECT_EQ(clicksA, 1);
    EXPECT_EQ(clicksB, 0);
    // Down and up in one frame count as a tap.
    Down({740, 960});
    Up({740, 960});
    world->Step();
    EXPECT_EQ(clicksB, 1);
    // Off and on again over the same button still clicks (leaving does not cancel).
    Down({740, 960});
    world->Step();
    Move({100, 100});
    world->Step();
    // The pointer comes back 5 px off the press point on each axis. The click depends on the
    // object under the release, not on the exact position or the path taken; in the scroll view
    // test further down, a drag does take the press away.
    Move({745, 965});
    world->Step();
    Up({745, 965});
    world->Step();
    EXPECT_EQ(clicksB, 2);
}

TEST_F(UiTest, APressWhoseReleaseWasMissedEndsWithoutAClick) {
    auto& btn = ButtonAt("Btn", nullptr, {0, 0}, {200, 200});
    int clicks = 0;
    btn.onClick.AddListener([&] { ++clicks; });
    EventSystem& es = EventSystem::For(*world);
    Down({540, 960});
    world->Step();
    // While the event system is off, the release passes through a frame that it does not handle,
    // so the button still counts as pressed afterwards.
    es.SetEnabled(false);
    Up({540, 960});
    world->Step();
    es.SetEnabled(true);
    EXPECT_TRUE(btn.isPointerDown());
    // A new press arrives while the old one is still open. The old one has to be closed without a
    // click, so the count stays 0 here and the next release brings it to 1, not 2.
    Down({540, 960});
    world->Step();
    EXPECT_EQ(clicks, 0);
    Up({540, 960});
    world->Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(btn.isPointerDown());
}

// Three switches are tried in turn: the parent's group, a group on the button that ignores its
// parents, and the button's own flag. A click needs the button's own flag and the groups that
// apply to it to agree.
TEST_F(UiTest, NonInteractableButtonsAndGroupsDoNotClick) {
    auto& panel = Rect("Panel", nullptr, {0, 0}, {600, 600});
    auto& group = panel.gameObject().AddComponent<CanvasGroup>();
    auto& btn = ButtonAt("Btn", &panel.transform(), {0, 0}, {100, 100});
    int clicks = 0;
    btn.onClick.AddListener([&] { ++clicks; });
    // The flag sits on the panel, not on the button, so this shows that the group state is looked
    // up through the ancestors.
    group.interactable = false;
    EXPECT_FALSE(btn.IsInteractable());
    Tap({540, 960});
    EXPECT_EQ(clicks, 0);
    // A nested group that ignores its parents' groups restores interaction.
    auto& inner = btn.gameObject().AddComponent<CanvasGroup>();
    inner.ignoreParentGroups = true;
    EXPECT_TRUE(btn.IsInteractable());
    Tap({540, 960});
    EXPECT_EQ(clicks, 1);
    // The groups still permit interaction at this point, so the button's own flag alone stops the
    // tap.
    btn.interactable = false;
    Tap({540, 960});
    EXPECT_EQ(clicks, 1);
    // Alpha multiplies down the chain, up to the ignoring group.
    group.alpha = 0.5f;
    inner.alpha = 0.4f;
    // The inner group ignores its parents, so the panel's 0.5 is left out and 0.4 remains.
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(btn.gameObject()), 0.4f);
    inner.ignoreParentGroups = false;
    // With the parent group counted again the result is 0.5 x 0.4 = 0.2, and the image below must
    // report the same value as the static lookup.
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(btn.gameObject()), 0.2f);
    EXPECT_FLOAT_EQ(btn.GetComponent<Image>()->EffectiveAlpha(), 0.2f);
}

// The label lies over the middle of the parent and is the topmost graphic there, but it handles
// nothing, so the press and click go up to the parent's recorder. Hover counts for the parent as
// well: "enter" comes once, and "exit" follows when the pointer leaves its 390..690 span.
TEST_F(UiTest, EventsBubbleToTheNearestHandlerAndHoverIsTracked) {
    auto& parentImg = ImageAt("Parent", nullptr, {0, 0}, {300, 300});
    auto& rec = parentImg.gameObject().AddComponent<Recorder>();
    auto& label = ImageAt("Label", &parentImg.transform(), {0, 0}, {100, 100});  // no handler
    (void)label;
    Move({540, 960});
    world->Step();
    Down({540, 960});
    world->Step();
    Up({540, 960});
    world->Step();
    Move({100, 100});
    world->Step();
    EXPECT_THAT(rec.log, ElementsAre("enter", "down", "up", "click", "exit"));
}

TEST_F(UiTest, DragBeginsPastTheThresholdWithPerFrameDeltas) {
    auto& img = ImageAt("Pad", nullptr, {0, 0}, {600, 600});
    auto& rec = img.gameObject().AddComponent<Recorder>();
    // No move comes first, so this one frame has to deliver "enter" and then "down".
    Down({540, 960});
    world->Step();
    Move({545, 960});  // 5 px: under the 10 px threshold
    world->Step();
    // Now 20 px from the press, so the drag begins. The begin event sees the full 20 px, but the
    // first delta is this frame's 15 px (545 to 560); the earlier 5 px appear in no delta.
    Move({560, 960});
    world->Step();
    Move({560, 990});
    world->Step();
    world->Step();  // no motion: no drag event
    // The release lies 10 px to the right of the last position, which gives the third delta (10,
    // 0) and a "drag" ahead of "up".
    Up({570, 990});
    world->Step();
    // The release frame's motion is dragged first; the same object then gets its click.
    EXPECT_THAT(rec.log, ElementsAre("enter", "down", "begin@20,0", "drag", "drag", "drag", "up", "click", "end"));
    EXPECT_THAT(rec.dragDeltas, ElementsAre(Vec2(15, 0), Vec2(0, 30), Vec2(10, 0)));
}

TEST_F(UiTest, ScriptedInputDrivesTheSameEvents) {
    auto& img = ImageAt("Pad", nullptr, {0, 0}, {600, 600});
    auto& rec = img.gameObject().AddComponent<Recorder>();
    ScriptedInput script;
    std::string err;
    // Each line starts with its frame number. The last one gives no position, so the release
    // happens where the move ended and adds no second "drag".
    ASSERT_TRUE(script.Parse("1 down 540 960\n2 move 600 960\n3 up\n", &err)) << err;
    script.Attach(*world);
    // Four frames are enough to reach the script's last entry, on frame 3.
    world->StepFrames(4);
    EXPECT_THAT(rec.log, ElementsAre("enter", "down", "begin@60,0", "drag", "up", "click", "end"));
}

TEST_F(UiTest, DraggingAScrollViewCancelsTheButtonClickUnderIt) {
    auto& view = ImageAt("View", nullptr, {0, 0}, {400, 400});
    auto& scroll = view.gameObject().AddComponent<ScrollRect>();
    view.gameObject().AddComponent<RectMask2D>();
    auto& content = Rect("Content", &view.transform(), {0, 0}, {400, 1200}, {0, 1}, {1, 1}, {0.5f, 1});
    // The anchors stretch from x 0 to 1, so sizeDelta.x is added to the view's width: 0 keeps the
    // content 400 wide. Its height of 1200 hangs from the view's top edge and leaves 1200 - 400 =
    // 800 px to scroll.
    content.sizeDelta = {0, 1200};
    content.SetAnchoredPosition({0, 0});
    scroll.content = Ref<RectTransform>(&content);
    scroll.horizontal = false;
    scroll.movementType = MovementType::Clamped;
    auto& btn = ButtonAt("Item", &content.transform(), {0, 500}, {200, 100});  // near the content's top
    int clicks = 0;
    btn.onClick.AddListener([&] { ++clicks; });
    // Taken by value before any dragging. The button moves with the content, so asking again later
    // would give another point.
    Vec2 on = btn.GetComponent<RectTransform>()->WorldRect().center();
    EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 1.0f);  // top in view

    Down(on);
    world->Step();
    EXPECT_TRUE(btn.isPointerDown());
    // 100 px is well past the drag threshold, so the scroll view above the button in the tree
    // takes over the drag and the button loses its pressed state.
    Move(on + Vec2(0, 100));
    world->Step();
    EXPECT_FALSE(btn.isPointerDown());  // the drag took the press
    Move(on + Vec2(0, 300));
    world->Step();
    Up(on + Vec2(0, 300));
    world->Step();
    EXPECT_EQ(clicks, 0);
    // The content has followed the pointer's whole 300 px, including the 100 px of the frame in
    // which the drag began.
    EXPECT_NEAR(content.anchoredPosition().y, 300, 1e-3);
    // The position runs from 1 at the top to 0 at the bottom, so 300 of 800 px scrolled gives 1 -
    // 0.375 = 0.625.
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 1 - 300.0f / 800, 1e-4);
    // Clamped: dragging far past the end stops at the bottom.
    Down({540, 960});
    world->Step();
    // The pointer travels 2040 px, which from 300 would reach 2340; the clamp holds the content at
    // its limit of 800.
    Move({540, 3000});
    world->Step();
    Up({540, 3000});
    world->Step();
    EXPECT_NEAR(content.anchoredPosition().y, 800, 1e-3);
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 0, 1e-4);
    // Half of the 800 px range is 400. The content moves at once, with no Step needed before the
    // check.
    scroll.SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(content.anchoredPosition().y, 400, 1e-3);
}

TEST_F(UiTest, EventsReachGameUpdatesInTheFrameOfTheRelease) {
    // The reader exists before any UI: its Update runs early in the frame order.
    GameObject& g = world->CreateObject("Reader");
    auto& reader = g.AddComponent<ClickReader>();
    auto& btn = ButtonAt("Btn", nullptr, {0, 0}, {200, 200});
    // Has to come before the first Step, since the reader's Start subscribes to this button.
    reader.button = &btn;
    world->Step();  // Start
    Down({540, 960});
    world->Step();
    Up({540, 960});
    world->Step();
    world->Step();
    // One entry for each of the four Steps: start, press, release, idle. A 1 in the last place
    // instead would mean that events are delivered after the game's Updates, one frame late for
    // them.
    EXPECT_THAT(reader.seen, ElementsAre(0, 0, 1, 0));
}

TEST_F(UiTest, ListenersChangedDuringTheEventTakeEffectNextTime) {
    Button::ButtonClickedEvent ev;
    std::vector<std::string> calls;
    int second = 0;
    // The id is captured by reference because the listener needs it to remove itself; it is
    // assigned by the time Invoke runs the lambda.
    int first = ev.AddListener([&] {
        calls.push_back("first");
        // Added during the run, so this Invoke does not call it. It goes to the end of the list,
        // which is why the next run gives "third" before "second".
        second = ev.AddListener([&] { calls.push_back("second"); });
        ev.RemoveListener(first);
    });
    ev.AddListener([&] { calls.push_back("third"); });
    ev.Invoke();
    EXPECT_THAT(calls, ElementsAre("first", "third"));
    calls.clear();
    ev.Invoke();
    EXPECT_THAT(calls, ElementsAre("third", "second"));
    // The listener already removed itself during the first run, so its id is no longer known and
    // the call returns false. The next line takes out "second", leaving just "third" for the
    // checks at the end.
    EXPECT_FALSE(ev.RemoveListener(first));
    EXPECT_TRUE(ev.RemoveListener(second));
    // A listener removed by an earlier one in the same run still runs this time.
    {
        Button::ButtonClickedEvent e2;
        std::vector<std::string> order;
        // Declared ahead of the listener that uses it, since the id to remove is not known until
        // the second AddListener returns.
        int late = 0;
        e2.AddListener([&] {
            order.push_back("remover");
            e2.RemoveListener(late);
        });
        late = e2.AddListener([&] { order.push_back("late"); });
        e2.Invoke();
        e2.Invoke();
        EXPECT_THAT(order, ElementsAre("remover", "late", "remover"));
    }
    // RemoveAllListeners while running: this run finishes, the next one is silent.
    ev.AddListener([&] {
        calls.push_back("clear");
        ev.RemoveAllListeners();
    });
    calls.clear();
    ev.Invoke();
    EXPECT_THAT(calls, ElementsAre("third", "clear"));
    calls.clear();
    ev.Invoke();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(ev.GetListenerCount(), 0);
}

TEST_F(UiTest, PersistentCallsFromContentFollowTheCopy) {
    // Has to run before the template is built, so that the "UiTestCounter" component in the JSON
    // can be resolved.
    TypeRegistry::Get().Register<Counter>("UiTestCounter");
    const char* json = R"({
      "name": "Panel", "components": [ { "type": "RectTransform", "sizeDelta": [400, 400] },
                                       { "type": "UiTestCounter" } ],
      "children": [
        { "name": "Btn", "components": [
            { "type": "RectTransform", "sizeDelta": [100, 100], "anchoredPosition": [0, 0] },
            { "type": "Image", "color": "#ff0000" },
            { "type": "Button", "onClick": [
                { "target": "", "method": "Hit" },
                { "target": "", "method": "Add", "arg": 5 },
                { "target": "Flag", "method": "SetActive", "arg": false } ] } ] },
        { "name": "Tog", "components": [
            { "type": "RectTransform", "sizeDelta": [50, 50], "anchoredPosition": [150, 0] },
            { "type": "Image" },
            { "type": "Toggle", "onValueChanged": [ { "target": "", "method": "SetFlag" } ] } ] },
        { "name": "Flag" } ] })";
    ContentResult tpl = BuildTemplateFromText(json, [](const std::string&, std::type_index) { return nullptr; });
    ASSERT_TRUE(tpl.ok()) << (tpl.errors.empty() ? "" : tpl.errors[0]);
    GameObject& a = world->Instantiate(*tpl.root, &canvasObj->transform());
    GameObject& b = world->Instantiate(*tpl.root, &canvasObj->transform());
    // Moves the second copy 600 px up, clear of the first, so the taps below reach the first copy
    // alone.
    b.GetComponent<RectTransform>()->SetAnchoredPosition({0, 600});
    auto* button = a.transform().Find("Btn")->gameObject().GetComponent<Button>();
    // Calls that come from content are counted apart from listeners added in code: three of the
    // former, none of the latter.
    EXPECT_EQ(button->onClick.GetPersistentEventCount(), 3);
    EXPECT_EQ(button->onClick.GetListenerCount(), 0);

    Tap({540, 960});  // a's button
    auto* ca = a.GetComponent<Counter>();
    auto* cb = b.GetComponent<Counter>();
    EXPECT_EQ(ca->hits, 1);
    // The 5 comes from the "arg" in the content, handed to Add by the same click that called Hit.
    EXPECT_EQ(ca->total, 5);
    EXPECT_EQ(cb->hits, 0);
    // Both copies come from one template, yet the click switches off the "Flag" of its own copy
    // only. Had the targets stayed bound to the template or to the other copy, one of these two
    // checks would fail.
    EXPECT_FALSE(a.transform().Find("Flag")->gameObject().activeSelf());
    EXPECT_TRUE(b.transform().Find("Flag")->gameObject().activeSelf());
    // A toggle passes its new value when the call gives no argument.
    Tap({690, 960});
    EXPECT_TRUE(a.transform().Find("Tog")->gameObject().GetComponent<Toggle>()->isOn());
    EXPECT_TRUE(ca->flag);
}

TEST_F(UiTest, BadEventContentIsReported) {
    const char* json = R"({ "name": "B", "components": [ { "type": "Button", "onClick": [ { "target": "Nope",
        "method": "Hit" }, { "target": "" } ] } ] })";
    ContentResult tpl = BuildTemplateFromText(json, [](const std::string&, std::type_index) { return nullptr; });
    // One call names a target that is not in the tree and the other has no method. Both must be
    // reported, so loading may not stop at the first error; the bound leaves room for further
    // messages.
    ASSERT_GE(tpl.errors.size(), 2u);
}

}  // namespace
}  // namespace uitest
