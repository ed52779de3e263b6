#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/input/input.h"
#include "engine/store/store.h"
#include "reward/support/guide_driver.h"
#include "reward/support/module_fixture.h"

using namespace reward;
using reward_test::ModuleTest;

namespace {

class HostSequence : public ModuleTest {
protected:
    // The save file after a step: readable, the host's record as it was, the
    // module's record readable and at the version in memory.
    void ExpectSaveFileWhole(const char* step) {
        SCOPED_TRACE(step);
        std::string bytes;
        ASSERT_TRUE(engine::SaveStore::ReadDefaultFile(bytes));
        const auto file = nlohmann::json::parse(bytes, nullptr, false);
        ASSERT_TRUE(file.is_object());
        EXPECT_EQ(file["UserData"], hostRecord);
        MMOUserData probe;
        std::string why;
        ASSERT_TRUE(probe.FromJson(file["MMOUserData"], &why)) << why;
        EXPECT_EQ(probe.DataVersion(), Data().DataVersion());
    }
    const nlohmann::json hostRecord{{"Cash", 250}, {"LevelIndex", 4}};
};

}  // namespace

TEST_F(HostSequence, AHostDrivesTheWholeSequenceAndTheSaveFileSurvivesEveryStep) {
    // The host's record as the previous build kept it, in a file of its own.
    const std::string legacy = engine::SaveStore::LegacyPathOf("UserData");
    std::filesystem::create_directories(std::filesystem::path(legacy).parent_path());
    std::ofstream(legacy) << hostRecord.dump();
    Config()->UploadInterval = 5;
    agent->level = 1;

    MMOModule& module = MMOModule::Instance();
    module.EnableMMO(true, false);
    InitAndLoad();
    EXPECT_FALSE(std::filesystem::exists(legacy));  // moved into the save file
    ExpectSaveFileWhole("Init");

    auto& btns = PlaceButtons();
    auto& bar = PlaceLevelBar();
    module.SetMMOUI(engine::Ref<MMOBtns>(&btns), engine::Ref<MMOLevelBar>(&bar));
    EXPECT_FALSE(bar.gameObject().activeSelf());  // no name registered yet: the bar stays hidden

    StartGame();
    MMOUIFirstFill& fill = *UI().GetUI<MMOUIFirstFill>();
    fill.UsernameInput()->SetText("kit");
    fill.OnClickSubmit();
    StepSeconds(0.35);  // the pop-up's exit
    ASSERT_TRUE(Data().HasRegistered());
    ASSERT_TRUE(reward_test::TapThroughGuide(*world, *UI().GetUI<MMOUIGuide>()));
    EXPECT_EQ(startOver, 1);
    ExpectSaveFileWhole("StartGame");

    for (int level = 1; level <= 5; ++level) {
        agent->level = level;
        EndGame();
        StepSeconds(MMOLevelBar::kPassSeconds + 0.05);  // the bar fills before it reports
        for (int guard = 0; guard < 4 && !UI().Stack().empty(); ++guard) UI().Stack().back()->Close();
        StepSeconds(1);
        ExpectSaveFileWhole("EndGame");
    }
    EXPECT_EQ(endOver, 5);

    module.WatchRVSuccessfully();
    EXPECT_EQ(Data().GetTaskValue(Data().FindTaskRecordOfType(MMOTaskType::WatchRV)->RecordKey()), 1);
    ExpectSaveFileWhole("WatchRVSuccessfully");

    // The player leaves the application and comes back, as a headless run scripts it.
    engine::ScriptedInput script;
    std::string error;
    ASSERT_TRUE(script.Parse("1 focus out\n2 focus in\n", &error)) << error;
    script.Attach(*world);
    world->StepFrames(2);
    ASSERT_TRUE(Settle());
    StepSeconds(6);
    ASSERT_TRUE(Settle());
    ExpectSaveFileWhole("focus loss and gain");
    EXPECT_EQ(CallsOf("login"), 2);

    bool deleted = false;
    module.DeleteAccount([&](bool ok) { deleted = ok; });
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(deleted);
    ExpectSaveFileWhole("DeleteAccount");

    // Every upload was the save file of its moment, the host's record inside.
    ASSERT_FALSE(Uploads().empty());
    for (const auto& u : Uploads()) {
        const auto file = nlohmann::json::parse(MMOEncrypt::MD5Decrypt(u.data));
        EXPECT_EQ(file["UserData"], hostRecord);
        EXPECT_EQ(file["MMOUserData"]["mDataVersion"], u.version);
    }
    EXPECT_EQ(CallsOf("set_level"), 5);
    const std::vector<std::string> shown{"MMOUILoading", "MMOUIFirstFill", "MMOUIGuide",
                                         "MMOUITop", "MMOUIMain", "MMOUIDailyClaim",  // the guide's tour
                                         "MMOUISkinPiece",   // level 3
                                         "MMOUIBonusGeneral"};  // level 5: a milestone of the bar
    EXPECT_EQ(OpenedSince(0), shown);
}
