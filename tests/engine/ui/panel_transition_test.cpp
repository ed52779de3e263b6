// The shared panel entrance and exit, on the 60 fps clock.
#include "engine/ui/panel_transition.h"
#include "engine/tween/manager.h"
#include "ui_fixture.h"

namespace uitest {
namespace {

// Fading and scaling act on different objects: the group sits on the panel, while the scale
// belongs to its child.
class PanelTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        RectTransform& panel = Rect("Panel", nullptr, {0, 0}, {800, 600});
        group = &panel.gameObject().AddComponent<CanvasGroup>();
        content = &Rect("Content", &panel.transform(), {0, 0}, {700, 500}).transform();
    }
    // Adding 0.5 rounds to the nearest frame, so 0.15 s gives 9 frames even if the product falls
    // just short of 9.
    void StepSeconds(double s) { world->StepFrames(static_cast<int>(s * 60 + 0.5)); }
    float Scale() const { return content->localScale().x; }

    CanvasGroup* group = nullptr;
    Transform* content = nullptr;
};

TEST_F(PanelTest, AnExitInterruptingAnEntranceEndsInTheExitsState) {
    struct Case {
        const char* name;
        double enterSeconds;  // how far the entrance got before the exit
    };
    const Case cases[] = {
        {.name = "while growing", .enterSeconds = 0.1},
        {.name = "while settling", .enterSeconds = 0.25},  // the settle tween is the entrance's second step
    };
    // Both cases use the same panel, so the second starts from what the first exit left behind.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A counter, not a flag, so that a callback running twice is caught.
        int done = 0;
        PanelEnter(content, group);
        StepSeconds(c.enterSeconds);
        PanelExit(content, group, [&] { ++done; });
        // Checked before any Step: the exit sets full alpha at once, however far the entrance's
        // fade had come.
        EXPECT_FLOAT_EQ(group->alpha, 1) << "the exit fades from fully shown";
        StepSeconds(0.1);
        EXPECT_EQ(done, 0);
        StepSeconds(0.15);
        EXPECT_EQ(done, 1);
        StepSeconds(0.5);  // nothing of the entrance may run on
        EXPECT_FLOAT_EQ(group->alpha, 0);
        EXPECT_FLOAT_EQ(Scale(), 0);
        EXPECT_EQ(done, 1);
        EXPECT_EQ(TweenManager::Current().ActiveCount(), 0u);
    }
}

TEST_F(PanelTest, PopMotionOvershootsWithBackEasesAndClosesWhenTheShrinkEnds) {
    const PanelMotion pop = PanelMotion::Pop();
    PanelEnter(content, group, PanelStart::Hidden, pop);
    // Nine frames, half of the 0.3 s growth.
    StepSeconds(0.15);  // back-out at one half: 1.0877
    EXPECT_NEAR(Scale(), 1.0877, 1e-3);
    StepSeconds(0.15);
    EXPECT_FLOAT_EQ(Scale(), 1);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    StepSeconds(0.2);
    EXPECT_FLOAT_EQ(Scale(), 1) << "no settle step after the growth";

    int done = 0;
    // A value other than 1 tells this motion apart from the default exit, which jumps to full
    // alpha first.
    group->alpha = 0.5f;
    PanelExit(content, group, [&] { ++done; }, pop);
    EXPECT_FLOAT_EQ(group->alpha, 0.5f) << "the pop-up fades from where it stands";
    // Back-in is about -0.0877 at one half, so shrinking from 1 gives 1 + 0.0877.
    StepSeconds(0.15);  // back-in at one half pulls out first: 1.0877
    EXPECT_NEAR(Scale(), 1.0877, 1e-3);
    EXPECT_EQ(done, 0);
    StepSeconds(0.15);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(Scale(), 0);
    EXPECT_FLOAT_EQ(group->alpha, 0);
}

}  // namespace
}  // namespace uitest
