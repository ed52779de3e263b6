// SDK configuration loaders: the properties format, key filing, property lists.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "sdk/config_loaders.h"

namespace fs = std::filesystem;

namespace {

// Reads properties files, property lists and packaged files from a throwaway directory and checks
// both the values returned and what is logged. The fixture points the shared data path at a new
// directory for each test and clears the shared string slots before and after, so no test sees
// another's files or filed keys. Tests write their input with the fixture's helpers first and then
// call the loaders, which resolve names under that data path. Log captures check that failures are
// reported and that configured values stay out of the log. The tests of the bare line format need
// no directory and parse text in memory.
class ConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so this must be a writable array and not a pointer to
        // a literal.
        char tmpl[] = "/tmp/hc-sdk-config-XXXXXX";
        // A fatal failure here leaves SetUp at once, and the framework then skips the test body,
        // so no test runs without its directory.
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        VLMConfigPaths::SetDataPath(dir_);
        StaticStringsKey::Clear();
    }
    // The data path and the slots are shared by the whole process, so they are reset here; the
    // path goes first, so that it never names a deleted directory.
    void TearDown() override {
        VLMConfigPaths::SetDataPath("");
        StaticStringsKey::Clear();
        fs::remove_all(dir_);
    }
    // Puts the bytes under dir_, creating parent folders as needed. The path must be relative,
    // since joining an absolute one would discard dir_. The stream is a temporary, so the file is
    // flushed and closed by the end of the statement, before any loader opens it.
    void Write(const std::string& rel, const std::string& bytes) {
        const fs::path p = fs::path(dir_) / rel;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
    }
    // Takes the file's place from the loader's own PathFor, so the tests hold no second copy of
    // the channel-to-file rule.
    void WriteChannelFile(AppChannel c, const std::string& bytes) { Write(VLMLoadPropertiesConfig::PathFor(c), bytes); }
    std::string dir_;
};

TEST(SdkProperties, LineFormat) {
    using T = VLMProperties::Table;
    // Each row gives the whole expected table, so an extra pair fails as surely as a missing one.
    // The byte-order mark is a separate literal because the "a" of app_name would otherwise be
    // read as another hex digit of the last escape.
    struct Case {
        const char* name;
        // A std::string and not a char pointer, because one row holds a NUL byte. That row passes
        // its length, 10; without it the text would end at "k=a" and the control character would
        // never reach the parser.
        std::string text;
        T table;
        int errors = 0;  // lines reported as unreadable
    } cases[] = {
        {.name = "trimmed key and value", .text = "channel = GW002", .table = {{"channel", "GW002"}}},
        {.name = "byte-order mark", .text = "\xEF\xBB\xBF" "app_name=Hand\n", .table = {{"app_name", "Hand"}}},
        {.name = "CR LF reads as LF", .text = "x=1\r\ny = 2 \r\n", .table = {{"x", "1"}, {"y", "2"}}},
        {.name = "no comments", .text = "#c=1\n# note", .table = {{"#c", "1"}, {"# note", ""}}},
        {.name = "blank lines", .text = "\n   \n\t\n", .table = {}},
        {.name = "'=' in a value",
         .text = "vlx_url_privacy=https://x.example/p?a=1&b=2\nad_appkey=QUJD==",
         .table = {{"vlx_url_privacy", "https://x.example/p?a=1&b=2"}, {"ad_appkey", "QUJD=="}}},
        {.name = "white space around '='", .text = "\t key \t=\t v a l \t", .table = {{"key", "v a l"}}},
        {.name = "no '=': key, empty value", .text = "  lonely  \n", .table = {{"lonely", ""}}},
        {.name = "the empty key", .text = "=value", .table = {{"", "value"}}},
        {.name = "the last line wins", .text = "app_name=A\napp_name=B", .table = {{"app_name", "B"}}},
        {.name = "case kept apart", .text = "App=1\napp=2", .table = {{"App", "1"}, {"app", "2"}}},
        {.name = "non-UTF-8 line skipped",
         .text = "a=1\nkey=\xC3\x28secret\nb=\xC3\xA9t\xC3\xA9",
         .table = {{"a", "1"}, {"b", "\xC3\xA9t\xC3\xA9"}},
         .errors = 1},
        {.name = "control character skipped",
         .text = std::string("k=a\0b\nz=ok", 10),
         .table = {{"z", "ok"}},
         .errors = 1},
    };
    for (const Case& c : cases) {
        // A new capture for each row keeps the error count to that row alone.
        engine::LogCapture log;
        EXPECT_EQ(VLMProperties::Parse(c.text), c.table) << c.name;
        EXPECT_EQ(log.Count(engine::LogLevel::Error), c.errors) << c.name;
    }
}

