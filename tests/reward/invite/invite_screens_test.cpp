// The invitation and redeem pop-ups as the module's template builds them: the own code against the clipboard and
// the host's share, the contact mail link, the invited players served by the reward server double, and the
// redeem-requested pop-up after a Final step.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/main_thread.h"
#include "engine/device/device.h"
#include "engine/input/input.h"
#include "reward/lists/mmo_task_list.h"
#include "reward/mmo_api_request.h"
#include "reward/mmo_api_types.h"
#include "reward/mmo_identity.h"
#include "reward/mmo_utils.h"
#include "reward/support/data_fixture.h"
#include "reward/support/module_content.h"
#include "reward/support/reward_server.h"
#include "reward/support/widget_fixture.h"
#include "reward/ui/mmo_invite.h"
#include "reward/ui/mmo_new_task.h"
#include "reward/ui/mmo_screens.h"

namespace reward_test {
namespace {

using reward::MMOUIInviteCode;
using reward::MMOUIInviteProgress;

// Opens the pop-ups from the module's own template and checks what they show and what they ask of
// the device, the host and the server double. The fixture loads the shipped settings, points them
// at the double and stores a login answer before it builds the template, so the screens find these
// in place when they open. Identity, settings and cached answers are static and shared between
// tests, so set-up fills them and tear-down puts back the settings and the device ID source. Tests
// then change the login or the settings and open screens through the manager.
class InviteScreensTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        // Work queued by an earlier test is run off now, so that it does not run in the middle of
        // this one.
        engine::MainThread::Drain();
        engine::Device::ClearRequests();
        // A known text that no code equals, so a test can tell an untouched clipboard from one
        // that was written.
        engine::Device::SetClipboard("what the player copied before");
        ASSERT_NE(OpenModuleContent(), nullptr);
        reward::MMOIdentity::SetDeviceIDSource([] { return std::string("dev42"); });
        reward::MMOIdentity::SetPackageID("com.test.game");
        reward::MMOConstConfig::SetLoader(nullptr);  // the shipped settings file
        ASSERT_NE(reward::MMOConstConfig::Instance(), nullptr);
        // Replaces the address after the settings have loaded, so that requests go to the double
        // on this machine.
        reward::MMOConstConfig::Instance()->ServerUrl = server.BaseUrl();
        Login("");
        // The request manager is a singleton that keeps its last answers; an empty progress answer
        // covers whatever an earlier test left there.
        reward::MMOAPIRequestManager::Instance().SetData(reward::MMORespondInviteProgress{});
        auto proto = reward::MMOResourceManager::Instance().LoadRes<engine::GameObject>("mmo/prefabs/MMOModule.json");
        ASSERT_NE(proto, nullptr);
        manager = ui.world->Instantiate(*proto).GetComponentInChildren<reward::MMOUIManager>(true);
        ASSERT_NE(manager, nullptr);
    }
    void TearDown() override {
        // Queued work may still refer to the template's objects, so it runs before the base class
        // takes things down.
        engine::MainThread::Drain();
        // Drops the settings object with the values changed here, such as ServerUrl and EMail, so
        // that they do not reach the next test.
        reward::MMOConstConfig::SetInstance(nullptr);
        reward::MMOIdentity::SetDeviceIDSource(nullptr);
        DataTest::TearDown();
    }
    // Stores a login answer directly in the request manager, without a request. An empty
    // `inviteCode` stands for a player who has been given none.
    static void Login(const std::string& inviteCode) {
        reward::MMORespondLogin login;
        login.user_id = "u1";
        login.invite_code = inviteCode;
        reward::MMOAPIRequestManager::Instance().SetData(login);
    }
    // Picks the recorded device requests of one kind and keeps their order, so the first entry
    // belongs to the first click.
    static std::vector<engine::DeviceRequest> RequestsOf(const std::string& kind) {
        std::vector<engine::DeviceRequest> out;
        for (const auto& r : engine::Device::Requests())
            if (r.kind == kind) out.push_back(r);
        return out;
    }
    // Steps frames while waiting (real time, bounded) for the answers of the server double.
    template <class Pred>
    bool PumpUntil(Pred done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            // A frame is stepped only when work is queued for the main thread. Otherwise the loop
            // sleeps a millisecond, so the world's clock does not race ahead while an answer is
            // still on its way.
            if (engine::MainThread::Pending() > 0) ui.world->Step();
            else std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // One more frame after the condition holds, for the screens to take up what has just
        // arrived.
        ui.world->Step();
        return true;
    }

