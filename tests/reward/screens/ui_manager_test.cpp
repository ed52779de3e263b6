// The screen manager with recording screens: the hook order of opening, closing and focus, the stack, DelClose
// once per opening, and a screen class the template lacks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/ui.h"
#include "reward/ui/mmo_ui_base.h"

namespace {

// Screens are default-constructed by AddComponent, so they reach the test's log through this
// pointer. While it is null, hooks record nothing.
std::vector<std::string>* gLog = nullptr;

// Records every hook as "<name> <hook>".
template <const char* Name>
class Recording : public reward::MMOUIBase {
public:
    // The name is a template argument, so each name gives a separate class. The manager's typed
    // calls tell screens apart by that class.
    std::string UIName() const override { return Name; }

protected:
    void OnInit() override { Note("init"); }
    void OnOpen() override { Note("open"); }
    void OnFocus(bool pFocus) override { Note(pFocus ? "focus" : "blur"); }
    // Notes the call first and then passes it on to the base class. The other hooks replace the
    // base version without calling it.
    void OnClose() override {
        Note("close");
        MMOUIBase::OnClose();
    }

private:
    void Note(const char* hook) {
        if (gLog) gLog->push_back(std::string(Name) + " " + hook);
    }
};

// These are named arrays because a string literal cannot be a template argument.
constexpr char kA[] = "A", kB[] = "B", kC[] = "C", kFloat[] = "F", kAbsent[] = "X";
using ScreenA = Recording<kA>;
using ScreenB = Recording<kB>;
using ScreenC = Recording<kC>;
using Floating = Recording<kFloat>;
using Absent = Recording<kAbsent>;

// Builds a small screen tree for each test: Group, A, C and F lie directly under Canvas, and B
// lies under Group. No object carries Absent, which makes it the class the manager cannot find.
class UIManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        gLog = &log;
        engine::GameObject& root = world.CreateObject("Canvas");
        manager = &root.AddComponent<reward::MMOUIManager>();
        engine::GameObject& group = Child(root, "Group");  // screens may sit deeper than the manager's children
        Child(root, "A").AddComponent<ScreenA>();
        Child(group, "B").AddComponent<ScreenB>();
        Child(root, "C").AddComponent<ScreenC>();
        Child(root, "F").AddComponent<Floating>().IsStack = false;
    }
    // The members are destroyed after TearDown, and log goes before world because it is declared
    // later. Clearing the pointer here keeps a hook that runs during the world's destruction from
    // writing to a dead vector.
    void TearDown() override { gLog = nullptr; }
    engine::GameObject& Child(engine::GameObject& parent, const char* name) {
        engine::GameObject& g = world.CreateObject(name);
        g.transform().SetParent(&parent.transform(), false);
        // The object is made inactive before the caller adds the screen component, so a screen
        // starts out closed. Group stays active, as it is a mere container.
        if (std::string(name) != "Group") g.SetActive(false);
        return g;
    }
    // The log since the last call.
    std::vector<std::string> Heard() {
        std::vector<std::string> out(log.begin() + static_cast<long>(seen), log.end());
        // Moves the mark to the end after copying. If the first step logs two lines, seen becomes
        // 2 and the next call starts at the third.
        seen = log.size();
        return out;
    }
    // Lists the stack from bottom to top, so {"A", "B"} means that B is the top screen.
    std::vector<std::string> StackNames() const {
        std::vector<std::string> v;
        for (auto* s : manager->Stack()) v.push_back(s->UIName());
        return v;
    }
    using Lines = std::vector<std::string>;

    engine::World world;
    reward::MMOUIManager* manager = nullptr;
    std::vector<std::string> log;
    size_t seen = 0;
};

