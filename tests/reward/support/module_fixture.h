// The module in a World of its own, with its shipped settings pointed at a
// reward server double on loopback that answers every call, keeps every
// uploaded save file and serves a chosen server copy at login.
#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/main_thread.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "reward/mmo_api_request.h"
#include "reward/mmo_const_config.h"
#include "reward/mmo_data_sync.h"
#include "reward/mmo_encrypt.h"
#include "reward/mmo_identity.h"
#include "reward/mmo_module.h"
#include "reward/mmo_utils.h"
#include "reward/support/data_fixture.h"
#include "reward/support/module_content.h"
#include "reward/support/reward_server.h"

namespace reward_test {

class ModuleTest : public DataTest {
protected:
    struct Upload {
        std::string data;  // the enciphered save file as sent
        int64_t version = 0;
    };

    void SetUp() override {
        DataTest::SetUp();
        engine::MainThread::Drain();
        world = std::make_unique<engine::World>();
        ASSERT_NE(OpenModuleContent(), nullptr);  // the module's template: every screen it opens
        reward::MMOIdentity::SetDeviceIDSource([] { return std::string("dev42"); });
        reward::MMOIdentity::SetPackageID("com.test.game");
        reward::MMOConstConfig::SetLoader(nullptr);  // the shipped settings file
        ASSERT_NE(Config(), nullptr);
        Config()->ServerUrl = server.BaseUrl();
        engine::Device::SetNetworkReachable(true);
        ServeDefaults();
    }
    void TearDown() override {
        world.reset();
        engine::MainThread::Drain();
        reward::MMOConstConfig::SetInstance(nullptr);
        reward::MMOIdentity::SetDeviceIDSource(nullptr);
        reward::MMOUtils::SetDrawSource(nullptr);
        reward::MMOResourceManager::SetLoader(nullptr);
        DataTest::TearDown();
    }

    static reward::MMOConstConfig* Config() { return reward::MMOConstConfig::Instance(); }
    reward::MMOModule& Module() { return reward::MMOModule::Instance(); }
    reward::MMOUIManager& UI() { return Module().UIMgr(); }

    // The login answer: the server's copy (enciphered save file text) and its version.
    void ServeCopy(std::string data, int64_t version) {
        std::lock_guard<std::mutex> lock(mutex);
        loginData = std::move(data);
        loginVersion = version;
    }
    void ServeDefaults() {
        server.On("login", [this](const RewardServer::Call&) {
            std::lock_guard<std::mutex> lock(mutex);
            return RewardServer::Ok({{"index_id", "1"}, {"user_id", "u1"}, {"invite_code", "ABC123"},
                                     {"who_invite", ""}, {"data", loginData}, {"level", 3},
                                     {"roblox_id", ""}, {"velmo_id", "P1"}, {"version", loginVersion}});
        });
        server.On("invite_progress", [](const RewardServer::Call&) {
            return RewardServer::Ok({{"allUser", nlohmann::json::array()}});
        });
        server.On("set_user_data", [this](const RewardServer::Call& c) {
            auto j = nlohmann::json::parse(c.plainJson, nullptr, false);
            std::lock_guard<std::mutex> lock(mutex);
            if (j.is_object()) uploads.push_back({j.value("data", ""), j.value("version", int64_t{0})});
            return RewardServer::Ok("");
        });
        server.OnAny([](const RewardServer::Call&) { return RewardServer::Ok(""); });
    }
    std::vector<Upload> Uploads() {
        std::lock_guard<std::mutex> lock(mutex);
        return uploads;
    }
    int CallsOf(const std::string& api) const {
        int n = 0;
        for (const auto& c : server.Calls()) n += c.api == api;
        return n;
    }

    // Steps frames while waiting (real time, bounded) for `done`; game time
    // moves only when the main-thread queue has work.
    template <class Pred>
    bool PumpUntil(Pred done, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            if (engine::MainThread::Pending() > 0)
                world->Step();
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        world->Step();
        return true;
    }
    // Waits until every call the server got was answered and handled.
    bool Settle() {
        return PumpUntil([this] {
            return server.Answered() == static_cast<int>(server.Calls().size()) &&
                   reward::MMOAPIRequestManager::Instance().RunningCount() == 0;
        });
    }
    void StepSeconds(double s) { world->StepSeconds(s); }
    // The host widgets as the module ships them, placed in the world.
    template <class T>
    T& PlaceHostWidget(const char* prefab) {
        auto proto = reward::MMOResourceManager::Instance().LoadRes<engine::GameObject>(prefab);
        EXPECT_NE(proto, nullptr) << prefab;
        return *world->Instantiate(*proto).GetComponent<T>();
    }
    reward::MMOLevelBar& PlaceLevelBar() { return PlaceHostWidget<reward::MMOLevelBar>("mmo/prefabs/MMOLevelBar.json"); }
    reward::MMOBtns& PlaceButtons() { return PlaceHostWidget<reward::MMOBtns>("mmo/prefabs/MMOBtns.json"); }

    // Init with the test host, the login answered, the loading screen's first progress over.
    void InitAndLoad() {
        Module().Init(agent, [this] { ++initOver; });
        ASSERT_TRUE(Settle());
        StepSeconds(reward::MMOUILoading::kFirstRunSeconds + 0.1);
        ASSERT_EQ(initOver, 1);
    }
    // StartGame with the loading screen finishing.
    void StartGame() {
        Module().StartGame([this] { ++startOver; });
        StepSeconds(reward::MMOUILoading::kFinishSeconds + 0.1);
    }
    void EndGame(bool perfect = false) {
        Module().EndGame([this](bool ok) { endOver += ok ? 1 : 100; }, perfect);
    }
    std::vector<std::string> OpenedSince(size_t from) const {
        std::vector<std::string> out;
        const auto& h = reward::MMOModule::Instance().UIMgr().History();
        for (size_t i = from; i < h.size(); ++i)
            if (h[i].rfind("open ", 0) == 0) out.push_back(h[i].substr(5));
        return out;
    }

    RewardServer server;
    std::unique_ptr<engine::World> world;
    std::mutex mutex;
    std::string loginData;
    int64_t loginVersion = 0;
    std::vector<Upload> uploads;
    int initOver = 0, startOver = 0, endOver = 0;
};

}  // namespace reward_test