    // Members are destroyed in reverse order: the world goes first, then the input script, and the
    // server last, so it is still there while the world ends.
    RewardServer server;
    engine::ScriptedInput script;  // attached to ui's world, so it must outlive it
    WidgetWorld ui;
    // Belongs to the template instance in ui's world; this is only a pointer to it and is valid as
    // long as that instance.
    reward::MMOUIManager* manager = nullptr;
};

TEST_F(InviteScreensTest, TheOwnCodeIsCopiedAndSharedOnlyWhenTheLoginAnswerHasOne) {
    struct Case {
        const char* name;
        const char* code;         // the login answer's invite_code
        const char* remoteShare;  // the remote share text
        const char* wantClipboard;
        const char* wantShared;   // nullptr: nothing reaches the host
    };
    // The share text has each {0} replaced and nothing else. The code put in is not searched
    // again: "%s{0}" in "code {0}!" gives "code %s{0}!", with its own {0} left as it is.
    const Case cases[] = {
        {.name = "a code is copied; the share text's {0} is the code, its %s and {1} stay text",
         .code = "AB12CD",
         .remoteShare = "Join me %s%n: {0}, again {0} {1}",
         .wantClipboard = "AB12CD",
         .wantShared = "Join me %s%n: AB12CD, again AB12CD {1}"},
        {.name = "a code that looks like a format is put in as it stands",
         .code = "%s{0}",
         .remoteShare = "code {0}!",
         .wantClipboard = "%s{0}",
         .wantShared = "code %s{0}!"},
        {.name = "no remote share text: the default one",
         .code = "ZZ9",
         .remoteShare = "",
         .wantClipboard = "ZZ9",
         .wantShared = "Play with me! Enter my invitation code ZZ9 in the reward page."},
        {.name = "no code: the placeholder is neither copied nor shared",
         .code = "",
         .remoteShare = "code {0}",
         .wantClipboard = "what the player copied before",
         .wantShared = nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clipboard, requests, shares and events are cleared for each row, since the counts below
        // are for one opening and one click.
        engine::Device::SetClipboard("what the player copied before");
        engine::Device::ClearRequests();
        agent->shared.clear();
        agent->events.clear();
        agent->config["mmo_share_content"] = c.remoteShare;
        Login(c.code);
        MMOUIInviteCode* pop = manager->OpenUI<MMOUIInviteCode>();
        ASSERT_NE(pop, nullptr);
        EXPECT_EQ(engine::Device::GetClipboard(), c.wantClipboard);
        // Counts the writes as well as comparing the text: one when there is a code and none when
        // there is not. `*c.code` is the first character, which is the terminating zero for an
        // empty code.
        EXPECT_EQ(RequestsOf("clipboard").size(), *c.code ? 1u : 0u);
        EXPECT_EQ(pop->ShareButton()->interactable, *c.code != '\0');
        if (*c.code) {
            EXPECT_EQ(pop->CodeText()->text, c.code);
        }

        // Invoke runs the listeners directly, without a pointer. In the row without a code it
        // shows that the action itself shares nothing, whatever the button's interactable flag
        // says.
        pop->ShareButton()->onClick.Invoke();
        if (c.wantShared) {
            ASSERT_EQ(agent->shared.size(), 1u);
            EXPECT_EQ(agent->shared[0], c.wantShared);
            ASSERT_EQ(agent->EventCount(reward::MMOEventID::InviteAction), 1);
            EXPECT_EQ(agent->events.back().value, reward::MMOEventValue::Share);
        } else {
            EXPECT_TRUE(agent->shared.empty());
            EXPECT_EQ(agent->EventCount(reward::MMOEventID::InviteAction), 0);
        }
        // Closed here so that the next row's OpenUI is a new opening, which reads the login answer
        // again.
        manager->CloseUI(pop);
    }
    // Every opening copies again (the player may have copied something else meanwhile).
    Login("AB12CD");
    manager->OpenUI<MMOUIInviteCode>();
    engine::Device::SetClipboard("something else");
    // The pop-up has not been closed since the call above, so opening one that is already open
    // copies the code as well.
    manager->OpenUI<MMOUIInviteCode>();
    EXPECT_EQ(engine::Device::GetClipboard(), "AB12CD");
}

TEST_F(InviteScreensTest, TheContactMailLinkEncodesTheAddressAndTheProductName) {
    using reward::MMOUIHelp;
    struct Case {
        const char* name;
        const char* email;
        const char* product;
        const char* want;
    };
    const Case cases[] = {
        {.name = "plain", .email = "help@example.com", .product = "Handcaster",
         .want = "mailto:help@example.com?subject=Handcaster"},
        {.name = "the cleaned text (a space) becomes the filler text", .email = "a@b.c", .product = "Hand Caster 2",
         .want = "mailto:a@b.c?subject=HandCaster2"},
        {.name = "an address cannot add recipients, headers or a body",
         .email = "x@y.z?cc=evil@z.z&body=hi", .product = "P",
         .want = "mailto:x@y.z%3Fcc%3Devil@z.z%26body%3Dhi?subject=P"},
        {.name = "a product name cannot add a header either", .email = "a@b.c", .product = "Game&bcc=x@y.z#1",
         .want = "mailto:a@b.c?subject=Game%26bcc%3Dx%40y.z%231"},
        {.name = "UTF-8 byte by byte; a {1} in the address stays text", .email = "{1}@b.c", .product = "Héros",
         .want = "mailto:%7B1%7D@b.c?subject=H%C3%A9ros"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MMOUIHelp::ContactLink(c.email, c.product), c.want);
    }

    // Both contact buttons open the link of the settings' address; OK closes with the pop-up's exit.
    reward::MMOConstConfig::Instance()->EMail = "pay desk@example.com";
    // The settings' address has a space on purpose: the label shows it as it is, and only the link
    // turns it into %20.
    const std::string want = "mailto:pay%20desk@example.com?subject=Handcaster";
    auto* done = manager->OpenUI<reward::MMOUIRedeemDone>();
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->EmailText()->text, "pay desk@example.com");
    auto* help = manager->OpenUI<reward::MMOUIHelp>();
    ASSERT_NE(help, nullptr);
    // Help comes before the hub and the redeem pop-up in the template; opened, it is drawn over both.
    EXPECT_GT(help->transform().GetSiblingIndex(), done->transform().GetSiblingIndex());
    // Opening the screens may have left requests behind; from here on the list holds what the
    // clicks below cause.
    engine::Device::ClearRequests();
    // Both screens have their buttons at the same paths, so one loop serves them. The redeem
    // pop-up is clicked first, and its link is therefore the first of the two.
    for (reward::MMOUIBase* screen : {static_cast<reward::MMOUIBase*>(done), static_cast<reward::MMOUIBase*>(help)}) {
        engine::Transform* contact = screen->transform().Find("Panel/Contact");
        ASSERT_NE(contact, nullptr);
        contact->gameObject().GetComponent<engine::Button>()->onClick.Invoke();
        engine::Transform* ok = screen->transform().Find("Panel/OK");
        ASSERT_NE(ok, nullptr);
        ok->gameObject().GetComponent<engine::Button>()->onClick.Invoke();
    }
    const auto opened = RequestsOf("open_url");
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].value, want);
    EXPECT_EQ(opened[1].value, want);
    ui.StepSeconds(0.5);
    EXPECT_FALSE(done->IsOpen());
    EXPECT_FALSE(help->IsOpen());
}

