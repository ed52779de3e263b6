// A whole level driven by a pointer script, as a headless run plays it:
// start, play, the debug panel's kill for each wave, "no thanks", and the
// reload into the next level with the record saved.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/input/input.h"
#include "game/level/level_support.h"

using gametest::LevelTest;

namespace {

engine::Vec2 PixelOf(engine::World& w, const std::string& path) {
    engine::GameObject* g = w.Find(path);
    EXPECT_NE(g, nullptr) << path;
    if (!g) return {0, 0};
    auto* rect = g->GetComponent<engine::RectTransform>();
    return rect->WorldRect().center() * rect->ScaleFactor();
}

}  // namespace

TEST_F(LevelTest, ScriptedRunPlaysTheTutorialToTheNextLevel) {
    game::GameSettings::Get().debugControls = true;  // the script kills the waves on the debug panel
    Start();
    // Positions of the controls once shown (the layouts are fixed).
    const engine::Vec2 start = PixelOf(*world, "Canvas/MainPageUI/Content/StartBtn");
    Manager().gameUI->gameObject().SetActive(true);
    Manager().XGQUI->gameObject().SetActive(true);
    const engine::Vec2 play = PixelOf(*world, "Canvas/GameUI/Content/PlayBtn");
    const engine::Vec2 debug = PixelOf(*world, "Canvas/GameUI/Content/XGQBtn");
    const engine::Vec2 kill = PixelOf(*world, "Canvas/GameUI/Content/XGQ/KillWave");
    Manager().XGQUI->gameObject().SetActive(false);
    Manager().gameUI->gameObject().SetActive(false);
    Manager().gameOverUi->gameObject().SetActive(true);
    Over().GameVictor->gameObject().SetActive(true);
    const engine::Vec2 noThanks = PixelOf(*world, "Canvas/GameOverUI/Content/Victory/NoThanksBtn");
    Over().GameVictor->gameObject().SetActive(false);
    Manager().gameOverUi->gameObject().SetActive(false);

    std::ostringstream script;
    auto tap = [&](int frame, engine::Vec2 p) {
        script << frame << " down " << p.x << " " << p.y << "\n" << frame + 1 << " up " << p.x << " " << p.y << "\n";
    };
    tap(10, start);
    tap(40, play);
    tap(60, debug);
    tap(120, kill);  // wave 0; the camera needs 1.3 s to the next
    tap(220, kill);
    tap(320, kill);  // wave 2; the closing wave wins at about frame 400
    tap(460, noThanks);
    script << "700 end\n";
    engine::ScriptedInput input;
    std::string error;
    ASSERT_TRUE(input.Parse(script.str(), &error)) << error;
    input.Attach(*world);
    const int loads = world->sceneLoadCount();
    for (int frame = 0; frame < 700 && !input.Finished(); ++frame) Step();

    EXPECT_EQ(world->sceneLoadCount(), loads + 1);
    const auto stored = Stored();
    EXPECT_EQ(stored["LevelIndex"], 1);
    EXPECT_EQ(stored["Cash"], 51);
    EXPECT_EQ(stored["LastWin"], true);
    EXPECT_FLOAT_EQ(stored["BarValue"].get<float>(), 0.25f);
    EXPECT_EQ(TheLevel().gameObject().name(), "Level1");
    EXPECT_EQ(LevelEnds(0), 1);
}
