// An empty data directory, the test host installed as the module's agent and
// a calendar the test sets, for tests of the module's saved state.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>

#include "engine/store/store.h"
#include "reward/mmo_agent.h"
#include "reward/mmo_clock.h"
#include "reward/mmo_const_config.h"
#include "reward/mmo_user_data.h"
#include "reward/support/fake_agent.h"

namespace reward_test {

class DataTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/hc-mmo-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        engine::SetDataDirectory(dir_);
        engine::Prefs::Reload();
        agent = std::make_shared<FakeAgent>();
        reward::MMOAgentManager::Instance().Init(agent);
        reward::MMOClock::SetSource([this] { return today; });
        reward::MMOUserData::Unload();
    }
    void TearDown() override {
        reward::MMOUserData::Unload();
        reward::MMOClock::SetSource(nullptr);
        reward::MMOAgentManager::Instance().Init(nullptr);
        engine::SetDataDirectory(dir_ + "-unused");
        engine::Prefs::Reload();
        std::filesystem::remove_all(dir_);
        std::filesystem::remove_all(dir_ + "-unused");
    }

    reward::MMOUserData& Data() { return reward::MMOUserData::Instance(); }
    // The record as stored in the save file.
    nlohmann::json Stored() const {
        auto j = engine::SaveStore::Load(reward::MMOUserData::kKey);
        return j ? *j : nlohmann::json();
    }
    // A second run of the process on the same files.
    void NextRun() {
        reward::MMOUserData::Unload();
        engine::Prefs::Reload();
    }

    std::string dir_;
    std::shared_ptr<FakeAgent> agent;
    reward::MMODate today{2026, 100};
};

}  // namespace reward_test