// The steps share one manager and build on each other: a row's expected lines hold only for the
// stack left by the row before. Inserting or reordering rows changes what later ones must hear.
TEST_F(UIManagerTest, OpeningAndClosingRunTheHooksInOrderAndFocusFollowsTheStack) {
    struct Step {
        const char* name;
        // The lambdas take auto&, which makes the manager's type dependent; that is why their
        // calls need the template keyword.
        std::function<void(reward::MMOUIManager&)> act;
        Lines heard;
        Lines stack;
    };
    const Step steps[] = {
        {"first opening: init once, then open", [](auto& m) { m.template OpenUI<ScreenA>(); }, {"A init", "A open"},
         {"A"}},
        {"a second screen blurs the first after its own open", [](auto& m) { m.template OpenUI<ScreenB>(); },
         {"B init", "B open", "A blur"}, {"A", "B"}},
        {"the top opened again: open again, a second blur below", [](auto& m) { m.template OpenUI<ScreenB>(); },
         {"B open", "A blur"}, {"A", "B"}},
        {"from the middle to the top: only the former top blurs", [](auto& m) { m.template OpenUI<ScreenA>(); },
         {"A open", "B blur"}, {"B", "A"}},
        {"a floating screen stays off the stack and blurs nobody", [](auto& m) { m.template OpenUI<Floating>(); },
         {"F init", "F open"}, {"B", "A"}},
        {"closing the top refocuses the one below", [](auto& m) { m.template CloseUI<ScreenA>(); },
         {"B focus", "A close"}, {"B"}},
        {"closing a closed screen does nothing", [](auto& m) { m.template CloseUI<ScreenA>(); }, {}, {"B"}},
        {"closing a screen below the top sends no focus",
         [](auto& m) {
             // The stack is {B} here. Opening C makes it {B, C} and blurs B; closing B from
             // underneath then leaves C on top throughout, so C hears no focus.
             m.template OpenUI<ScreenC>();
             m.template CloseUI<ScreenB>();
         },
         {"C init", "C open", "B blur", "B close"}, {"C"}},
        {"CloseAll: top first, each screen below refocused before it closes",
         [](auto& m) {
             // A was opened before, so it logs no second init. With {C, A} on the stack, CloseAll
             // focuses C, closes A and then closes C.
             m.template OpenUI<ScreenA>();
             m.CloseAll();
         },
         {"A open", "C blur", "C focus", "A close", "C close"}, {}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.act(*manager);
        EXPECT_EQ(Heard(), s.heard);
        EXPECT_EQ(StackNames(), s.stack);
        // Covered means that the stack is not empty. The floating screen is still open after the
        // last step, yet the expected value there is false.
        EXPECT_EQ(manager->IsUICovered(), !s.stack.empty());
    }
    EXPECT_TRUE(manager->GetUI<Floating>()->IsOpened());  // CloseAll closes stacked screens only
}

TEST_F(UIManagerTest, DelCloseRunsOncePerOpeningWhicheverWayTheScreenCloses) {
    int closes = 0;
    ScreenA* a = manager->OpenUI<ScreenA>();
    // The first Close runs the handler; the second Close and the CloseAll find the screen already
    // closed and add nothing.
    a->DelClose = [&] { ++closes; };
    a->Close();
    a->Close();
    manager->CloseAll();
    EXPECT_EQ(closes, 1);

    // The second opening ends through CloseAll instead of Close, which brings the count from 1 to
    // 2. The CloseUI after it must not raise it again.
    manager->OpenUI<ScreenA>()->DelClose = [&] { ++closes; };
    manager->CloseAll();
    manager->CloseUI(a);
    EXPECT_EQ(closes, 2);
    EXPECT_FALSE(a->IsOpened());
}

TEST_F(UIManagerTest, AClassTheTemplateLacksLogsOneErrorAndStaysAbsent) {
    engine::LogCapture capture;
    EXPECT_EQ(manager->OpenUI<Absent>(), nullptr);
    EXPECT_EQ(manager->OpenUI<Absent>(), nullptr);
    EXPECT_EQ(manager->CloseUI<Absent>(), nullptr);
    // Three failed look-ups, two by opening and one by closing, share a single error because the
    // miss is remembered for the class.
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1);
    // Added later, it is still remembered as absent: the look-up is made once.
    Child(manager->gameObject(), "X").AddComponent<Absent>();
    EXPECT_EQ(manager->GetUI<Absent>(), nullptr);
    EXPECT_TRUE(manager->Stack().empty());
}