TEST(SdkProperties, AnUnreadableLineIsNamedByItsNumberNeverItsText) {
    engine::LogCapture log;
    VLMProperties::Parse("a=1\n\nga_secretkey=top\xFFsecret\n");
    EXPECT_TRUE(log.Contains("line 3"));
    EXPECT_FALSE(log.Contains("secret"));
    EXPECT_FALSE(log.Contains("ga_secretkey"));
}

TEST_F(ConfigTest, FilesAreChosenByChannel) {
    WriteChannelFile(AppChannel::GooglePlay, "channel=GooglePlay\n");
    WriteChannelFile(AppChannel::GW002, "channel=GW002\napp_name=Game\n");
    EXPECT_EQ(VLMLoadConfig::GetConfigByKey("channel", AppChannel::GooglePlay), "GooglePlay");
    EXPECT_EQ(VLMLoadConfig::GetConfigByKey("channel", AppChannel::GW002), "GW002");
    EXPECT_EQ(VLMLoadConfig::GetConfigByKey("channel", AppChannel::HW007), "GW002");  // every other channel
    // Called without a channel it reads the GW002 file: that one has two lines, the GooglePlay one
    // a single line.
    EXPECT_EQ(VLMLoadConfig::ParseAndroidConfig().size(), 2u);
}

TEST_F(ConfigTest, KeysAreFiledWithoutCaseButLookedUpExactly) {
    WriteChannelFile(AppChannel::GW002, "App_Name=Hand\nadmob_id=first\nad_appid=second\nunknown=x\n");
    EXPECT_EQ(VLMLoadConfig::GetConfigByKey("App_Name", AppChannel::GW002), "Hand");
    EXPECT_EQ(VLMLoadConfig::GetConfigByKey("app_name", AppChannel::GW002), "");  // exact match only
    // No explicit load comes before this, so the lookups above must also have filed the pairs. The
    // slot is found by "app_name" although the file spells it "App_Name".
    EXPECT_EQ(StaticStringsKey::GetByKey("app_name"), "Hand");
    // admob_id and ad_appid share one slot; the later in parsed order wins.
    EXPECT_EQ(StaticStringsKey::SlotOf("admob_id"), StaticStringsKey::SlotOf("ad_appid"));
    // The order of the parsed pairs is not assumed. The loop keeps the text of the last match,
    // whichever of the two keys that is, and both names must then read that text from the shared
    // slot.
    std::string later;
    for (const auto& pair : VLMLoadConfig::ParseAndroidConfig())
        if (pair.Key == "admob_id" || pair.Key == "ad_appid") later = pair.ValueText();
    EXPECT_EQ(StaticStringsKey::GetByKey("admob_id"), later);
    EXPECT_EQ(StaticStringsKey::GetByKey("ad_appid"), later);
    // A key without a slot is reported as -1; it can still be present among the parsed pairs.
    EXPECT_EQ(StaticStringsKey::SlotOf("unknown"), -1);
    EXPECT_EQ(StaticStringsKey::SlotOf("vlx_url_moregame"), 21);
}

TEST_F(ConfigTest, AMissingFileGivesNoPairsAndLeavesTheSlotsEmpty) {
    EXPECT_TRUE(VLMLoadConfig::ParseAndroidConfig(AppChannel::GW002).empty());
    for (int s = 0; s < static_cast<int>(StaticStringsKey::kSlots); ++s) EXPECT_EQ(StaticStringsKey::Get(s), "");
    // A failed read keeps what an earlier read filed.
    WriteChannelFile(AppChannel::GW002, "app_name=Kept\n");
    // The first load files "Kept". The folder is then deleted, so the second load finds nothing to
    // read and must not clear the slots on its way.
    VLMLoadConfig::LoadSDKConfig();
    fs::remove_all(dir_ + "/" + VLMLoadPropertiesConfig::kFolder);
    VLMLoadConfig::LoadSDKConfig();
    EXPECT_EQ(StaticStringsKey::GetByKey("app_name"), "Kept");
}

