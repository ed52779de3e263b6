// The first registration, the profile form and the invitation code as a player uses them: taps on the template's
// buttons, text typed into the focused field, the reward server double answering on loopback.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/store/store.h"
#include "reward/support/module_fixture.h"
#include "reward/ui/mmo_fill.h"

namespace {

using namespace reward;
using reward_test::RewardServer;

// Plays the forms through simulated taps and typing, then reads the outcome from three places: the
// saved data, the calls the server double recorded and the events the host agent logged. A test
// brings the player to a form, steps past its entrance, taps and types, and lets the requests
// settle before it checks what was sent. The invitation tests build on the same fixture with a
// registered player and the entry buttons in place.
class FormsTest : public reward_test::ModuleTest {
protected:
    void SetUp() override {
        ModuleTest::SetUp();
        // The input state is static and outlives a test, so it is cleared before and after each
        // one. The screen size is set after the reset, so that the taps' pixels refer to a 1080 by
        // 1920 screen.
        engine::Input::Reset();
        engine::Input::SetScreenSize(1080, 1920);
    }
    void TearDown() override {
        ModuleTest::TearDown();
        engine::Input::Reset();
    }
    // A player past the first run, the start flow over.
    void StartRegistered() {
        // The three stages are marked finished before the module loads, so StartGame has none of
        // them left to show and reports its end at once.
        Data().FinishMovie();
        Data().FinishFirstSubmit();
        Data().FinishGuide();
        Data().SetUsername("Kit");
        Data().SetSex(1);
        InitAndLoad();
        StartGame();
        ASSERT_EQ(startOver, 1);
    }
    // A press and a release at the centre of the control's rectangle, a frame each.
    void Click(const engine::Component* c) {
        // A failed ASSERT returns from this helper only; the calling test records the failure and
        // goes on with its next line.
        ASSERT_NE(c, nullptr);
        ASSERT_TRUE(c->gameObject().activeInHierarchy()) << c->gameObject().name() << " is not shown";
        auto* rect = c->gameObject().GetComponent<engine::RectTransform>();
        ASSERT_NE(rect, nullptr);
        // The rectangle is in canvas units and the pointer in screen pixels: at a scale factor of
        // 2, a centre of (270, 480) is tapped at (540, 960).
        const engine::Vec2 px = rect->WorldRect().center() * rect->ScaleFactor();
        engine::Input::FeedPointerDown(px);
        world->Step();
        engine::Input::FeedPointerUp(px);
        world->Step();
    }
    // Taps the field, deletes what it holds and types `text`, as the window forwards the keyboard.
    void Type(engine::InputField* field, const std::string& text) {
        Click(field);
        ASSERT_EQ(engine::InputField::Focused(), field) << "the tap gave the field the keyboard";
        while (!field->text().empty()) field->Backspace();
        // The text goes straight to `field`, not to whatever has the focus, so only the focus
        // check above notices a tap that missed.
        field->TypeText(text);
    }
    // Lists `member` from each recorded call to `api`, in the order of the calls. A body that is
    // no JSON object, or lacks the member, is listed as "?", so a malformed request fails the
    // comparison instead of dropping out of it.
    std::vector<std::string> Sent(const std::string& api, const char* member) const {
        std::vector<std::string> out;
        for (const auto& c : server.Calls()) {
            if (c.api != api) continue;
            // With exceptions switched off, a broken body gives a discarded value, which
            // is_object() then turns down.
            auto j = nlohmann::json::parse(c.plainJson, nullptr, false);
            out.push_back(j.is_object() ? j.value(member, std::string("?")) : "?");
        }
        return out;
    }
    std::vector<std::string> ReportedNames() const { return Sent("set_roblox_id", "robloxId"); }
    int Events(const std::string& event, const std::string& value) const {
        int n = 0;
        for (const auto& e : agent->events) n += e.event == event && e.value == value;
        return n;
    }
    MMOUITip& Tip() { return *UI().GetUI<MMOUITip>(); }
    MMOUIWaiting& Spinner() { return *UI().GetUI<MMOUIWaiting>(); }
    // An image counts as grey when a material is set on it; one in full colour has none.
    static int GreyImages(const std::vector<engine::Image*>& images) {
        int n = 0;
        for (const engine::Image* img : images) n += img->material != nullptr;
        return n;
    }
};

// One form goes through three submits: the same name with another sex, a blank name, and a new
// name. The reports are counted from the start of the test, so the single entry expected at the
// end also shows that the first two submits sent none.
TEST_F(FormsTest, ProfileSubmitSavesAndLogsButReportsTheNameOnlyWhenItChanged) {
    StartRegistered();
    Module().Enter(0);
    MMOUIMain& hub = *UI().GetUI<MMOUIMain>();
    MMOUIFill* fill = UI().OpenUI<MMOUIFill>();  // as the hub's edit button opens it
    ASSERT_NE(fill, nullptr);
    StepSeconds(0.35);
    EXPECT_EQ(fill->UsernameInput()->text(), "Kit");
    ASSERT_FALSE(fill->MaleImages().empty());
    ASSERT_FALSE(fill->FemaleImages().empty());
    // The player was registered with sex 1, so the male pictures start in colour and the female
    // ones grey.
    EXPECT_EQ(GreyImages(fill->MaleImages()), 0);
    EXPECT_EQ(GreyImages(fill->FemaleImages()), static_cast<int>(fill->FemaleImages().size()));

    Click(fill->FemaleButton());
    EXPECT_EQ(GreyImages(fill->MaleImages()), static_cast<int>(fill->MaleImages().size()));
    EXPECT_EQ(GreyImages(fill->FemaleImages()), 0);
    fill->SetSex(7);  // neither value: both in colour
    EXPECT_EQ(GreyImages(fill->MaleImages()) + GreyImages(fill->FemaleImages()), 0);
    // Chooses female again after the 7 above, so that the submit has 0 to save.
    Click(fill->FemaleButton());

    // The same name: saved, logged, not reported.
    Click(fill->SubmitButton());
    // An empty list of reports means something only once the requests under way have been
    // answered.
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(ReportedNames().empty());
    EXPECT_EQ(Data().Sex(), 0);
    EXPECT_EQ(Events(MMOEventID::UserGender, MMOEventValue::Female), 1);
    EXPECT_EQ(Events(MMOEventID::RobuxAction, MMOEventValue::ProfileSubmit), 1);
    EXPECT_EQ(Events(MMOEventID::UserType, MMOEventValue::UserProfile), 1);
    StepSeconds(0.35);
    EXPECT_FALSE(fill->IsOpen());

    // A name that cleans to nothing: refused with a tip, nothing saved or sent, the form stays.
    UI().OpenUI<MMOUIFill>();
    StepSeconds(0.35);
    Type(fill->UsernameInput(), "   ");
    Click(fill->SubmitButton());
    EXPECT_TRUE(Tip().IsOpen());
    EXPECT_EQ(Tip().Text(), kMMOEmptyNameTip);
    // Longer than the 0.35 seconds after which a submitted form is seen closed, so a form on its
    // way out would be caught here.
    StepSeconds(0.5);
    EXPECT_TRUE(fill->IsOpen());
    EXPECT_EQ(Data().Username(), "Kit");

    // A changed name: cleaned, saved, shown on the hub and reported to the server.
    Type(fill->UsernameInput(), " Kit Cat ");
    Click(fill->MaleButton());
    Click(fill->SubmitButton());
    ASSERT_TRUE(Settle());
    // " Kit Cat " is trimmed and loses its inner space; the result differs from the saved "Kit",
    // so it is reported, and in its cleaned form.
    EXPECT_EQ(ReportedNames(), std::vector<std::string>{"KitCat"});
    EXPECT_EQ(Data().Username(), "KitCat");
    EXPECT_EQ(Data().Sex(), 1);
    EXPECT_EQ(hub.UsernameText()->text, "KitCat");
    EXPECT_FALSE(MMONameReport::HasPending()) << "the server took the name";
    StepSeconds(0.35);
    EXPECT_FALSE(fill->IsOpen());
}

TEST_F(FormsTest, AFailedNameReportIsKeptAndSentAgainAfterTheNextLogin) {
    std::atomic<int> refusals{1};
    server.On("set_roblox_id", [&](const RewardServer::Call&) {
        // fetch_sub returns the value before the subtraction: the first call sees 1 and is refused
        // with a 503, the second sees 0 and is accepted, as are later ones.
        return refusals.fetch_sub(1) > 0 ? RewardServer::Http(503) : RewardServer::Ok("");
    });
    InitAndLoad();
    StartGame();
    MMOUIFirstFill* first = UI().GetUI<MMOUIFirstFill>();
    ASSERT_TRUE(first->IsOpen());
    StepSeconds(0.35);
    EXPECT_EQ(first->UsernameInput()->text(), kMMOFillerText);
    Type(first->UsernameInput(), "Kit");
    Click(first->SubmitButton());
    ASSERT_TRUE(Settle());
    EXPECT_EQ(ReportedNames(), std::vector<std::string>{"Kit"});
    EXPECT_EQ(Data().Username(), "Kit");  // kept locally whatever the server said
    EXPECT_TRUE(Data().HasFirstSubmitted());
    ASSERT_TRUE(MMONameReport::HasPending());
    // Reading the preferences back from disk first means that the pending name must have been
    // written, not merely held in memory.
    engine::Prefs::Reload();  // kept on disk, for a later run too
    EXPECT_EQ(MMONameReport::Pending(), "Kit");

    // The player comes back to the application: the login that follows sends the name again, once.
    world->SetApplicationFocus(false);
    world->SetApplicationFocus(true);
    world->Step();
    ASSERT_TRUE(Settle());
    // The start made the first login and the regained focus the second.
    EXPECT_EQ(CallsOf("login"), 2);
    EXPECT_EQ(ReportedNames(), (std::vector<std::string>{"Kit", "Kit"}));
    EXPECT_FALSE(MMONameReport::HasPending());

    // A second round of losing and regaining the focus logs in again but finds no pending name,
    // because the accepted report cleared it.
    world->SetApplicationFocus(false);
    world->SetApplicationFocus(true);
    world->Step();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(CallsOf("login"), 3);
    EXPECT_EQ(ReportedNames().size(), 2u) << "nothing pending: nothing sent again";
}

class InviteTest : public FormsTest {
protected:
    void SetUp() override {
        FormsTest::SetUp();
        StartRegistered();
        auto& btns = PlaceButtons();
        Module().SetMMOUI(engine::Ref<MMOBtns>(&btns), {});
        buttons = &btns;
        // The listener holds `this` and counts the module's signal, so a test can tell one signal
        // from none or several.
        Module().OnInvited.AddListener([this] { ++invited; });
    }
    // The entry button's invitation action, then the pop-up's entrance.
    MMOUIInviteVerify& OpenVerify() {
        buttons->DelClickInvitation();
        MMOUIInviteVerify* v = UI().GetUI<MMOUIInviteVerify>();
        EXPECT_TRUE(v && v->IsOpen());
        StepSeconds(0.35);
        return *v;
    }
    // Looks at the object's own flag, not at its parents', and takes a null view as not shown.
    static bool Shown(const engine::GameObject* g) { return g && g->activeSelf(); }

