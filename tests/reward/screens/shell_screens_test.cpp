// The shell screens as the module's template builds them: the loading screen's states against a fake network and
// the stepped game clock, the tall-phone inset, the top bar and the toast's timeline.
#include <gtest/gtest.h>

#include <optional>

#include "engine/device/device.h"
#include "engine/input/input.h"
#include "reward/mmo_const_config.h"
#include "reward/support/data_fixture.h"
#include "reward/support/module_content.h"
#include "reward/support/widget_fixture.h"
#include "reward/ui/mmo_shell_screens.h"
#include "reward/ui/mmo_ui_base.h"

namespace {

using reward::MMOUILoading;

// Runs the shell screens on the stepped clock of its own widget world, with the device's network
// and model faked. The loading screen reports back through two callbacks that only count, so a
// test can tell one call from none or from two.
class ShellScreensTest : public reward_test::DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        ASSERT_NE(reward_test::OpenModuleContent(), nullptr);
        // The device's state is static and outlives a test, so it is set here and put back in
        // TearDown; otherwise an offline network or a phone model would reach the next test.
        engine::Device::SetNetworkReachable(true);
        engine::Device::SetModel(engine::Device::kDesktopModel);
    }
    void TearDown() override {
        engine::Device::SetNetworkReachable(true);
        engine::Device::SetModel(engine::Device::kDesktopModel);
        DataTest::TearDown();
    }
    // The module's template in the world, without the module: its manager and every screen below it.
    reward::MMOUIManager& Manager() {
        // The template is loaded at first use, so a test can choose the device model beforehand.
        // Setting `manager` to null makes the next call build another instance.
        if (!manager) {
            auto proto = reward::MMOResourceManager::Instance().LoadRes<engine::GameObject>(
                "mmo/prefabs/MMOModule.json");
            EXPECT_NE(proto, nullptr);
            engine::GameObject& root = ui.world->Instantiate(*proto);
            manager = root.GetComponentInChildren<reward::MMOUIManager>(true);
        }
        return *manager;
    }
    MMOUILoading& OpenLoading() {
        MMOUILoading* l = Manager().OpenUI<MMOUILoading>();
        EXPECT_NE(l, nullptr);
        // The callbacks are set after the opening and count into members, so they stay valid for
        // as long as the fixture does, beyond this function's return.
        l->DelInitOver = [this] { ++initOver; };
        l->DelLoadOver = [this] { ++loadOver; };
        return *l;
    }
    void Step(double s) { ui.StepSeconds(s); }

    reward_test::WidgetWorld ui;
    reward::MMOUIManager* manager = nullptr;
    int initOver = 0, loadOver = 0;
};

TEST_F(ShellScreensTest, LoadingFillsForItsRunAndCallsInitOverOnceWhenTheNetworkIsThere) {
    struct Case {
        const char* name;
        bool firstRun;
        double seconds;
    };
    // The order of the rows matters: FinishLoading() marks the player as returning and is not
    // undone, so the first-run row has to come first.
    const Case cases[] = {
        {.name = "first run: ten seconds and the first-run sign", .firstRun = true, .seconds = 10},
        {.name = "a later run: one second, no sign", .firstRun = false, .seconds = 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.firstRun) Data().FinishLoading();
        // The counters belong to the fixture and would carry the first row's calls into the
        // second.
        initOver = loadOver = 0;
        MMOUILoading& l = OpenLoading();
        EXPECT_EQ(l.FirstSignShown(), c.firstRun);
        EXPECT_EQ(l.ProgressText(), "Loading... 0%");
        Step(c.seconds * 0.5);
        EXPECT_GT(l.Progress(), 0.2f);
        EXPECT_NE(l.ProgressText(), "Loading... 0%");
        EXPECT_EQ(initOver, 0);
        // The two steps add up to 10.05 s or 1.05 s, just past the end of the run, so the callback
        // is due in this step and not before.
        Step(c.seconds * 0.5 + 0.05);
        EXPECT_EQ(initOver, 1);
        // The first fill stops between kFillMin and kFillMax, short of full; the remainder is left
        // for FinishRest().
        EXPECT_GE(l.Progress(), MMOUILoading::kFillMin);
        EXPECT_LE(l.Progress(), MMOUILoading::kFillMax);
        l.NotifyInitOver();  // a focus regained while nothing waits: no second call
        EXPECT_EQ(initOver, 1);

        l.FinishRest();
        Step(MMOUILoading::kFinishSeconds + 0.05);
        EXPECT_FLOAT_EQ(l.Progress(), 1);
        EXPECT_EQ(l.ProgressText(), "Loading... 100%");
        EXPECT_EQ(loadOver, 1);
        EXPECT_FALSE(l.IsOpened());
    }
}

