// Helpers of the level-flow tests on top of the shared game fixture.
#pragma once

#include <string>
#include <vector>

#include "game/enemy.h"
#include "game/game_over_ui.h"
#include "game/level.h"
#include "game/level_bar.h"
#include "game/player.h"
#include "game/support/game_fixture.h"
#include "reward/widgets/jiangli.h"
#include "reward/widgets/multiple_roller.h"

namespace gametest {

class LevelTest : public GameTest {
protected:
    // A fresh process on a saved record: the default one edited by `edit`.
    template <class F>
    void StartWith(F edit) {
        world.reset();
        game::GameSet::ResetForTests();
        game::UserData record;
        edit(record);
        engine::SaveStore::Delete(game::GameSettings::Get().recordKey);
        WriteFile(RecordPath(), game::ToJson(record).dump());
        engine::Prefs::Reload();
        native = sdk::testing::RecordingNativeInterface::Install();
        Start();
    }

    // Analytics events (any form) carrying `value`.
    int Events(const std::string& value) {
        int n = 0;
        for (const auto& c : native->CallsOf("onEvent"))
            for (const auto& a : c.args)
                if (a.find(value) != std::string::npos) {
                    ++n;
                    break;
                }
        return n;
    }
    // LevelEnd reports with the given result (0 success, 1 failure).
    int LevelEnds(int result) {
        int n = 0;
        for (const auto& c : native->CallsOf("LevelEnd"))
            if (c.args.size() == 2 && c.args[1] == std::to_string(result)) ++n;
        return n;
    }
    nlohmann::json Stored() {
        return StoredRecord();
    }

    game::Level& TheLevel() {
        game::Level* l = Manager().level.get();
        EXPECT_NE(l, nullptr);
        return *l;
    }
    game::GameOverUI& Over() { return *Manager().gameOverUi; }
    game::Player& ThePlayer() { return *Manager().player; }

    // Main page -> game screen -> play, then the camera's 1 s move to wave 0.
    void PlayToFirstWave() {
        Manager().StartGame();
        Step();
        Manager().PlayGame();
        StepSeconds(1.05);
    }

    // Kills `n` living enemies of the current wave (as the end of a weapon's
    // hit does; the wave test runs at the next frames).
    void Kill(int n) {
        game::LevelData* wave = TheLevel().CurrentWave();
        ASSERT_NE(wave, nullptr);
        std::vector<game::Enemy*> targets;
        for (auto& r : wave->AllEnemy)
            if (r && static_cast<int>(targets.size()) < n) targets.push_back(r.get());
        ASSERT_EQ(static_cast<int>(targets.size()), n) << "wave has too few living enemies";
        for (auto* e : targets) e->Death();
        Step(2);  // the level's look at the count
    }

    // Plays the current wave list to the result screen by killing every
    // wave's target, waiting out each camera move.
    void WinLevel() {
        game::Level& lv = TheLevel();
        for (int guard = 0; guard < 20 && !Over().Ended(); ++guard) {
            game::LevelData* wave = lv.CurrentWave();
            ASSERT_NE(wave, nullptr);
            if (wave->AllEnemy.empty()) break;
            Kill(std::max(0, wave->EnemyNm - ThePlayer().BeatNm));
            StepSeconds(1.4);
        }
        ASSERT_TRUE(Over().Ended());
    }
};

}  // namespace gametest
