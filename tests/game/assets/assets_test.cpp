// The resource cache, missing assets, the sound players and the music.
#include <filesystem>

#include "game/audio_manager.h"
#include "game/resource_manager.h"
#include "game/support/game_fixture.h"

using gametest::GameTest;

namespace {

game::ResourceManager& Cache() { return *game::ResourceManager::Instance(); }

}  // namespace

TEST_F(GameTest, LoadResCachesByPathAndTheFirstTypeDecides) {
    Start();
    auto clip = Set().matter->GetAudioByUrl("audio/hit.wav");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(Set().matter->GetAudioByUrl("audio/hit.wav"), clip);
    EXPECT_EQ(Cache().resCache().count("audio/hit.wav"), 1u);

    // A template, then the same path as a sound: none, logged once.
    ASSERT_NE(Set().matter->GetTransformByUrl("ui/toast.json"), nullptr);
    EXPECT_NE(Set().matter->GetToastUIByUrl("ui/toast.json"), nullptr);  // shares the template entry
    engine::LogCapture log;
    EXPECT_EQ(Set().matter->GetAudioByUrl("ui/toast.json"), nullptr);
    EXPECT_EQ(Set().matter->GetAudioByUrl("ui/toast.json"), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    // And a sound asked for as a template.
    EXPECT_EQ(Set().matter->GetTransformByUrl("audio/hit.wav"), nullptr);
}

TEST_F(GameTest, MissingAssetsGiveNoneLoggedOnceAndCallersSkipTheirStep) {
    Start();
    engine::LogCapture log;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Set().matter->GetAudioByUrl("audio/absent.wav"), nullptr);
        EXPECT_EQ(Set().matter->GetSpriteByUrl("ui/sprites/absent.svg"), nullptr);
        EXPECT_EQ(Set().matter->GetTransformByUrl("levels/absent.json"), nullptr);
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 3);  // one line per path

    // A toast whose template is missing: nothing shown, nothing breaks.
    Set().matter->toastUIUrl = "ui/absent_toast.json";
    Manager().ShowToast("hello");
    EXPECT_EQ(Manager().TopUINode->childCount(), 0);
    // A click whose clip is missing plays nothing and does not vibrate.
    Set().matter->CloseBtnAudioUrl = "audio/absent_click.wav";
    native->ClearCalls();
    game::PlayClick();
    Step();
    EXPECT_EQ(native->CountOf("shake"), 0u);
}

TEST_F(GameTest, ADamagedBundleLeavesAnEmptySceneAndNoCrash) {
    const std::string root = TempDir() + "/resources";
    WriteFile(root + "/bundle.bytes", "definitely not a scrambled zip archive");
    auto roots = engine::Resources::DefaultRoots();
    roots.insert(roots.begin(), root);
    engine::Resources::SetRoots(roots);
    engine::LogCapture log;

    Start();
    Step(30);

    EXPECT_EQ(Set().assetBundle, nullptr);
    EXPECT_TRUE(log.Contains("asset bundle"));
    EXPECT_TRUE(Set().configLoaded);
    EXPECT_EQ(Set().matter->GetAudioByUrl("audio/click.wav"), nullptr);
    EXPECT_FALSE(Manager().mainPageUI);  // its template could not be built
    Manager().ShowToast("no bundle");
    Manager().StartGame();
    ReloadScene();  // one error for the bundle per process, not one per load
    EXPECT_FALSE(Set().firstLoad);
}

TEST_F(GameTest, SoundAndVibrationMatrixOfAClick) {
    struct Case {
        bool audio, shake, click;
        int oneShots, shakes;
    };
    const Case cases[] = {
        {true, true, true, 1, 1},  {true, false, true, 1, 0},  {false, true, true, 0, 1},  {false, false, true, 0, 0},
        {true, true, false, 1, 0}, {true, false, false, 1, 0}, {false, true, false, 0, 0}, {false, false, false, 0, 0},
    };
    Start();
    game::AudioManager* player = Set().audioManager.get();
    ASSERT_NE(player, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "audio " << c.audio << " shake " << c.shake << " click " << c.click);
        Set().userData.Settings = {c.audio, c.shake};
        const std::string path = c.click ? Set().matter->CloseBtnAudioUrl : Set().matter->ToastAudioUrl;
        Sound().Clear();
        native->ClearCalls();
        player->PlayAudio(Set().matter->GetAudioByUrl(path));
        EXPECT_EQ(OneShots(path), c.oneShots);
        EXPECT_EQ(native->CountOf("shake"), static_cast<size_t>(c.shakes));
    }
}

TEST_F(GameTest, OnePairOfSoundPlayersSurvivesSceneLoads) {
    Start();
    game::AudioManager* first = Set().audioManager.get();
    game::AudioManager* second = Set().audioManager2.get();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_FALSE(second->a);
    for (int i = 0; i < 3; ++i) ReloadScene();
    EXPECT_EQ(world->FindObjectsOfType<game::AudioManager>(true).size(), 2u);
    EXPECT_EQ(Set().audioManager.get(), first);
    EXPECT_EQ(Set().audioManager2.get(), second);
    // Still playing on a live source.
    Sound().Clear();
    game::PlayClick();
    EXPECT_EQ(OneShots(Set().matter->CloseBtnAudioUrl), 1);
}

TEST_F(GameTest, MusicFollowsTheSoundSettingAtSceneStart) {
    Start();
    ASSERT_TRUE(Manager().BGM);
    EXPECT_TRUE(Manager().BGM->isPlaying());
    EXPECT_EQ(Sound().Count(engine::RecordingAudioBackend::Kind::Play, "audio/bgm.wav"), 1);

    Set().userData.Settings.AudioOn = false;
    ReloadScene();
    EXPECT_FALSE(Manager().BGM->isPlaying());
}

TEST_F(GameTest, SingletonObjectIsCreatedOnceAndSurvivesLoads) {
    Start();
    game::ResourceManager* rm = game::ResourceManager::Instance();
    EXPECT_EQ(rm->gameObject().name(), "[Singleton] ResourceManager");
    EXPECT_TRUE(rm->gameObject().survivesSceneLoad());
    ReloadScene();
    EXPECT_EQ(game::ResourceManager::Instance(), rm);
    // A hand-placed one is not the instance, and its end does not forget the real one.
    auto& extra = world->CreateObject("Extra").AddComponent<game::ResourceManager>();
    world->Destroy(extra.gameObject());
    Step();
    EXPECT_EQ(game::ResourceManager::Instance(), rm);
}
