// Shared fixture of the SDK tests: an empty data directory, a World with the
// main-thread queue, a recording native interface and empty callback slots.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/store/store.h"
#include "sdk/debugger.h"
#include "sdk/loom.h"
#include "sdk/sdk_callback.h"
#include "sdk/sdk_manager.h"
#include "sdk/testing/recording_native_interface.h"

namespace sdktest {

class SdkTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/hc-sdk-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        engine::SetDataDirectory(dir_);
        engine::SetLogLevel(engine::LogLevel::Warning);  // quiet runs; LogCapture lowers it
        VLMSDKCallback::ClearAll();
        StaticOtherConfig::logEnable = true;
        StaticOtherConfig::reviewLevelFirstLogin = -1;
        StaticOtherConfig::reviewLevelLaterLogin = -1;
        native = sdk::testing::RecordingNativeInterface::Install();
        NewWorld();
    }
    void TearDown() override {
        world.reset();
        VLMNativeInterface::SetInstance(nullptr);
        VLMNativeInterface::SetFactory(nullptr);
        VLMSDKCallback::ClearAll();
        engine::SetLogLevel(engine::LogLevel::Info);
        engine::SetDataDirectory(dir_ + "-unused");
        std::filesystem::remove_all(dir_);
        std::filesystem::remove_all(dir_ + "-unused");
    }

    // A fresh World with its main-thread queue, created on this (the main)
    // thread before anything reports, as start-up does.
    void NewWorld() {
        world.reset();
        world = std::make_unique<engine::World>();
        Loom::Initialize();
    }

    // A second process run: the preferences file is read again, a new World
    // and a new facade.
    void NextRun() {
        engine::Prefs::Reload();
        NewWorld();
    }

    VLMSDKManager& Sdk() { return *VLMSDKManager::Instance(); }

    std::string dir_;
    std::unique_ptr<engine::World> world;
    std::shared_ptr<sdk::testing::RecordingNativeInterface> native;
};

}  // namespace sdktest