TEST_F(ConfigTest, NoConfigurationValueReachesTheLog) {
    WriteChannelFile(AppChannel::GW002,
                     "ga_secretkey=s3cr3t-value\nad_appkey=k3y-value\napp_name=Visible-Name\n"
                     "vlx_url_privacy=https://policy.example/p?id=77\n");
    engine::LogCapture log;
    VLMLoadConfig::LoadSDKConfig();
    VLMLoadConfig::GetConfigByKey("app_name", AppChannel::GW002);
    // Shows that the file was really read, so the values are missing from the log because they are
    // withheld and not because nothing was loaded.
    EXPECT_EQ(StaticStringsKey::GetByKey("ga_secretkey"), "s3cr3t-value");
    for (const char* value : {"s3cr3t-value", "k3y-value", "Visible-Name", "policy.example"})
        EXPECT_FALSE(log.Contains(value)) << value;
    EXPECT_TRUE(log.Contains("app_name"));  // keys are logged
}

// Eight top-level entries, one for each kind of value, with the nested dictionary counted as one.
// Other tests use this text as their valid list and expect 8 pairs, so adding an entry here means
// changing those counts too.
constexpr const char* kPlist = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>
<key>app_name</key><string>Hand</string>
<key>ratio</key><real>0.1</real>
<key>count</key><integer>-3</integer>
<key>on</key><true/>
<key>since</key><date>2024-03-01T12:30:05Z</date>
<key>blob</key><data>AAEC/w==</data>
<key>ids</key><array><string>a</string><integer>7</integer></array>
<key>urls</key><dict><key>privacy</key><string>https://p.example</string><key>age</key><integer>12</integer></dict>
</dict></plist>)";

TEST_F(ConfigTest, PropertyListValues) {
    // The path shows how the arguments are used: the second names a folder under sdkconfig, the
    // first the file without its extension.
    Write("sdkconfig/en/sdk.plist", kPlist);
    auto pairs = VLMLoadPlistConfig::GetVelmoConfig("sdk", "en");
    ASSERT_EQ(pairs.size(), 8u);
    // Indexed by key so that the checks do not depend on order. std::get throws when the stored
    // alternative differs, so each check below also fixes the type that was chosen.
    std::map<std::string, PlayerPrefValue> byKey;
    for (const auto& p : pairs) byKey[p.Key] = p.Value;
    EXPECT_EQ(std::get<std::string>(byKey["app_name"]), "Hand");
    EXPECT_EQ(std::get<float>(byKey["ratio"]), 0.1f);  // the float nearest to 0.1
    EXPECT_EQ(std::get<int64_t>(byKey["count"]), -3);
    EXPECT_EQ(std::get<bool>(byKey["on"]), true);
    using namespace std::chrono;
    EXPECT_EQ(std::get<PlayerPrefDate>(byKey["since"]).time,
              sys_days(2024y / March / 1) + hours(12) + minutes(30) + seconds(5));
    EXPECT_EQ(std::get<PlayerPrefData>(byKey["blob"]).bytes, (std::vector<uint8_t>{0, 1, 2, 255}));
    EXPECT_EQ(std::get<PlayerPrefList>(byKey["ids"]), (PlayerPrefList{std::string("a"), int64_t{7}}));
    EXPECT_EQ(std::get<PlayerPrefDict>(byKey["urls"]),
              (PlayerPrefDict{{"privacy", std::string("https://p.example")}, {"age", int64_t{12}}}));
    // The text form leads back to the source notation: the bytes 0, 1, 2, 255 print as "AAEC/w=="
    // again, and 0.1 prints without the digits a float adds when widened. Booleans are
    // capitalised, and containers print their items in order.
    struct Text {
        const char* key;
        const char* text;
    } texts[] = {{"ratio", "0.1"}, {"on", "True"}, {"since", "2024-03-01T12:30:05Z"}, {"blob", "AAEC/w=="},
                 {"ids", "[a, 7]"}, {"urls", "{privacy: https://p.example, age: 12}"}};
    for (const Text& t : texts) EXPECT_EQ((PlayerPrefPair{t.key, byKey[t.key]}.ValueText()), t.text) << t.key;
}