TEST_F(UIManagerTest, AScreenNamedByItsRegisteredTypeOpensAsByItsClass) {
    auto& registry = engine::TypeRegistry::Get();
    registry.Register<reward::MMOUIBase>("MMOUIBase");
    registry.Register<ScreenB, reward::MMOUIBase>("UIManagerTestScreenB");
    engine::LogCapture capture;
    reward::MMOUIBase* b = manager->OpenUI("UIManagerTestScreenB");
    ASSERT_NE(b, nullptr);
    // The name and the class must lead to the same instance. The two hook lines checked next also
    // show that GetUI neither opens nor initialises the screen again.
    EXPECT_EQ(b, manager->GetUI<ScreenB>());
    EXPECT_EQ(Heard(), (Lines{"B init", "B open"}));
    EXPECT_EQ(StackNames(), Lines{"B"});
    // A screen whose type is not registered (not built yet): none, one error, nothing opened.
    EXPECT_EQ(manager->GetUI("UIManagerTestNotBuilt"), nullptr);
    EXPECT_EQ(manager->OpenUI("UIManagerTestNotBuilt"), nullptr);
    EXPECT_EQ(manager->OpenUI("UIManagerTestNotBuilt"), nullptr);
    // One look-up and two openings by the same unknown name give one error, so misses are
    // remembered by name too.
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1);
    EXPECT_EQ(StackNames(), Lines{"B"});
}

// Both lists have one entry per direct child, so an index means the same child in either. B lies
// under Group and is not reached: entry 0 is null for Group, entry 1 is A, and entry 2 is null
// because C has another class. The children are inactive but still listed.
TEST_F(UIManagerTest, ChildListsFollowChildOrderWithGapsForChildrenWithoutTheClass) {
    const auto gobs = reward::MMOUIManager::GetChildGobList(manager->transform());
    ASSERT_EQ(gobs.size(), 4u);
    EXPECT_EQ(gobs[1]->name(), "A");
    const auto as = reward::MMOUIManager::GetChildList<ScreenA>(manager->transform());
    ASSERT_EQ(as.size(), 4u);
    EXPECT_EQ(as[0], nullptr);  // "Group"
    EXPECT_NE(as[1], nullptr);
    EXPECT_EQ(as[2], nullptr);
}

}  // namespace

namespace {

TEST(MMOUIManagerTouch, IsTouchUIWhenTheTopmostHitUnderThePointerLiesOnTheUILayer) {
    engine::RegisterUiTypes();
    // Input is static state shared with other tests, so it is reset before the test and again at
    // the end.
    engine::Input::Reset();
    engine::Input::SetScreenSize(1080, 1920);
    engine::World world;
    engine::GameObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<engine::RectTransform>();
    canvas.AddComponent<engine::Canvas>();
    engine::GameObject& panel = world.CreateObject("Panel");
    panel.transform().SetParent(&canvas.transform(), false);
    panel.AddComponent<engine::RectTransform>().sizeDelta = {200, 200};  // x 440..640, y 860..1060
    panel.AddComponent<engine::Image>();
    struct Case {
        const char* name;
        int layer;
        engine::Vec2 pointer;
        bool touch;
    };
    const Case cases[] = {
        {.name = "over a UI-layer graphic", .layer = reward::MMOUIManager::kUILayer, .pointer = {540, 960},
         .touch = true},
        {.name = "beside it", .layer = reward::MMOUIManager::kUILayer, .pointer = {100, 100}, .touch = false},
        {.name = "over a graphic on another layer", .layer = 0, .pointer = {540, 960}, .touch = false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one panel, so each sets the layer anew. The first and third use the same
        // pointer, which leaves the layer as the sole cause of their different answers.
        panel.SetLayer(c.layer);
        engine::Input::FeedPointerMove(c.pointer);
        // The frame must run between moving the pointer and asking, so that the query sees this
        // row's position and layer.
        world.Step();
        EXPECT_EQ(reward::MMOUIManager::IsTouchUI(), c.touch);
    }
    engine::Input::Reset();
}

}  // namespace
