// SDK configuration loaders: the properties format, key filing, property lists.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "sdk/config_loaders.h"

namespace fs = std::filesystem;

namespace {

class ConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/hc-sdk-config-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        VLMConfigPaths::SetDataPath(dir_);
        StaticStringsKey::Clear();
    }
    void TearDown() override {
        VLMConfigPaths::SetDataPath("");
        StaticStringsKey::Clear();
        fs::remove_all(dir_);
    }
    void Write(const std::string& rel, const std::string& bytes) {
        const fs::path p = fs::path(dir_) / rel;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
    }
    void WriteChannelFile(AppChannel c, const std::string& bytes) { Write(VLMLoadPropertiesConfig::PathFor(c), bytes); }
    std::string dir_;
};

TEST(SdkProperties, LineFormat) {
    using T = VLMProperties::Table;
    struct Row {
        const char* text;
        T table;
    } rows[] = {
        {"channel = GW002", {{"channel", "GW002"}}},
        {"a=b=c\nd=e", {{"d", "e"}}},                     // two '=' drop the line
        {"  lonely  \n", {{"lonely", ""}}},               // no '=': key with empty value
        {"=value", {{"", "value"}}},                      // the empty key
        {"app_name=A\napp_name=B", {{"app_name", "B"}}},  // the last line wins
        {"x=1\r\ny = 2 \r\n", {{"x", "1"}, {"y", "2"}}},  // CR LF reads as LF
        {"\n   \n\t\n", {}},                              // blank lines
        {"#c=1", {{"#c", "1"}}},                          // no comments
        {"App=1\napp=2", {{"App", "1"}, {"app", "2"}}},   // case kept apart
    };
    for (const auto& r : rows) EXPECT_EQ(VLMProperties::Parse(r.text), r.table) << r.text;
}

TEST_F(ConfigTest, FilesAreChosenByChannel) {
    WriteChannelFile(AppChannel::GooglePlay, "channel=GooglePlay\n");
    WriteChannelFile(AppChannel::GW002, "channel=GW002\napp_name=Game\n");
    EXPECT_EQ(VLMLoadConfig::GetConfigByKey("channel", AppChannel::GooglePlay), "GooglePlay");
    EXPECT_EQ(VLMLoadConfig::GetConfigByKey("channel", AppChannel::GW002), "GW002");
    EXPECT_EQ(VLMLoadConfig::GetConfigByKey("channel", AppChannel::HW007), "GW002");  // every other channel
    EXPECT_EQ(VLMLoadConfig::ParseAndroidConfig().size(), 2u);
}

TEST_F(ConfigTest, KeysAreFiledWithoutCaseButLookedUpExactly) {
    WriteChannelFile(AppChannel::GW002, "App_Name=Hand\nadmob_id=first\nad_appid=second\nunknown=x\n");
    EXPECT_EQ(VLMLoadConfig::GetConfigByKey("App_Name", AppChannel::GW002), "Hand");
    EXPECT_EQ(VLMLoadConfig::GetConfigByKey("app_name", AppChannel::GW002), "");  // exact match only
    EXPECT_EQ(StaticStringsKey::GetByKey("app_name"), "Hand");
    // admob_id and ad_appid share one slot; the later in parsed order wins.
    EXPECT_EQ(StaticStringsKey::SlotOf("admob_id"), StaticStringsKey::SlotOf("ad_appid"));
    std::string later;
    for (const auto& pair : VLMLoadConfig::ParseAndroidConfig())
        if (pair.Key == "admob_id" || pair.Key == "ad_appid") later = pair.ValueText();
    EXPECT_EQ(StaticStringsKey::GetByKey("admob_id"), later);
    EXPECT_EQ(StaticStringsKey::GetByKey("ad_appid"), later);
    EXPECT_EQ(StaticStringsKey::SlotOf("unknown"), -1);
    EXPECT_EQ(StaticStringsKey::SlotOf("vlx_url_moregame"), 21);
}

TEST_F(ConfigTest, AMissingFileGivesNoPairsAndLeavesTheSlotsEmpty) {
    EXPECT_TRUE(VLMLoadConfig::ParseAndroidConfig(AppChannel::GW002).empty());
    for (int s = 0; s < static_cast<int>(StaticStringsKey::kSlots); ++s) EXPECT_EQ(StaticStringsKey::Get(s), "");
    // A failed read keeps what an earlier read filed.
    WriteChannelFile(AppChannel::GW002, "app_name=Kept\n");
    VLMLoadConfig::LoadSDKConfig();
    fs::remove_all(dir_ + "/" + VLMLoadPropertiesConfig::kFolder);
    VLMLoadConfig::LoadSDKConfig();
    EXPECT_EQ(StaticStringsKey::GetByKey("app_name"), "Kept");
}

