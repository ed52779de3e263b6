// Whole levels played from the shipped scripts, as the executable's headless
// run plays them: scene 0 loaded, the script attached, frames stepped until
// the script ends, all from a clean data directory.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/input.h"
#include "game/game_over_ui.h"
#include "game/level.h"
#include "game/player.h"
#include "game/support/game_fixture.h"
#include "game/user_data.h"

namespace {

class EndToEnd : public gametest::GameTest {
protected:
    // Plays content/scripts/<name>; false (with a message) when it does not end.
    ::testing::AssertionResult Play(const std::string& name) {
        world.reset();
        world = std::make_unique<engine::World>();
        world->random().Seed(1);
        game::Boot(*world);
        Loom::Initialize();
        world->LoadSceneNow(0);
        std::string error;
        if (!script.LoadFile(std::string(HC_SOURCE_DIR) + "/content/scripts/" + name, &error))
            return ::testing::AssertionFailure() << name << ": " << error;
        script.Attach(*world);
        for (int64_t f = 0; f < 60 * 120 && !script.Finished(); ++f) world->Step();
        if (!script.Finished()) return ::testing::AssertionFailure() << name << " did not end";
        return ::testing::AssertionSuccess();
    }

    // The record as the next launch reads it from the save store.
    static game::UserData StoredRecord() {
        std::string error;
        auto j = engine::SaveStore::Load(game::GameSettings::Get().recordKey, &error);
        EXPECT_TRUE(j.has_value()) << error;
        return j ? game::UserDataFromJson(*j) : game::UserData{};
    }

    engine::ScriptedInput script;
};

TEST_F(EndToEnd, TutorialWonWithTapsAndHoldsThenNoThanks) {
    ASSERT_TRUE(Play("tutorial_win.txt"));
    EXPECT_EQ(world->sceneLoadCount(), 2) << "the reward reloads the scene once";
    const auto& now = Set().userData;
    EXPECT_EQ(now.Cash, 51);
    EXPECT_EQ(now.LevelIndex, 1);
    EXPECT_FLOAT_EQ(now.BarValue, 0.25f);
    EXPECT_TRUE(now.LastWin);
    // The fresh scene is the next level, waiting for play.
    EXPECT_FALSE(Manager().PlayGameBool);
    EXPECT_EQ(Manager().AllKillNm, 0);

    const game::UserData stored = StoredRecord();
    EXPECT_EQ(stored.Cash, 51);
    EXPECT_EQ(stored.LevelIndex, 1);
    EXPECT_FLOAT_EQ(stored.BarValue, 0.25f);
}

TEST_F(EndToEnd, NormalLevelLostThenRetried) {
    game::GameSettings::Get().debugControls = true;  // the script steps the level on the debug panel
    ASSERT_TRUE(Play("level_lose_retry.txt"));
    // Two debug level steps, then the retry: the start, three reloads.
    EXPECT_EQ(world->sceneLoadCount(), 4);
    const auto& now = Set().userData;
    EXPECT_EQ(now.LevelIndex, 2);
    EXPECT_FALSE(now.LastWin);
    EXPECT_EQ(now.Cash, 0);
    game::Player* p = Manager().player.get();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->IsLive) << "the retried level starts afresh";
    EXPECT_EQ(p->HP, now.BloodLevel + 99);
    ASSERT_NE(Manager().level.get(), nullptr);
    EXPECT_EQ(Manager().level->Index, 0);

    const game::UserData stored = StoredRecord();
    EXPECT_EQ(stored.LevelIndex, 2);
    EXPECT_FALSE(stored.LastWin);
}

}  // namespace