// The truncated row stops after 150 characters, inside the opening plist tag. Each bad input must
// give exactly one error, not a chain of them, and an empty result instead of a partial one.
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
    // The explicit length is needed because the bytes include zeros, at which a plain C string
    // would end.
    const std::string bytes(
        "\x62\x70\x6c\x69\x73\x74\x30\x30\xd3\x01\x02\x03\x04\x05\x06\x58\x61\x70\x70\x5f\x6e\x61\x6d\x65\x57\x63"
        "\x68\x61\x6e\x6e\x65\x6c\x63\x00\xe9\x00\x00\x00\x62\x54\x48\x61\x6e\x64\x64\x00\xe9\x00\x78\x00\x00"
        "\x00\x79\x51\x6b\x08\x0f\x18\x20\x27\x2c\x35\x00\x00\x00\x00\x00\x00\x01\x01\x00\x00\x00\x00\x00\x00"
        "\x00\x07\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x37",
        94);
    engine::LogCapture log;
    auto pairs = VLMLoadPlistConfig::PairsFromPlistData(bytes, "nul.plist");
    // Fatal, because pairs[0] below would be out of range on an empty result.
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0], (PlayerPrefPair{"app_name", std::string("Hand")}));
    // One error for the entry with the bad value and one for the entry with the bad key; the entry
    // beside them is still returned.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains("NUL byte"));
}

TEST_F(ConfigTest, XmlTextComesFromTheTextResource) {
    // The resource roots are shared state that the fixture does not restore, so they are saved
    // here and put back at the end. The checks in between are non-fatal, so a failed one still
    // reaches the restore.
    const auto roots = engine::Resources::Roots();
    engine::Resources::SetRoots({dir_ + "/res"});
    Write("res/cfg.txt", kPlist);
    engine::LogCapture log;
    EXPECT_TRUE(VLMLoadPlistConfig::GetAllFromXML("cfg").empty());  // no cfg.xml in the data path
    // This file only has to exist. Its content is not a property list, so the 8 pairs below can
    // come only from res/cfg.txt.
    Write("cfg.xml", "ignored: the resource text is parsed");
    EXPECT_EQ(VLMLoadPlistConfig::GetAllFromXML("cfg").size(), 8u);
    engine::Resources::SetRoots(roots);
}

TEST_F(ConfigTest, PackagedFileByUrl) {
    Write("notes.txt", "hello file");
    Write("sub/inner.txt", "inner");
    EXPECT_EQ(VLMFileTools::GetFileURL("notes.txt"), "file://" + dir_ + "/notes.txt");
    EXPECT_EQ(VLMFileTools::WebRequestFile("notes.txt"), "hello file");
    EXPECT_EQ(VLMFileTools::WebRequestFile("sub/inner.txt"), "inner");
    ASSERT_EQ(::mkfifo((dir_ + "/pipe").c_str(), 0600), 0);  // would block a reader forever
    // A missing file, a pipe and a folder all end the same way: an empty result and a log line
    // naming the file.
    for (const char* name : {"absent.txt", "pipe", "sub"}) {
        engine::LogCapture log;
        EXPECT_EQ(VLMFileTools::WebRequestFile(name), "") << name;
        EXPECT_TRUE(log.Contains(std::string(name) + " not read")) << name;
    }
}

TEST_F(ConfigTest, NamesThatLeaveTheirFolderAreRefused) {
    Write("inside/sdkconfig/en/x.plist", kPlist);
    Write("inside/x.xml", "");
    // Lies one level above the data path set next, so an empty answer for "../outside.txt" cannot
    // be put down to a missing file.
    Write("outside.txt", "outside");
    VLMConfigPaths::SetDataPath(dir_ + "/inside");
    // The third name first goes down into "a" and then up twice, so it leaves the folder although
    // it does not start with "..".
    const char* names[] = {"../outside.txt", "/etc/passwd", "a/../../outside.txt", "..", "a\\b", ""};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        engine::LogCapture log;
        EXPECT_EQ(VLMFileTools::WebRequestFile(name), "");
        EXPECT_EQ(VLMFileTools::GetFileURL(name), "");
        EXPECT_TRUE(VLMLoadPropertiesConfig::GetAllFromProperties(name).empty());
        EXPECT_TRUE(VLMLoadPlistConfig::GetVelmoConfig(name, "en").empty());
        // The folder argument is held to the same rule as the file name; "x" itself is a valid
        // name here.
        EXPECT_TRUE(VLMLoadPlistConfig::GetVelmoConfig("x", name).empty());
        EXPECT_TRUE(VLMLoadPlistConfig::GetAllFromXML(name).empty());
        EXPECT_TRUE(log.Contains("refused"));
    }
    EXPECT_EQ(VLMLoadPlistConfig::GetVelmoConfig("x", "en").size(), 8u);  // a name inside still reads
}

}  // namespace
