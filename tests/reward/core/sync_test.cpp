#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/store/store.h"
#include "reward/mmo_encrypt.h"
#include "reward/support/module_fixture.h"

using namespace reward;
using reward_test::ModuleTest;
using reward_test::RewardServer;

namespace {

std::string SaveFile() {
    std::string bytes;
    engine::SaveStore::ReadDefaultFile(bytes);
    return bytes;
}

std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// The upload's text deciphered by the openssl command-line tool.
std::string DecipherWithOpenssl(const std::string& dashedHex, const std::string& dir) {
    std::string raw;
    for (size_t i = 0; i + 1 < dashedHex.size(); i += 3) raw += static_cast<char>(std::stoi(dashedHex.substr(i, 2), nullptr, 16));
    const std::string in = dir + "/upload.bin", out = dir + "/upload.txt";
    std::ofstream(in, std::ios::binary) << raw;
    const std::string key = Hex(MMOEncrypt::Settings().DESKey);
    const std::string cmd = "openssl enc -d -des-cbc -K " + key + " -iv " + key +
                            " -provider legacy -provider default -in " + in + " -out " + out + " 2>/dev/null";
    if (std::system(cmd.c_str()) != 0) return "<openssl failed>";
    std::ifstream f(out, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// The local save file as the server would hold it after another device
// played on: the module's record with another name and `version`, the
// host's record with other cash.
std::string ServerCopy(int64_t version) {
    auto file = nlohmann::json::parse(SaveFile());
    file["MMOUserData"]["mUsername"] = "from the server";
    file["MMOUserData"]["mDataVersion"] = version;
    file["UserData"] = {{"Cash", 99}};
    return file.dump();
}

}  // namespace

TEST_F(ModuleTest, UploadsStartAfterTheLoginIsReconciledAndCarryTheFileOnDisk) {
    Config()->UploadInterval = 5;
    ASSERT_TRUE(engine::SaveStore::Save("UserData", {{"Cash", 7}}));
    server.On("login", [](const RewardServer::Call&) {
        RewardServer::Reply r = RewardServer::Ok({{"velmo_id", "P1"}, {"invite_code", "ABC123"}, {"version", 0}});
        r.hold = true;
        return r;
    });
    Module().Init(agent, [] {});
    ASSERT_TRUE(reward_test::WaitFor([&] { return CallsOf("login") == 1; }));
    StepSeconds(12);  // two intervals, the login still unanswered (short of its 15 s time-out): nothing goes up
    EXPECT_EQ(CallsOf("set_user_data"), 0);

    server.Release();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(CallsOf("set_user_data"), 0);  // ready now, the countdown starts from the interval
    StepSeconds(MMODataSyncManager::Interval() + 0.1);
    ASSERT_TRUE(Settle());
    ASSERT_EQ(Uploads().size(), 1u);
    StepSeconds(2 * MMODataSyncManager::Interval());
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Uploads().size(), 3u);

    world->SetApplicationFocus(false);  // leaving the application uploads at once
    ASSERT_TRUE(Settle());
    ASSERT_EQ(Uploads().size(), 4u);
    const auto last = Uploads().back();
    EXPECT_EQ(last.version, Data().DataVersion());
    EXPECT_EQ(DecipherWithOpenssl(last.data, dir_), SaveFile());
    EXPECT_NE(SaveFile().find("\"UserData\""), std::string::npos);  // the host's record travels with it
}

TEST_F(ModuleTest, AnIntervalBelowOneSecondCountsAsOne) {
    Config()->UploadInterval = 0;
    InitAndLoad();
    ASSERT_TRUE(Settle());
    // From just after an upload, so the window does not depend on where the loading left the timer.
    const size_t first = Uploads().size();
    for (int frame = 0; frame < 120 && Uploads().size() == first; ++frame) {
        world->Step();
        ASSERT_TRUE(Settle());
    }
    const size_t before = Uploads().size();
    StepSeconds(3.05);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Uploads().size(), before + 3);
}