TEST_F(InviteScreensTest, TheProgressListShowsThePlayersTheServerDoubleServedCappedForDisplay) {
    // These host parameters are set before the hub opens. The level of 5 is what the cells below
    // measure the players against.
    agent->config["mmo_invitable"] = "1";
    agent->config["mmo_invite_level"] = "5";
    // The hub asks for the progress of this code, so the login answer needs one before the hub
    // opens.
    Login("ABC123");
    struct Case {
        const char* name;
        std::vector<int> levels;  // served, in order
        int wantCells;
    };
    std::vector<int> many(reward::MMOInviteList::kDisplayCap + 12, 7);
    // The order of the rows matters: the long list makes the pool grow, and the single player
    // after it leaves surplus cells that must be hidden.
    const Case cases[] = {
        {.name = "three players", .levels = {5, 0, 9}, .wantCells = 3},
        {.name = "more than the cap", .levels = many, .wantCells = reward::MMOInviteList::kDisplayCap},
        {.name = "fewer again: the surplus cells are hidden", .levels = {2}, .wantCells = 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the handler for each row; the levels are copied into it, so it does not depend
        // on the loop's variable.
        server.On("invite_progress", [levels = c.levels](const RewardServer::Call&) {
            nlohmann::ordered_json users = nlohmann::ordered_json::array();
            for (size_t i = 0; i < levels.size(); ++i)
                users.push_back({{"velmoID", "PLAYER" + std::to_string(100 + i)}, {"level", levels[i]}});
            return RewardServer::Ok({{"allUser", users}});
        });
        // The hub's task list asks for the progress of the login's code and caches the answer.
        const size_t callsBefore = server.Calls().size();
        reward::MMOUIMain* hub = manager->OpenUI<reward::MMOUIMain>();
        ASSERT_NE(hub, nullptr);
        ASSERT_TRUE(PumpUntil([&] {
            // The cached answer alone could be the last row's. A new call must have been made,
            // each call answered, none still running, and the cache must hold this row's number of
            // players, which differs from that of the row before.
            auto p = reward::MMOAPIRequestManager::Instance().GetData<reward::MMORespondInviteProgress>();
            return server.Calls().size() > callsBefore && server.Answered() == static_cast<int>(server.Calls().size()) &&
                   reward::MMOAPIRequestManager::Instance().RunningCount() == 0 && p &&
                   p->allUser.size() == c.levels.size();
        }));

        MMOUIInviteProgress* pop = manager->OpenUI<MMOUIInviteProgress>();
        ASSERT_NE(pop, nullptr);
        // Sets the bar by itself: 1 of 4 gives 0.25 and "1/4", whatever number of players the list
        // shows.
        pop->Init(1, 4);
        EXPECT_FLOAT_EQ(pop->Fill(), 0.25f);
        EXPECT_EQ(pop->ProgressText()->text, "1/4");
        reward::MMOInviteList* list = pop->List();
        ASSERT_NE(list, nullptr);
        int shown = 0;
        // The pool keeps cells it no longer needs, so the active ones are counted and not its
        // size.
        for (size_t i = 0; i < list->PoolSize(); ++i) shown += list->CellAt(i)->gameObject().activeSelf();
        EXPECT_EQ(shown, c.wantCells);
        // The container holds every shown cell, so the scroll view reaches the last one.
        auto* cells = list->mCtnCells.get()->gameObject().GetComponent<engine::RectTransform>();
        EXPECT_FLOAT_EQ(cells->sizeDelta.y, c.wantCells * reward::MMOInviteList::kCellHeight);
        if (c.wantCells == reward::MMOInviteList::kDisplayCap) {
            // A finger dragging up over the list scrolls it (screen pixels, origin bottom-left), once the
            // pop-up's entrance has grown the panel.
            ui.StepSeconds(0.5);
            std::string error;
            // The finger goes from 600 to 1000, 400 pixels up in three frames, and lifts in the
            // fourth. The check below asks for more than 300 of movement and not for an exact
            // distance.
            ASSERT_TRUE(script.Parse("1 down 540 600\n2 move 540 800\n3 move 540 1000\n4 up\n", &error)) << error;
            script.Attach(*ui.world);
            ui.world->StepFrames(6);
            EXPECT_GT(cells->anchoredPosition().y, 300);
            // Clears the pointer state the script left; the screen size is given again after the
            // reset, for the rows that follow.
            engine::Input::Reset();
            engine::Input::SetScreenSize(1080, 1920);
        }
        for (int i = 0; i < std::min(c.wantCells, 3); ++i) {
            reward::MMOInviteCell* cell = list->CellAt(static_cast<size_t>(i));
            const int level = c.levels[static_cast<size_t>(i)];
            EXPECT_EQ(cell->mTxtUsername.get()->text, reward::MMOUtils::GetMaskedID("PLAYER" + std::to_string(100 + i)));
            EXPECT_EQ(cell->mTxtProgress.get()->text, std::to_string(level) + "/5");
            // The label gives the real level but the bar stops at full: level 9 of 5 reads "9/5"
            // while 1.8 is cut to 1. Level 0 gives an empty bar, and exactly 5 already counts as
            // finished.
            EXPECT_FLOAT_EQ(cell->mImgProgress.get()->fillAmount(), std::min(level / 5.0f, 1.0f));
            EXPECT_EQ(cell->mGobFinished.get()->activeSelf(), level >= 5);
        }
        // The hub has to be closed too, since the next row relies on its opening to ask the server
        // again.
        manager->CloseAll();
    }
}

TEST_F(InviteScreensTest, RedeemingIntoAFinalStepOfANewGroupConfirmsWithTheRedeemDonePopUp) {
    // A chain whose next step is a Final step in another group.
    const reward::MMODataTask* final = nullptr;
    const reward::MMODataTask* before = nullptr;
    // A local copy of the rows: `before` points into it, so it has to stay alive and unchanged to
    // the end of the test.
    const std::vector<reward::MMODataTask> rows = reward::MMOTableTask::Instance().GetAll();
    for (const reward::MMODataTask& row : rows) {
        const reward::MMODataTask* next = reward::MMOTableTask::Instance().GetData(row.NextTaskID);
        // Looks for a row with a task type above 0 whose next step is Final. The groups must
        // differ, except that a row with group -1 is accepted whatever the next step's group is. A
        // row without a next step gives null and is passed over.
        if (next && next->TaskType == reward::MMOTaskType::Final && static_cast<int>(row.TaskType) > 0 &&
            (row.GroupID == -1 || row.GroupID != next->GroupID)) {
            before = &row;
            final = next;
            break;
        }
    }
    ASSERT_NE(before, nullptr) << "the shipped task table has no step into a Final step of a new group";
    // With the old records gone, the generated one is the only record, so it is both front() and
    // index 0 for Redeem.
    Data().TaskRecords().clear();
    ASSERT_TRUE(Data().GenerateTaskRecord(before->TaskID));
    const reward::MMOTaskRecord record = Data().TaskRecordList().front();
    // Brings the step to exactly its target, so that it is ready to redeem.
    Data().SetTaskValue(record.RecordKey(), before->TargetNum);
    // The balance covers the target with 10 to spare; a negative target is taken as 0, so the
    // balance is at least 10.
    agent->diamond = std::max(before->TargetNum, 0) + 10;

    reward::MMOUIMain* hub = manager->OpenUI<reward::MMOUIMain>();
    ASSERT_NE(hub, nullptr);
    ASSERT_TRUE(hub->TaskPart()->Redeem(0));
    auto* done = manager->GetUI<reward::MMOUIRedeemDone>();
    ASSERT_NE(done, nullptr);
    EXPECT_TRUE(done->IsOpen());
    EXPECT_EQ(done->EmailText()->text, reward::MMOConstConfig::Instance()->EMail);
    // A step into a Final one of another group is confirmed by the redeem pop-up alone; the
    // new-task pop-up must stay closed.
    EXPECT_FALSE(manager->GetUI<reward::MMOUINewTask>()->IsOpen());
    // The record has moved on: the front one now carries the ID of the Final step.
    EXPECT_EQ(Data().TaskRecordList().front().TaskID, final->TaskID);
}

}  // namespace
}  // namespace reward_test
