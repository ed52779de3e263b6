// A World, the module's settings pointed at a fresh server double, and a pump
// that steps frames only when the main-thread queue has work, so game time
// does not run while a test waits for the network.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "engine/core/main_thread.h"
#include "engine/core/world.h"
#include "reward/mmo_api_request.h"
#include "reward/mmo_const_config.h"
#include "reward/mmo_identity.h"
#include "reward/support/reward_server.h"

namespace reward_test {

class ServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::MainThread::Drain();  // nothing left from an earlier test
        world_ = std::make_unique<engine::World>();
        reward::MMOIdentity::SetDeviceIDSource([] { return std::string("dev42"); });
        reward::MMOIdentity::SetPackageID("com.test.game");
        PointAt(server_.BaseUrl());
    }
    void TearDown() override {
        world_.reset();
        engine::MainThread::Drain();
        reward::MMOConstConfig::SetInstance(nullptr);
        reward::MMOIdentity::SetDeviceIDSource(nullptr);
    }

    void PointAt(const std::string& url) {
        auto config = std::make_shared<reward::MMOConstConfig>();
        config->ServerUrl = url;
        reward::MMOConstConfig::SetInstance(config);
    }

    engine::World& world() { return *world_; }
    reward::MMOAPIRequestManager& manager() { return reward::MMOAPIRequestManager::Instance(); }

    // True once `done()` holds; false after `limit` of real time.
    template <class Pred>
    bool PumpUntil(Pred done, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            if (engine::MainThread::Pending() > 0) {
                world_->Step();
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        world_->Step();  // the unit's end-of-frame destruction
        return true;
    }

    RewardServer server_;
    std::unique_ptr<engine::World> world_;
};

// Counts the answers and errors of one request.
template <class U>
struct Outcome {
    int answers = 0;
    int errors = 0;
    int lastError = 99999;
    U lastAnswer{};
    int total() const { return answers + errors; }
    std::function<void(const U&)> OnAnswer() {
        return [this](const U& u) {
            ++answers;
            lastAnswer = u;
        };
    }
    std::function<void(int)> OnError() {
        return [this](int code) {
            ++errors;
            lastError = code;
        };
    }
};

}  // namespace reward_test
