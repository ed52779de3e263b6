// Shared fixture of the game tests (header only: the folder has no .cpp, so
// it builds no test binary of its own).
//
// Each test gets an empty data directory, the recording native SDK
// interface, a fresh recording audio backend and a fresh GameSet. Start()
// makes a World, boots the game and loads scene 0 from the shipped content
// (content/resources and the build's packed bundle), then steps one frame.
// Time advances only through Step/StepSeconds, on the fixed-step clock.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/assets/resources.h"
#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/i18n/localization.h"
#include "engine/input/input.h"
#include "engine/store/store.h"
#include "engine/ui/ui.h"
#include "game/boot.h"
#include "game/game_manager.h"
#include "game/game_set.h"
#include "game/matter.h"
#include "game/screens.h"
#include "sdk/loom.h"
#include "sdk/sdk_callback.h"
#include "sdk/sdk_manager.h"
#include "sdk/testing/recording_native_interface.h"

namespace gametest {

// The player record as stored now (null when there is none).
inline nlohmann::json StoredRecord() {
    auto j = engine::SaveStore::Load(game::GameSettings::Get().recordKey);
    return j ? *j : nlohmann::json();
}

// Shows the game in `language` for its lifetime (call after the game boots:
// the translation table must be loaded), then the language before it.
class InLanguage {
public:
    explicit InLanguage(const std::string& language) : before_(engine::Localization::CurrentLanguage()) {
        EXPECT_TRUE(engine::Localization::SetLanguage(language)) << language;
    }
    ~InLanguage() { engine::Localization::SetLanguage(before_); }
    InLanguage(const InLanguage&) = delete;
    InLanguage& operator=(const InLanguage&) = delete;

private:
    std::string before_;
};

class GameTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/hc-game-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        engine::SetDataDirectory(dir_ + "/data");
        engine::Prefs::Reload();
        engine::SetLogLevel(engine::LogLevel::Warning);
        engine::Input::Reset();
        engine::Input::SetScreenSize(1080, 1920);
        engine::Audio::SetBackend(nullptr);
        VLMSDKCallback::ClearAll();
        native = sdk::testing::RecordingNativeInterface::Install();
        game::GameSet::ResetForTests();
    }

    void TearDown() override {
        world.reset();
        game::GameSettings::Get().debugControls = false;
        game::GameSet::ResetForTests();
        VLMNativeInterface::SetInstance(nullptr);
        VLMNativeInterface::SetFactory(nullptr);
        VLMSDKCallback::ClearAll();
        engine::Resources::SetRoots(engine::Resources::DefaultRoots());
        engine::Input::Reset();
        engine::SetLogLevel(engine::LogLevel::Info);
        engine::SetDataDirectory(dir_ + "/unused");
        engine::Prefs::Reload();
        std::filesystem::remove_all(dir_);
    }

    // A World with the game booted and scene 0 loaded, one frame stepped.
    void Start() {
        world.reset();
        world = std::make_unique<engine::World>();
        game::Boot(*world);
        Loom::Initialize();
        world->LoadSceneNow(0);
        Step();
    }

    // A second run of the process on the same data directory.
    void NextRun() {
        world.reset();
        game::GameSet::ResetForTests();
        engine::Prefs::Reload();
        native = sdk::testing::RecordingNativeInterface::Install();
        Start();
    }

    // Reloads scene 0 as the level flow does (deferred to the frame's end).
    void ReloadScene() {
        world->LoadScene(0);
        Step();
        Step();
    }

    void Step(int frames = 1) { world->StepFrames(frames); }
    void StepSeconds(double s) { world->StepSeconds(s); }

    // A press and a release at the centre of `g`'s rectangle, a frame each.
    void Click(const engine::GameObject& g) {
        auto* rect = g.GetComponent<engine::RectTransform>();
        ASSERT_NE(rect, nullptr) << g.name() << " has no rectangle";
        engine::Vec2 px = rect->WorldRect().center() * rect->ScaleFactor();
        engine::Input::FeedPointerDown(px);
        Step();
        engine::Input::FeedPointerUp(px);
        Step();
    }
    // The scripted pointer at screen pixel `at`: a press, a release, or both, a frame each.
    void Press(engine::Vec2 at) {
        engine::Input::FeedPointerDown(at);
        Step();
    }
    void Release(engine::Vec2 at) {
        engine::Input::FeedPointerUp(at);
        Step();
    }
    void Tap(engine::Vec2 at) {
        Press(at);
        Release(at);
    }
    void Click(const std::string& path) {
        engine::GameObject* g = world->Find(path);
        ASSERT_NE(g, nullptr) << "no active object " << path;
        Click(*g);
    }

    game::GameSet& Set() { return game::GameSet::instance(); }
    game::GameManager& Manager() {
        game::GameManager* gm = Set().gameManager.get();
        EXPECT_NE(gm, nullptr);
        return *gm;
    }
    engine::RecordingAudioBackend& Sound() { return *engine::Audio::Recorder(); }
    int OneShots(const std::string& clip) { return Sound().Count(engine::RecordingAudioBackend::Kind::OneShot, clip); }
    // Where a record is written to stand for one an earlier run left (read
    // once by the store and moved into its save file).
    std::string RecordPath() const { return engine::SaveStore::LegacyPathOf(game::GameSettings::Get().recordKey); }

    std::string DataDir() const { return dir_ + "/data"; }
    std::string TempDir() const { return dir_; }

    static void WriteFile(const std::string& path, const std::string& bytes) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }

    std::string dir_;
    std::unique_ptr<engine::World> world;
    std::shared_ptr<sdk::testing::RecordingNativeInterface> native;
};

}  // namespace gametest
