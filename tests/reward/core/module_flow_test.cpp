/*
 * Runs the module as a host does, through Init, StartGame and EndGame, and checks what the host,
 * the player and the server each get to see. Flows are judged by the end callbacks counted in
 * initOver, startOver and endOver, by the screens in the UI history and by the requests that
 * reached the test server. Tests on the bare fixture begin before the first run, while those on
 * RegisteredTest begin after a finished start. Requests and pop-up exits take time, so a test
 * settles or steps the world before it reads their results. Loader, draw source and table
 * replacements are static and are reset with null by the test that sets them.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "reward/mmo_tables.h"
#include "reward/support/guide_driver.h"
#include "reward/support/module_fixture.h"

using namespace reward;
using reward_test::ModuleTest;

namespace {

// Registers the user, finishes the first-run flow and clears the screen history mark.
class RegisteredTest : public ModuleTest {
protected:
    // The first-run steps are marked done and the name is set before InitAndLoad and StartGame, so
    // the start finds nothing to ask and ends at once. Tests therefore begin with startOver at 1.
    // A failed ASSERT here keeps the test body from running.
    void SetUp() override {
        ModuleTest::SetUp();
        Data().FinishMovie();
        Data().FinishFirstSubmit();
        Data().FinishGuide();
        Data().SetUsername("kit");
        InitAndLoad();
        StartGame();
        ASSERT_EQ(startOver, 1);
    }
};

}  // namespace

// With the module off, each callback runs before its call returns; no world step or server answer
// is awaited. No screen opens and no request is sent, so a host can keep its calls in place
// whether the module is on or off.
TEST_F(ModuleTest, ASwitchedOffModulePassesEveryCallbackThroughAtOnce) {
    Module().EnableMMO(false, false);
    EXPECT_FALSE(Config()->KeepLoading);
    Module().Init(agent, [this] { ++initOver; });
    EXPECT_EQ(initOver, 1);
    Module().StartGame([this] { ++startOver; });
    EXPECT_EQ(startOver, 1);
    EndGame();
    EXPECT_EQ(endOver, 1);
    EXPECT_TRUE(UI().History().empty());
    EXPECT_TRUE(server.Calls().empty());

    Module().EnableMMO(true, false);
    EXPECT_TRUE(Config()->KeepLoading);  // an enabled module always keeps its loading screen
}

TEST_F(ModuleTest, WithoutItsSettingsFileTheModuleStaysOffWithOneClearError) {
    // A loader that returns null stands for absent settings. Init still has to call back, or a
    // host that waits for it would hang, and the later calls must pass through in the same way.
    MMOConstConfig::SetLoader([](const std::string&) { return nullptr; });
    engine::LogCapture log;
    Module().Init(agent, [this] { ++initOver; });
    EXPECT_EQ(initOver, 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("settings"));
    Module().StartGame([this] { ++startOver; });
    EndGame();
    Module().WatchRVSuccessfully();
    EXPECT_EQ(startOver, 1);
    EXPECT_EQ(endOver, 1);
    EXPECT_TRUE(server.Calls().empty());
    EXPECT_TRUE(UI().History().empty());
    // The loader was set through a static call, so the test doesn't leave its own in place.
    MMOConstConfig::SetLoader(nullptr);
}

TEST_F(ModuleTest, TheFirstStartRunsMovieAndRegistrationAndLaterStillEndsTheStart) {
    // The movie switch is read from the host's configuration, so it is set before the module
    // loads.
    agent->config[Config()->MMOMovieSwitchParam] = "1";
    InitAndLoad();
    EXPECT_EQ(UI().History(), (std::vector<std::string>{"open MMOUILoading"}));
    EXPECT_EQ(CallsOf("login"), 1);
    EXPECT_EQ(CallsOf("invite_progress"), 1);

    StartGame();
    EXPECT_TRUE(Data().HasFirstLoaded());
    auto* movie = world->FindObjectOfType<MMOMovie>();
    ASSERT_NE(movie, nullptr);
    // The agent hears true when the movie appears and false when it is over, in that order and
    // once each.
    EXPECT_EQ(agent->movieShows, (std::vector<bool>{true}));
    movie->Over();
    EXPECT_EQ(agent->movieShows, (std::vector<bool>{true, false}));
    EXPECT_TRUE(Data().IsMovieFinished());
    ASSERT_TRUE(UI().GetUI<MMOUIFirstFill>()->IsOpen());
    EXPECT_TRUE(Module().IsOn());
    EXPECT_EQ(startOver, 0);

    // Putting registration off also marks the guide as finished, though it was never shown, so the
    // next start has no step left to run. The host's callback comes only after the pop-up's exit,
    // hence the step in time before startOver is read.
    UI().GetUI<MMOUIFirstFill>()->OnClickLater();
    StepSeconds(0.35);  // the pop-up's exit
    EXPECT_EQ(startOver, 1);  // a host waiting for the start goes on
    EXPECT_FALSE(Module().IsOn());
    EXPECT_TRUE(Data().IsGuideFinished());

    StartGame();  // later starts go straight to the end of the start flow
    EXPECT_EQ(startOver, 2);
    EXPECT_EQ(agent->EventCount(MMOEventID::FirstFillLater), 1);
    EXPECT_EQ(agent->EventCount(MMOEventID::UserType), 2);  // the put-off registration, then the second start
}

TEST_F(ModuleTest, ASubmittedRegistrationLeadsToTheGuideWhoseEndEndsTheStart) {
    InitAndLoad();
    StartGame();
    MMOUIFirstFill& fill = *UI().GetUI<MMOUIFirstFill>();
    ASSERT_TRUE(fill.IsOpen());
    fill.UsernameInput()->SetText(" ");
    fill.OnClickSubmit();  // no name after cleaning: nothing saved, the pop-up stays
    EXPECT_FALSE(Data().HasRegistered());
    EXPECT_FALSE(Data().HasFirstSubmitted());
    EXPECT_TRUE(fill.IsOpen());
    fill.UsernameInput()->SetText("kit");
    fill.OnClickSubmit();
    EXPECT_TRUE(Data().HasRegistered());
    EXPECT_TRUE(Data().HasFirstSubmitted());
    // The guide opens on submit, while the pop-up is still playing its exit, so both are open for
    // a moment. The start doesn't end with the registration: startOver stays 0 until the guide has
    // been tapped through.
    ASSERT_TRUE(UI().GetUI<MMOUIGuide>()->IsOpen());
    StepSeconds(0.35);  // the pop-up's exit
    EXPECT_FALSE(fill.IsOpen());
    EXPECT_TRUE(UI().GetUI<MMOUIGuide>()->IsOpen());
    EXPECT_EQ(startOver, 0);
    ASSERT_TRUE(reward_test::TapThroughGuide(*world, *UI().GetUI<MMOUIGuide>()));
    EXPECT_EQ(startOver, 1);
    EXPECT_TRUE(Data().IsGuideFinished());
    EXPECT_FALSE(Module().IsOn());
}

// A bubble needs a positive interval that divides the level: 10 % 5 is 0 and shows one, 12 % 5 is
// 2 and shows none. Zero, empty and negative intervals switch the bubble off.
TEST_F(RegisteredTest, TheBubbleShowsOncePerMultipleOfTheRemoteInterval) {
    const struct {
        const char* name;
        std::string interval;
        int level;
        int bubbles;
    } cases[] = {
        {"a multiple", "5", 10, 1},
        {"not a multiple", "5", 12, 0},
        {"interval 0", "0", 10, 0},
        {"no interval", "", 10, 0},
        {"a negative interval", "-5", 10, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Four cases use level 10. Without this reset the level remembered from the first would
        // suppress a bubble in the later ones, and they would pass for the wrong reason.
        Data().SetLastBubbleLevel(0);
        agent->config[Config()->BubbleDeltaParam] = c.interval;
        agent->level = c.level;
        // The history only grows, so each case notes its length and looks at the screens opened
        // after that.
        const size_t mark = UI().History().size();
        StartGame();
        StartGame();  // the same level again: never a second bubble
        int bubbles = 0;
        for (const auto& s : OpenedSince(mark)) bubbles += s == "MMOUIBubble";
        EXPECT_EQ(bubbles, c.bubbles);
        // Closed here so that the next case doesn't start with the bubble still on screen.
        UI().CloseUI<MMOUIBubble>();
    }
    // A tap on the bubble offers the bubble bonus.
    Data().SetLastBubbleLevel(0);
    agent->config[Config()->BubbleDeltaParam] = "5";
    agent->level = 15;
    StartGame();
    UI().GetUI<MMOUIBubble>()->OnClickBubble();
    EXPECT_EQ(UI().GetUI<MMOUIBonusGeneral>()->Type(), MMOBonusType::Bubble);
}

TEST_F(RegisteredTest, EndGameOffersTheCardOrTheInstallBonusByLevel) {
    struct Case {
        const char* name;
        std::string installLevels;
        int level;
        bool perfect;
        std::vector<std::string> opened;
    };
    // The level bar reaches a milestone every 5 levels: the level-progress bonus comes first.
    const std::string bonus = "MMOUIBonusGeneral", card = "MMOUISkinPiece", install = "MMOUIBonusInstall";
    // In "5,x,12" the unreadable entry is skipped and the levels on both sides of it still count.
    // An install level gives the install bonus instead of a card, and at level 12 it also takes
    // the place of the bonus for a perfect pass. Level 13 is no milestone, so its bonus comes from
    // the perfect pass alone.
    const Case cases[] = {
        {"level 30 gives a card", "", 30, false, {bonus, card}},
        {"level 33 nothing", "", 33, false, {}},
        {"level 35 a card", "", 35, false, {bonus, card}},
        {"level 60 a card", "", 60, false, {bonus, card}},
        {"level 65 nothing", "", 65, false, {bonus}},
        {"level 70 a card", "", 70, false, {bonus, card}},
        {"an install level", "5,x,12", 5, false, {bonus, install}},
        {"another install level", "5,x,12", 12, false, {install}},
        {"a perfect pass on an install level", "5,x,12", 12, true, {install}},
        {"a perfect pass elsewhere", "5,x,12", 13, true, {bonus}},
    };
    MMOLevelBar& bar = PlaceLevelBar();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        agent->config[Config()->BonusLevelParam] = c.installLevels;
        agent->level = c.level;
        // Has to follow the change of level, since the bar takes its segment from the level it
        // finds when it is set.
        Module().SetMMOUI(nullptr, engine::Ref<MMOLevelBar>(&bar));  // the bar's segment holds the level
        endOver = 0;
        const size_t mark = UI().History().size();
        EndGame(c.perfect);
        StepSeconds(MMOLevelBar::kPassSeconds + 0.05);  // the bar fills before it reports
        // Closing each pop-up moves the flow on; the host hears the end once.
        for (int guard = 0; guard < 4 && !UI().Stack().empty(); ++guard) UI().Stack().back()->Close();
        EXPECT_EQ(OpenedSince(mark), c.opened);
        // One call per level, whether no pop-up, one or two came in between. A second call would
        // make the host move on twice.
        EXPECT_EQ(endOver, 1);
        EXPECT_FALSE(Module().IsOn());
    }
    // The level requests run in the background, so they are settled before they are counted. Each
    // of the ten cases sends one, also those that open nothing and the second pass of level 12.
    ASSERT_TRUE(Settle());
    EXPECT_EQ(CallsOf("set_level"), static_cast<int>(std::size(cases)));
}

TEST_F(RegisteredTest, TheSkinCardPicksByWeightAndSkipsFullSkins) {
    const MMOTableSkin& skins = MMOTableSkin::Instance();
    ASSERT_GE(skins.Count(), 3);
    // Candidates are walked from the last row to the first: the first draw
    // range belongs to the last skin.
    const MMODataSkin& last = *skins[skins.Count() - 1];
    // Half of the last skin's ratio lies inside the first range of the walk, whatever the table
    // holds, so the pick is certain without fixing a skin ID in the test.
    MMOUtils::SetDrawSource([&](float) { return last.Ratio * 0.5f; });
    agent->level = 3;
    EndGame();
    EXPECT_EQ(UI().GetUI<MMOUISkinPiece>()->SkinID(), last.SkinID);
    EXPECT_EQ(UI().GetUI<MMOUISkinPiece>()->AddCount(), 10);  // below ReduceCount
    UI().GetUI<MMOUISkinPiece>()->Close();

    // The first card has already added 10 pieces, so ReduceCount - 10 more land exactly on
    // ReduceCount, the lowest count at which a card gives 2 instead of 10.
    Data().AddSkinPieceCount(last.SkinID, last.ReduceCount - 10);
    EndGame();
    EXPECT_EQ(UI().GetUI<MMOUISkinPiece>()->AddCount(), 2);  // from ReduceCount on
    UI().GetUI<MMOUISkinPiece>()->Close();

    // A draw of 0 finds no range: no card, and the flow still ends.
    MMOUtils::SetDrawSource([](float) { return 0.0f; });
    endOver = 0;
    const size_t mark = UI().History().size();
    EndGame();
    EXPECT_TRUE(OpenedSince(mark).empty());
    EXPECT_EQ(endOver, 1);

    // Every skin full: no card.
    MMOUtils::SetDrawSource(nullptr);
    // The fixed draw of 0 was taken away first, so a missing card can now only come from full
    // skins. Adding MaxCount fills a skin whatever it held before. The mark from the previous step
    // still serves, as nothing has opened since.
    for (int i = 0; i < skins.Count(); ++i) Data().AddSkinPieceCount(skins[i]->SkinID, skins[i]->MaxCount);
    endOver = 0;
    EndGame();
    EXPECT_TRUE(OpenedSince(mark).empty());
    EXPECT_EQ(endOver, 1);
}

// The reward starts from the level's table row and shrinks as the balance nears the target. With a
// target of 10000 and a row of 100, a gap of 1000 pays the full 100, 400 pays 66, 250 pays 16, 80
// pays 3 and 40 pays 1. A balance past the target still pays 1. Level 3 keeps its full 100 at a
// gap of 350, where level 10 is already cut.
TEST_F(RegisteredTest, TheLevelRewardFollowsTheGapToTheDiamondTarget) {
    MMOTaskRecord* diamond = Data().FindTaskRecordOfType(MMOTaskType::GetDiamond);
    ASSERT_NE(diamond, nullptr);
    MMOTableLevelDiamond levels;
    // A table of the test's own keeps the expected numbers independent of the shipped one. Level
    // 11 is left out on purpose to reach the case without a row.
    levels.ParseText("Level\tDiamond\n10\t100\n3\t100\n");
    MMOTableLevelDiamond::SetInstance(std::make_shared<MMOTableLevelDiamond>(levels));
    diamond->TargetNum = 10000;
    Data().SetTaskValue(diamond->RecordKey(), 0);
    const struct {
        int balance, level, reward;
    } cases[] = {
        {9000, 10, 100}, {9600, 10, 66}, {9750, 10, 16}, {9790, 10, 10}, {9850, 10, 10},
        {9920, 10, 3},   {9960, 10, 1},  {12000, 10, 1}, {9650, 3, 100},  {9000, 11, 1},  // no row: 1
    };
    for (const auto& c : cases)
        EXPECT_EQ(Module().GetRewardDiamondOfLevel(c.balance, c.level), c.reward)
            << "balance " << c.balance << " level " << c.level;
    Data().SetTaskValue(diamond->RecordKey(), 10000);  // finished: no target left
    for (MMOTaskRecord& r : Data().TaskRecords())
        if (r.TaskType == MMOTaskType::GetDiamond) Data().SetTaskValue(r.RecordKey(), r.TargetNum);
    // With every diamond task at its target there is no gap to measure, and level 10 pays 1000
    // instead of the row's 100.
    EXPECT_EQ(Module().GetRewardDiamondOfLevel(0, 10), 1000);
    MMOTableLevelDiamond::SetInstance(nullptr);
}

TEST_F(RegisteredTest, ARewardedAdvertAdvancesTheAdvertTasks) {
    MMOTaskRecord* watch = Data().FindTaskRecordOfType(MMOTaskType::WatchRV);
    ASSERT_NE(watch, nullptr);
    ASSERT_TRUE(Data().ModifyTaskRecord(Data().FindTaskRecordOfID(101), 204));  // a RiseRank record
    ASSERT_TRUE(Data().GenerateTaskRecord(203));                                // a DailyAds record
    MMOTaskRecord* rise = Data().FindTaskRecordOfType(MMOTaskType::RiseRank);
    MMOTaskRecord* ads = Data().FindTaskRecordOfType(MMOTaskType::DailyAds);
    const int riseStart = Data().GetTaskValue(rise->RecordKey());
    const int refreshes = UI().GetUI<MMOUIMain>()->TaskRefreshes();

    // One advert moves three tasks by different steps: the advert count and the daily count by 1,
    // the rank task by 50. The main screen refreshes its tasks once for all three, not once per
    // task.
    Module().WatchRVSuccessfully();
    EXPECT_EQ(Data().GetTaskValue(watch->RecordKey()), 1);
    EXPECT_EQ(Data().GetTaskValue(rise->RecordKey()), riseStart + 50);
    EXPECT_EQ(Data().GetTaskValue(ads->RecordKey()), 1);
    EXPECT_EQ(UI().GetUI<MMOUIMain>()->TaskRefreshes(), refreshes + 1);

    // A finished daily task ignores further adverts on the same day, while the lasting advert task
    // goes on to 2.
    Data().FinishTaskRecord(*ads);  // today's daily adverts are done
    Module().WatchRVSuccessfully();
    EXPECT_EQ(Data().GetTaskValue(watch->RecordKey()), 2);
    EXPECT_EQ(Data().GetTaskValue(ads->RecordKey()), 1);

    today.dayOfYear += 1;  // past midnight: the advert counts for the new day
    Module().WatchRVSuccessfully();
    EXPECT_EQ(Data().GetTaskValue(ads->RecordKey()), 1);
}

TEST_F(RegisteredTest, TheHubAndTheTipFollowTheModuleBeingOn) {
    Module().ShowTip("hello");
    EXPECT_FALSE(UI().GetUI<MMOUITip>()->IsOpen());  // no module screen on: no tip
    int entered = 0, exited = 0;
    Module().OnEnter.AddListener([&] { ++entered; });
    Module().OnExit.AddListener([&] { ++exited; });
    // Enter opens the top bar and the hub on the part asked for, and reports that part to the
    // agent. Only now does a tip show, because ShowTip is dropped while no module screen is on.
    Module().Enter(1);
    EXPECT_TRUE(UI().GetUI<MMOUITop>()->IsOpen());
    EXPECT_EQ(UI().GetUI<MMOUIMain>()->Part(), 1);
    EXPECT_EQ(agent->events.back().value, MMOEventValue::Skins);
    Module().ShowTip("hello");
    EXPECT_EQ(UI().GetUI<MMOUITip>()->Text(), "hello");
    UI().GetUI<MMOUIMain>()->Back();
    EXPECT_FALSE(UI().GetUI<MMOUITop>()->IsOpen());
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(exited, 1);

    Module().LogMMOUser(true);
    Module().LogMMOUser(false);
    // Guards the index below: size() is unsigned, so size() - 2 would wrap round with fewer than
    // two events. The two calls above logged last, so True sits second from the end and False at
    // the end.
    ASSERT_GE(agent->events.size(), 2u);
    const auto& isMMO = agent->events[agent->events.size() - 2];
    EXPECT_EQ(isMMO.event, std::string(MMOEventKey::K) + "True");
    EXPECT_EQ(isMMO.key, MMOEventKey::K);
    EXPECT_EQ(isMMO.value, MMOEventKey::K);
    EXPECT_EQ(agent->events.back().event, std::string(MMOEventKey::K) + "False");
}

TEST_F(ModuleTest, DeleteAccountAnswersFalseWithNothingToDeleteAndStopsLoginsAfterASuccess) {
    std::vector<bool> results;
    // A port that refuses connections makes the login fail. The wait for the running requests to
    // reach zero makes sure that it has failed before the deletion is asked for, which is then
    // answered within the call.
    Config()->ServerUrl = "http://127.0.0.1:" + std::to_string(reward_test::RefusingPort());
    Module().Init(agent, [] {});
    ASSERT_TRUE(PumpUntil([&] { return MMOAPIRequestManager::Instance().RunningCount() == 0; }));
    Module().DeleteAccount([&](bool ok) { results.push_back(ok); });
    EXPECT_EQ(results, (std::vector<bool>{false}));  // the login failed: no account to delete

    Config()->ServerUrl = server.BaseUrl();
    // Regaining focus is what triggers a new login, so the working address has to be set before
    // it.
    world->SetApplicationFocus(false);
    world->SetApplicationFocus(true);  // a login with an answer this time
    ASSERT_TRUE(Settle());
    Module().DeleteAccount([&](bool ok) { results.push_back(ok); });
    ASSERT_TRUE(Settle());
    EXPECT_EQ(results, (std::vector<bool>{false, true}));
    EXPECT_FALSE(MMODataSyncManager::Instance().gameObject().activeSelf());

    // After a deletion neither a focus change nor 30 seconds of running time may log in again,
    // since that could bring the account back. No user data was uploaded at any point either.
    const int logins = CallsOf("login");
    world->SetApplicationFocus(false);
    world->SetApplicationFocus(true);
    StepSeconds(30);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(CallsOf("login"), logins);
    EXPECT_EQ(CallsOf("set_user_data"), 0);
}

TEST_F(ModuleTest, TheFocusHookWaitsForInitAndShowsTheMissingNetwork) {
    Module();
    world->SetApplicationFocus(false);
    world->SetApplicationFocus(true);
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(server.Calls().empty());  // no agent yet: nothing

    InitAndLoad();
    // Without a network, regaining focus shows the connection screen and sends no login, so the
    // count stays at the 1 from loading. The next focus gain with the network back closes the
    // screen and logs in.
    engine::Device::SetNetworkReachable(false);
    world->SetApplicationFocus(false);
    world->SetApplicationFocus(true);
    EXPECT_TRUE(UI().GetUI<MMOUINoConnection>()->IsOpen());
    EXPECT_EQ(CallsOf("login"), 1);
    engine::Device::SetNetworkReachable(true);
    world->SetApplicationFocus(false);
    world->SetApplicationFocus(true);
    EXPECT_FALSE(UI().GetUI<MMOUINoConnection>()->IsOpen());
    ASSERT_TRUE(Settle());
    EXPECT_EQ(CallsOf("login"), 2);
    // The second login must not repeat the notice that loading gave after the first.
    EXPECT_EQ(UI().GetUI<MMOUILoading>()->InitNotices(), 1);
}

TEST_F(ModuleTest, TheModuleAndItsScreensOutliveSceneLoads) {
    world->RegisterScene(0, [](engine::World& w) { w.CreateObject("level"); });
    MMOModule& module = Module();
    MMOUIManager& ui = UI();
    // Two loads of the same scene, so a module made anew on each load would show. Equal addresses
    // prove that the instances were kept, and the count at the end that no duplicate stands beside
    // them.
    world->LoadSceneNow(0);
    world->LoadSceneNow(0);
    EXPECT_EQ(&Module(), &module);
    EXPECT_EQ(&UI(), &ui);
    EXPECT_EQ(world->FindObjectsOfType<MMOModule>(true).size(), 1u);
}