TEST_F(ModuleTest, TheLoginRestoresOnlyANewerReadableServerCopy) {
    struct Case {
        const char* name;
        int64_t versionAhead;  // server version minus the local one
        std::function<std::string(int64_t)> data;
        bool restored;
    };
    const Case cases[] = {
        {"newer", 10, [](int64_t v) { return MMOEncrypt::MD5Encrypt(ServerCopy(v)); }, true},
        {"equal", 0, [](int64_t v) { return MMOEncrypt::MD5Encrypt(ServerCopy(v)); }, false},
        {"older", -1, [](int64_t v) { return MMOEncrypt::MD5Encrypt(ServerCopy(v)); }, false},
        {"undecipherable", 10, [](int64_t) { return std::string("0A-ZZ-13"); }, false},
        {"damaged cipher text", 10, [](int64_t) { return std::string("0A-1B-2C-3D-4E-5F-60-71"); }, false},
        {"not JSON", 10, [](int64_t) { return MMOEncrypt::MD5Encrypt("{\"MMOUserData\": "); }, false},
        {"no module record", 10, [](int64_t) { return MMOEncrypt::MD5Encrypt(R"({"UserData": {"Cash": 1}})"); }, false},
        {"a module record that does not read", 10,
         [](int64_t) { return MMOEncrypt::MD5Encrypt(R"({"MMOUserData": {"mSex": "x"}})"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        const int invites = CallsOf("invite_progress");
        initOver = 0;
        ASSERT_TRUE(engine::SaveStore::Save("UserData", {{"Cash", 7}}));
        Data().CheckTask();
        const int64_t local = Data().DataVersion();  // Init finds every record in place and saves nothing
        const int64_t serverVersion = local + c.versionAhead;
        ServeCopy(c.data(serverVersion), serverVersion);
        const std::string before = SaveFile();
        agent->onOverride = [] {};

        InitAndLoad();

        EXPECT_EQ(CallsOf("invite_progress"), invites + 1);  // the login's completion ran
        const std::string backup = engine::SaveStore::DefaultFilePath() + ".backup";
        if (c.restored) {
            EXPECT_EQ(agent->overrides, 1);
            EXPECT_EQ(Data().Username(), "from the server");
            EXPECT_EQ(Data().DataVersion(), serverVersion + 1);
            EXPECT_EQ((*engine::SaveStore::Load("UserData"))["Cash"], 99);
            EXPECT_TRUE(std::filesystem::exists(backup));
            EXPECT_TRUE(MMODataSyncManager::Instance().mIsSyncReady);
        } else {
            EXPECT_EQ(agent->overrides, 0);
            EXPECT_EQ(Data().Username(), "");
            EXPECT_EQ((*engine::SaveStore::Load("UserData"))["Cash"], 7);
            EXPECT_FALSE(std::filesystem::exists(backup));
            // A newer copy that could not be read keeps uploads off: ours must not replace it.
            EXPECT_EQ(MMODataSyncManager::Instance().mIsSyncReady, c.versionAhead <= 0);
        }
    }
}

TEST_F(ModuleTest, ARegainedFocusUploadsNothingUntilTheNewLoginIsReconciled) {
    Config()->UploadInterval = 5;
    InitAndLoad();
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(MMODataSyncManager::Instance().mIsSyncReady);
    world->SetApplicationFocus(false);
    ASSERT_TRUE(Settle());
    const size_t uploadsAway = Uploads().size();
    ASSERT_GE(uploadsAway, 1u);

    // Meanwhile another device uploaded a newer copy; the next login is slow.
    const int64_t newer = Data().DataVersion() + 50;
    ServeCopy(MMOEncrypt::MD5Encrypt(ServerCopy(newer)), newer);
    server.On("login", [this](const RewardServer::Call&) {
        std::lock_guard<std::mutex> lock(mutex);
        RewardServer::Reply r = RewardServer::Ok(
            {{"velmo_id", "P1"}, {"invite_code", "ABC123"}, {"data", loginData}, {"version", loginVersion}});
        r.hold = true;
        return r;
    });
    world->SetApplicationFocus(true);
    ASSERT_TRUE(reward_test::WaitFor([&] { return CallsOf("login") == 2; }));
    StepSeconds(12);  // two intervals, short of the login's time-out
    EXPECT_EQ(Uploads().size(), uploadsAway);  // our older copy never goes over the newer one

    server.Release();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(agent->overrides, 1);
    StepSeconds(MMODataSyncManager::Interval() + 0.1);
    ASSERT_TRUE(Settle());
    ASSERT_EQ(Uploads().size(), uploadsAway + 1);
    EXPECT_GT(Uploads().back().version, newer);
    EXPECT_EQ(MMOEncrypt::MD5Decrypt(Uploads().back().data), SaveFile());
}