TEST_F(ConfigTest, CredentialValuesNeverReachTheLog) {
    WriteChannelFile(AppChannel::GW002, "ga_secretkey=s3cr3t-value\nad_appkey=k3y-value\napp_name=Visible\n");
    engine::LogCapture log;
    VLMLoadConfig::LoadSDKConfig();
    EXPECT_EQ(StaticStringsKey::GetByKey("ga_secretkey"), "s3cr3t-value");
    EXPECT_FALSE(log.Contains("s3cr3t-value"));
    EXPECT_FALSE(log.Contains("k3y-value"));
    EXPECT_TRUE(log.Contains("Visible"));
}

constexpr const char* kPlist = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>
<key>app_name</key><string>Hand</string>
<key>ratio</key><real>0.1</real>
<key>count</key><integer>-3</integer>
<key>on</key><true/>
</dict></plist>)";

TEST_F(ConfigTest, PropertyListValues) {
    Write("sdkconfig/en/sdk.plist", kPlist);
    auto pairs = VLMLoadPlistConfig::GetVelmoConfig("sdk", "en");
    ASSERT_EQ(pairs.size(), 4u);
    std::map<std::string, PlayerPrefValue> byKey;
    for (const auto& p : pairs) byKey[p.Key] = p.Value;
    EXPECT_EQ(std::get<std::string>(byKey["app_name"]), "Hand");
    EXPECT_EQ(std::get<float>(byKey["ratio"]), 0.1f);  // the float nearest to 0.1
    EXPECT_EQ(std::get<int64_t>(byKey["count"]), -3);
    EXPECT_EQ(std::get<bool>(byKey["on"]), true);
    EXPECT_EQ((PlayerPrefPair{"r", 0.1f}.ValueText()), "0.1");
}

TEST_F(ConfigTest, BadPropertyListsGiveAnErrorAndNoPairs) {
    struct Row {
        const char* what;
        std::string bytes;
    } rows[] = {
        {"not xml", "this is not a plist"},
        {"array root", "<plist version=\"1.0\"><array><string>a</string></array></plist>"},
        {"empty", ""},
        {"truncated", std::string(kPlist).substr(0, 150)},
    };
    for (const auto& r : rows) {
        Write("bad.plist", r.bytes);
        engine::LogCapture log;
        EXPECT_TRUE(VLMLoadPlistConfig::GetAllFromPlist(dir_ + "/bad.plist").empty()) << r.what;
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << r.what;
    }
    engine::LogCapture log;
    EXPECT_TRUE(VLMLoadPlistConfig::GetAllFromPlist(dir_ + "/missing.plist").empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

// A binary list (as plistlib writes it) of {"app_name": "Hand", "channel":
// "\u00e9x\0y", "\u00e9\0b": "k"}: a text value and a key holding a NUL byte.
TEST_F(ConfigTest, EntriesWhoseTextHoldsANulByteAreSkippedWithAnError) {
    const std::string bytes(
        "\x62\x70\x6c\x69\x73\x74\x30\x30\xd3\x01\x02\x03\x04\x05\x06\x58\x61\x70\x70\x5f\x6e\x61\x6d\x65\x57\x63"
        "\x68\x61\x6e\x6e\x65\x6c\x63\x00\xe9\x00\x00\x00\x62\x54\x48\x61\x6e\x64\x64\x00\xe9\x00\x78\x00\x00"
        "\x00\x79\x51\x6b\x08\x0f\x18\x20\x27\x2c\x35\x00\x00\x00\x00\x00\x00\x01\x01\x00\x00\x00\x00\x00\x00"
        "\x00\x07\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x37",
        94);
    engine::LogCapture log;
    auto pairs = VLMLoadPlistConfig::PairsFromPlistData(bytes, "nul.plist");
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0], (PlayerPrefPair{"app_name", std::string("Hand")}));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains("NUL byte"));
}

TEST_F(ConfigTest, XmlTextComesFromTheTextResource) {
    const auto roots = engine::Resources::Roots();
    engine::Resources::SetRoots({dir_ + "/res"});
    Write("res/cfg.txt", kPlist);
    engine::LogCapture log;
    EXPECT_TRUE(VLMLoadPlistConfig::GetAllFromXML("cfg").empty());  // no cfg.xml in the data path
    Write("cfg.xml", "ignored: the resource text is parsed");
    EXPECT_EQ(VLMLoadPlistConfig::GetAllFromXML("cfg").size(), 4u);
    engine::Resources::SetRoots(roots);
}

TEST_F(ConfigTest, PackagedFileByUrl) {
    Write("notes.txt", "hello file");
    EXPECT_EQ(VLMFileTools::GetFileURL("notes.txt"), "file://" + dir_ + "/notes.txt");
    EXPECT_EQ(VLMFileTools::WebRequestFile("notes.txt"), "hello file");
    EXPECT_EQ(VLMFileTools::WebRequestFile("absent.txt"), "");
}

}  // namespace