    MMOBtns* buttons = nullptr;
    int invited = 0;
};

TEST_F(InviteTest, AnAcceptedCodeShowsSuccessMarksTheInvitationAndTheSpinnerSpansTheRequest) {
    server.On("set_invite", [](const RewardServer::Call&) {
        RewardServer::Reply r = RewardServer::Ok("");
        // The answer is held back for 200 ms of real time, so that the frames stepped after the
        // tap run while the request is still open.
        r.delay = std::chrono::milliseconds(200);
        return r;
    });
    MMOUIInviteVerify& verify = OpenVerify();
    EXPECT_TRUE(Shown(verify.VerifyView()));
    EXPECT_FALSE(Shown(verify.ResultView()));

    // An empty code is stopped before any request: the tip opens, the spinner does not, and the
    // server sees no call.
    Click(verify.SubmitButton());  // nothing typed
    EXPECT_EQ(Tip().Text(), kMMOEmptyCodeTip);
    EXPECT_FALSE(Spinner().IsOpen());
    EXPECT_EQ(CallsOf("set_invite"), 0);

    Type(verify.CodeInput(), "  abc123 ");
    Click(verify.SubmitButton());
    EXPECT_TRUE(Spinner().IsOpen());
    world->StepFrames(3);
    EXPECT_TRUE(Spinner().IsOpen()) << "open until the answer arrives";
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(Spinner().IsOpen());
    EXPECT_EQ(Sent("set_invite", "code"), std::vector<std::string>{"abc123"});
    EXPECT_TRUE(verify.Succeeded());
    EXPECT_FALSE(Shown(verify.VerifyView()));
    EXPECT_TRUE(Shown(verify.ResultView()));
    EXPECT_TRUE(Shown(verify.SuccessView()));
    EXPECT_FALSE(Shown(verify.FailView()));
    EXPECT_TRUE(Data().HasBeenInvited());
    EXPECT_EQ(invited, 1);
    EXPECT_EQ(Events(MMOEventID::InviteAction, MMOEventValue::Accepted), 1);

    // After a success OK closes the pop-up and the module is off; after a failure, as in the next
    // test, it only leads back to the entry.
    Click(verify.OKButton());
    StepSeconds(0.35);
    EXPECT_FALSE(verify.IsOpen());
    EXPECT_FALSE(Module().IsOn());
}

TEST_F(InviteTest, ARefusedFailedOrTimedOutCodeShowsFailureSavesNothingAndOKGoesBackToTheEntry) {
    struct Case {
        const char* name;
        RewardServer::Reply reply;
        bool timeOut;
    };
    RewardServer::Reply held = RewardServer::Ok("");
    held.hold = true;  // answered only when the server stops, long after the time-out
    const Case cases[] = {
        {.name = "refused by the server", .reply = RewardServer::Status(2), .timeOut = false},
        {.name = "an HTTP error", .reply = RewardServer::Http(500), .timeOut = false},
        {.name = "no answer within the time-out", .reply = held, .timeOut = true},  // last: a hold is let go once
    };
    // The rows share one pop-up and one player, so each row ends by closing the pop-up, and the
    // next opening has to show the entry again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.On("set_invite", [reply = c.reply](const RewardServer::Call&) { return reply; });
        MMOUIInviteVerify& verify = OpenVerify();
        EXPECT_TRUE(Shown(verify.VerifyView())) << "every opening starts at the entry";
        Type(verify.CodeInput(), "XYZ");
        Click(verify.SubmitButton());
        EXPECT_TRUE(Spinner().IsOpen());
        if (c.timeOut) {
            // Steps the world just past the request's time limit. Waiting for the answer would not
            // do here, since the held reply is not given while the test runs.
            StepSeconds(MMOAPIRequestUnit::TimeoutSeconds + 0.1);
        } else {
            ASSERT_TRUE(Settle());
        }
        EXPECT_FALSE(Spinner().IsOpen());
        EXPECT_FALSE(verify.Succeeded());
        EXPECT_TRUE(Shown(verify.ResultView()));
        EXPECT_TRUE(Shown(verify.FailView()));
        EXPECT_FALSE(Shown(verify.SuccessView()));
        EXPECT_FALSE(Data().HasBeenInvited());
        EXPECT_EQ(invited, 0);

        Click(verify.OKButton());
        EXPECT_TRUE(verify.IsOpen());
        EXPECT_TRUE(Shown(verify.VerifyView()));
        EXPECT_EQ(verify.CodeInput()->text(), "XYZ") << "the typed code is kept for a retry";
        UI().CloseUI(&verify);
    }
    // The events add up over the three rows, so one check after the loop covers them all.
    EXPECT_EQ(Events(MMOEventID::InviteAction, MMOEventValue::Accepted), 0);
}

}  // namespace