// The network goes away after the opening and before the fill ends, so the end of the fill finds
// it missing. The screen then holds the callback back until NotifyInitOver(), and the first such
// call uses up the wait.
TEST_F(ShellScreensTest, WithoutNetworkLoadingWaitsAndTheInitCallbackReachesTheHostOnce) {
    Data().FinishLoading();
    MMOUILoading& l = OpenLoading();
    EXPECT_FALSE(l.FirstSignShown());
    engine::Device::SetNetworkReachable(false);
    Step(MMOUILoading::kSeconds + 0.05);
    EXPECT_EQ(initOver, 0);
    EXPECT_TRUE(l.WaitingForNetwork());
    EXPECT_TRUE(l.FirstSignShown());  // now carrying the no-network message

    engine::Device::SetNetworkReachable(true);
    l.NotifyInitOver();  // the login after the regained focus answered
    EXPECT_EQ(initOver, 1);
    EXPECT_FALSE(l.FirstSignShown());
    l.NotifyInitOver();  // and again, with focus coming back once more
    l.NotifyInitOver();
    EXPECT_EQ(initOver, 1);
}

TEST_F(ShellScreensTest, FinishRestDuringTheFirstFillCancelsItsInitOverAndFillsFromWhereItStood) {
    MMOUILoading& l = OpenLoading();  // first run: ten seconds
    Step(2);
    const float stood = l.Progress();
    EXPECT_GT(stood, 0.05f);
    l.FinishRest();
    // A short step, to catch a fill that starts again from zero: it would still be below `stood`
    // here or have jumped.
    Step(0.1);
    EXPECT_GT(l.Progress(), stood);
    Step(MMOUILoading::kFinishSeconds);
    EXPECT_EQ(loadOver, 1);
    // Steps a whole first run further, past the ten seconds at which the first fill would have
    // ended, so an init callback that was not cancelled would be counted.
    Step(MMOUILoading::kFirstRunSeconds);
    EXPECT_EQ(initOver, 0);
}

TEST_F(ShellScreensTest, TallPhonesMoveTheTopBarDownAndTheLoadingScreenKeepsItsEdge) {
    struct Case {
        const char* name;
        const char* model;
        float topOffset;
    };
    // offsetMax is the upper right corner's offset from its anchor, so a y of -80 lowers the top
    // edge by 80 and 0 leaves it where it is.
    const Case cases[] = {
        {.name = "a notched phone", .model = "iPhone12,1", .topOffset = -80},
        {.name = "a desktop on a 9:16 screen", .model = engine::Device::kDesktopModel, .topOffset = 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The model has to be set before Manager() builds the template and the screen opens, as
        // the inset is not worked out again later.
        engine::Device::SetModel(c.model);
        manager = nullptr;  // a fresh template: the inset is applied at each screen's first opening
        reward::MMOUITop* top = Manager().OpenUI<reward::MMOUITop>();
        ASSERT_NE(top, nullptr);
        EXPECT_FLOAT_EQ(top->GetComponent<engine::RectTransform>()->offsetMax().y, c.topOffset);
        MMOUILoading* loading = Manager().OpenUI<MMOUILoading>();
        EXPECT_FLOAT_EQ(loading->GetComponent<engine::RectTransform>()->offsetMax().y, 0);
    }
}

TEST_F(ShellScreensTest, TopBarShowsTheHostsBalanceWithTheRewardIcon) {
    agent->diamond = 12345;
    reward::MMOUITop* top = Manager().OpenUI<reward::MMOUITop>();
    ASSERT_NE(top, nullptr);
    ASSERT_NE(top->DiamondBar(), nullptr);
    // 12345 / 1000 is 12.345, and the bar shows 12.34 and not 12.35, so a balance is not displayed
    // as more than it is.
    EXPECT_EQ(top->DiamondBar()->Shower()->ValueText()->text, "12.34K");
    ASSERT_NE(top->DiamondBar()->IconImage()->sprite, nullptr);
    EXPECT_EQ(top->DiamondBar()->IconImage()->sprite->name, "mmo/sprites/cash.svg");
    top->OnClickHelp();
    reward::MMOUIHelp* help = Manager().GetUI<reward::MMOUIHelp>();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->IsOpened());

    // Help's contact button opens a mail to the support address of the settings.
    engine::Device::ClearRequests();
    engine::Transform* contact = help->transform().Find("Panel/Contact");
    ASSERT_NE(contact, nullptr);
    contact->gameObject().GetComponent<engine::Button>()->onClick.Invoke();
    const auto requests = engine::Device::Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].kind, "open_url");
    EXPECT_EQ(requests[0].value, "mailto:" + reward::MMOConstConfig::Instance()->EMail + "?subject=Handcaster");
}

// Both openings give the same toast object. The second comes at 1.0 s; 1.2 s later it must still
// be there, and after 0.5 s more, 1.7 s from its own opening, it has passed its 1.6 s and is
// closed.
TEST_F(ShellScreensTest, AToastOpenedAgainShowsItsTextForTheFullTimeFromItsOwnOpening) {
    reward::MMOUITip* tip = Manager().OpenUI<reward::MMOUITip>();
    ASSERT_NE(tip, nullptr);
    tip->SetTip("first");
    Step(1.0);
    Manager().OpenUI<reward::MMOUITip>()->SetTip("second");
    Step(1.2);  // 2.2 s after the first opening: the first timeline would have closed it at 1.6 s
    EXPECT_TRUE(tip->IsOpened());
    EXPECT_EQ(tip->Text(), "second");
    Step(0.5);
    EXPECT_FALSE(tip->IsOpened());
}

}  // namespace
