/*
 * Runs SaveStore, which keeps JSON records by key in a single file, Prefs, which keeps typed
 * values in prefs.json, and WriteFileAtomic against real files in a temporary directory. The
 * stores are reached through static calls and share the process-wide directory given to
 * SetDataDirectory, so a test sets that directory before it touches a store. Damage is planted by
 * writing files behind the stores' backs; the checks then look at the values returned, the
 * warnings logged and the bytes left on disk. Prefs::Reload or a fresh SetDataDirectory plays the
 * part of a restart.
 */
#include "engine/store/store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

#include "engine/core/log.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Each test gets an empty data directory of its own.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the generated name over the X's, so this must be a writable array and not
        // a pointer to a literal.
        char tmpl[] = "/tmp/hc-store-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        engine::SetDataDirectory(dir_);
    }
    // The order matters: the stores are pointed elsewhere first, so nothing still refers to dir_
    // when it is deleted. The second remove_all clears the substitute directory if one was made,
    // and does nothing if it was not.
    void TearDown() override {
        engine::SetDataDirectory(dir_ + "-unused");  // drop cached state before removing the files
        fs::remove_all(dir_);
        fs::remove_all(dir_ + "-unused");
    }

    // Plants bytes without going through the store. The temporary stream is destroyed at the end
    // of the statement, which flushes and closes it, so the file is complete when the caller goes
    // on.
    static void WriteRaw(const std::string& path, const std::string& bytes) {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string ReadRaw(const std::string& path) {
        std::string s;
        EXPECT_TRUE(engine::ReadFile(path, s));
        return s;
    }
    // Files next to `path` whose name starts with its name + ".bad-".
    static std::vector<fs::path> BadCopiesOf(const std::string& path) {
        // The parent directory has to exist, because directory_iterator throws on a missing one.
        // The rfind call with position 0 can only match at the start of the name, which makes it a
        // prefix test.
        std::vector<fs::path> out;
        std::string prefix = fs::path(path).filename().string() + ".bad-";
        for (auto& e : fs::directory_iterator(fs::path(path).parent_path()))
            if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path());
        return out;
    }

    std::string dir_;
};

TEST_F(StoreTest, SaveStoreRoundTripsWholeRecordsUnderAnyKey) {
    struct Case {
        std::string key;
        json record;
    };
    // The keys include a path that climbs upwards and a name with a leading dot, to show that a
    // key is data and not a file name. 9007199254740993 is 2^53 + 1, which a double cannot hold,
    // so it would come back changed if integers passed through floating point.
    const std::vector<Case> cases = {
        {"UserData", json{{"Cash", 120}, {"BarValue", 0.25}, {"Settings", {{"AudioOn", true}, {"ShakeOn", false}}}}},
        {"list", json::array({1, "two", nullptr, json::array(), json::object()})},
        {"text", json("caf\u00e9 \u4e2d\u6587 \"quoted\"\n")},
        {"big numbers", json{{"i64", 9007199254740993LL}, {"neg", -2147483648LL}, {"f", 1e-30}}},
        {"../escape/attempt", json{{"x", 1}}},
        {".hidden", json{{"y", 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_FALSE(engine::SaveStore::Has(c.key));
        ASSERT_TRUE(engine::SaveStore::Save(c.key, c.record));
        EXPECT_TRUE(engine::SaveStore::Has(c.key));
        auto back = engine::SaveStore::Load(c.key);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, c.record);
        EXPECT_EQ(engine::SaveStore::PathOf(c.key), engine::SaveStore::DefaultFilePath());
        // Whatever the key, the file an earlier build kept it in lies inside the data directory.
        fs::path p = fs::weakly_canonical(engine::SaveStore::LegacyPathOf(c.key));
        // weakly_canonical resolves the ".." parts even when the file does not exist, so a key
        // such as "../escape/attempt" cannot pass by textual prefix alone. Comparing the direct
        // parent also rules out subdirectories of save.
        EXPECT_EQ(p.parent_path(), fs::weakly_canonical(fs::path(dir_) / "save"));
    }
    // Every record stays beside the others in the one file.
    const json file = json::parse(ReadRaw(engine::SaveStore::DefaultFilePath()));
    for (const auto& c : cases) EXPECT_EQ(file.at(c.key), c.record) << c.key;
    // A later write replaces the record whole; Delete removes it.
    ASSERT_TRUE(engine::SaveStore::Save("UserData", json{{"Cash", 5}}));
    EXPECT_EQ(*engine::SaveStore::Load("UserData"), (json{{"Cash", 5}}));
    engine::SaveStore::Delete("UserData");
    EXPECT_FALSE(engine::SaveStore::Has("UserData"));
    EXPECT_FALSE(engine::SaveStore::Save("", json(1)));
}

TEST_F(StoreTest, UnreadableRecordIsKeptAsideAndNeverOverwritten) {
    // One way of damaging a file, and the route by which the store first meets it: a read, or a
    // write that must not destroy what it could not parse.
    struct Case {
        const char* name;
        std::string bytes;
        bool saveFirst;  // write a new record before anything reads the bad one
        bool legacy;     // the bad file is a record an earlier build kept on its own
    };
    const std::vector<Case> cases = {
        {"garbage", std::string("\x00\xff\x13garbage", 10), false, false},
        {"empty", "", false, false},
        {"truncated", R"({"Cash": 12, "Settings": {"Aud)", false, false},
        {"not an object", R"([1, 2])", false, false},
        {"truncated, then saved over", R"({"Cash": 12, )", true, false},
        {"an old record file, truncated", R"({"Cash": 12, )", false, true},
        {"an old record file, truncated, then saved over", R"({"Cash": 12, )", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The index of the case, found by pointer difference, names a subdirectory, so copies set
        // aside by one case are not counted in the next. This needs c to be a reference into the
        // vector; a copy would have an unrelated address.
        engine::SetDataDirectory(dir_ + "/" + std::to_string(&c - cases.data()));
        const std::string key = "UserData";
        const std::string path = c.legacy ? engine::SaveStore::LegacyPathOf(key) : engine::SaveStore::PathOf(key);
        WriteRaw(path, c.bytes);

        engine::LogCapture log;
        if (c.saveFirst) {
            ASSERT_TRUE(engine::SaveStore::Save(key, json{{"Cash", 1}}));
        } else {
            // Load reports the damage through its error text, after which the key counts as absent
            // and can be saved again. Has and Save follow on the same key to show that neither of
            // them brings the bad file back.
            std::string error;
            EXPECT_FALSE(engine::SaveStore::Load(key, &error).has_value());
            EXPECT_NE(error.find("unreadable"), std::string::npos) << error;
            EXPECT_FALSE(engine::SaveStore::Has(key));
            ASSERT_TRUE(engine::SaveStore::Save(key, json{{"Cash", 1}}));
        }
        // Exactly one warning is expected on both routes. In the reading branch Load, Has and Save
        // all run, so a store that met the bad file again on a later call would log more than one.
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
        EXPECT_TRUE(log.Contains("kept as"));

        auto bad = BadCopiesOf(path);
        ASSERT_EQ(bad.size(), 1u);
        EXPECT_EQ(ReadRaw(bad[0].string()), c.bytes);
        EXPECT_EQ(*engine::SaveStore::Load(key), (json{{"Cash", 1}}));
    }
}

// A writer killed at any moment leaves either the old or the new record,
// never a mix or a truncated file.
TEST_F(StoreTest, KilledWriterNeverLeavesAHalfWrittenRecord) {
    // Both "which" and "tail" repeat the choice, and the 300000-byte payload consists of one
    // letter, so a file stitched together from two writes would equal neither record. The size
    // also gives the kill a real chance of landing in the middle of a write.
    auto makeRecord = [](int which) {
        json r;
        r["which"] = which;
        r["payload"] = std::string(300000, which == 0 ? 'a' : 'b');
        r["tail"] = which;
        return r;
    };
    const json a = makeRecord(0), b = makeRecord(1);
    const std::string key = "big";
    ASSERT_TRUE(engine::SaveStore::Save(key, a));
    const std::string path = engine::SaveStore::PathOf(key);

    // The delays spread the kill over different points of the write cycle. Each round starts from
    // whatever the previous child left behind, which may be either record.
    for (int delayMs : {3, 7, 11, 17, 23, 31, 41, 53, 67}) {
        SCOPED_TRACE(delayMs);
        // Taken before the fork. If it were read afterwards, the child might already have replaced
        // the file, and the wait below would be comparing against the wrong time.
        const auto before = fs::last_write_time(path);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child loops until the signal ends it and must not return into the test framework,
        // where it would run the remaining tests a second time. That is also why the parent
        // expects WIFSIGNALED and not a normal exit.
        if (child == 0) {
            for (int i = 0;; ++i) engine::SaveStore::Save(key, i % 2 ? a : b);
            ::_exit(0);
        }
        // Kill only once the child has replaced the file at least once.
        for (int i = 0; i < 2000 && fs::last_write_time(path) == before; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        // The file is read raw and parsed here, not through Load, because Load would move a broken
        // file aside and hide the evidence. Passing false to parse turns a syntax error into a
        // discarded value in place of an exception.
        std::string text = ReadRaw(path);
        json back = json::parse(text, nullptr, false);
        ASSERT_FALSE(back.is_discarded()) << "file of " << text.size() << " bytes does not parse";
        EXPECT_TRUE(back[key] == a || back[key] == b);
    }
    // The next run sweeps away the temporary files of the killed writers.
    engine::SetDataDirectory(dir_);
    EXPECT_EQ(*engine::SaveStore::Load(key), *engine::SaveStore::Load(key));
    for (auto& e : fs::directory_iterator(fs::path(path).parent_path()))
        EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
}

TEST_F(StoreTest, ARecordKeptOnItsOwnByAnEarlierBuildIsMovedInOnce) {
    const json old{{"Cash", 77}, {"LevelIndex", 4}};
    const std::string legacy = engine::SaveStore::LegacyPathOf("UserData");
    WriteRaw(legacy, old.dump());
    // With this record saved, the shared file already exists when the old one is taken in, so the
    // move has to merge into it and keep MMOUserData.
    ASSERT_TRUE(engine::SaveStore::Save("MMOUserData", json{{"mSex", 0}}));  // another key first

    EXPECT_EQ(*engine::SaveStore::Load("UserData"), old);
    EXPECT_FALSE(fs::exists(legacy));
    const json file = json::parse(ReadRaw(engine::SaveStore::DefaultFilePath()));
    EXPECT_EQ(file, (json{{"UserData", old}, {"MMOUserData", {{"mSex", 0}}}}));

    // A later file of the old layout does not override the record moved in.
    WriteRaw(legacy, json{{"Cash", 1}}.dump());
    EXPECT_EQ(*engine::SaveStore::Load("UserData"), old);
}

TEST_F(StoreTest, AWholeFileReplaceChecksFirstAndKeepsTheOldFile) {
    ASSERT_TRUE(engine::SaveStore::Save("UserData", json{{"Cash", 1}}));
    const std::string path = engine::SaveStore::DefaultFilePath();
    const std::string before = ReadRaw(path);
    // The caller's acceptance check: it gets the parsed file and returns true to let the
    // replacement go ahead. On refusal it writes its reason through why, which must then point to
    // a string.
    auto needsModule = [](const json& file, std::string* why) {
        if (file.contains("MMOUserData")) return true;
        *why = "no module record";
        return false;
    };
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The last two would pass the check, then be refused by the next Load and
    // moved aside, every record with them.
    const Case refused[] = {
        {"not JSON", "{\"UserData\": "},
        {"not an object", "[]"},
        {"refused", R"({"UserData": {}})"},
        {"nested deeper than the store reads",
         R"({"MMOUserData": {}, "UserData": )" + std::string(300, '[') + std::string(300, ']') + "}"},
        {"larger than the store reads",
         R"({"MMOUserData": {}, "UserData": ")" + std::string(engine::kMaxStoreFileBytes, 'a') + "\"}"},
    };
    // Every refusal must leave the current file byte for byte as it was and create no backup. In
    // the oversized case the text alone is kMaxStoreFileBytes long, and the JSON around it adds
    // another 35 bytes, which puts the file past the limit.
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(engine::SaveStore::ReplaceDefaultFile(c.bytes, needsModule, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(ReadRaw(path), before);
        EXPECT_FALSE(fs::exists(path + ".backup"));
    }
    // The spaces after the colons matter to the check: comparing the raw bytes shows that the text
    // is stored as given and not parsed and written out again. The backup holds the previous bytes
    // in the same way.
    const std::string next = R"({"MMOUserData": {"mSex": 0}, "UserData": {"Cash": 9}})";
    ASSERT_TRUE(engine::SaveStore::ReplaceDefaultFile(next, needsModule));
    EXPECT_EQ(ReadRaw(path), next);
    EXPECT_EQ(ReadRaw(path + ".backup"), before);
    EXPECT_EQ(*engine::SaveStore::Load("UserData"), (json{{"Cash", 9}}));
    std::string bytes;
    ASSERT_TRUE(engine::SaveStore::ReadDefaultFile(bytes));
    EXPECT_EQ(bytes, next);
}

TEST_F(StoreTest, PrefsKeepTypedValuesAcrossARestart) {
    using engine::Prefs;
    Prefs::SetInt("Level", 7);
    Prefs::SetFloat("Volume", 0.75f);
    Prefs::SetString("Name", "caf\u00e9");
    Prefs::SetInt("Temp", 1);
    Prefs::DeleteKey("Temp");
    Prefs::SetInt("Level", 8);  // overwrite

    Prefs::Reload();  // a second run reads the file
    EXPECT_EQ(Prefs::GetInt("Level"), 8);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("Volume"), 0.75f);
    EXPECT_EQ(Prefs::GetString("Name"), "caf\u00e9");
    EXPECT_FALSE(Prefs::HasKey("Temp"));
    EXPECT_EQ(Prefs::GetInt("Temp", -1), -1);

    // Reads of the wrong type give the default, as for a missing key.
    EXPECT_EQ(Prefs::GetInt("Name", 42), 42);
    // Level was stored as an int, so even a numeric read as float falls back to the default: no
    // conversion takes place between the types.
    EXPECT_FLOAT_EQ(Prefs::GetFloat("Level", 1.5f), 1.5f);
    EXPECT_EQ(Prefs::GetString("Volume", "d"), "d");

    Prefs::DeleteAll();
    Prefs::Reload();
    EXPECT_FALSE(Prefs::HasKey("Level"));
}

TEST_F(StoreTest, MalformedPreferencesAreDroppedOneByOneAndTheFileKeptAside) {
    const std::string path = dir_ + "/prefs.json";
    // Each entry is an object with one type tag, i, f or s. Here 9999999999 exceeds the int
    // maximum of 2147483647, 1e300 exceeds the float range of about 3.4e38, "two" carries two
    // tags, "wrong" has a number under s, and "flat" is no object at all.
    const std::string stored = R"({"ok": {"i": 3}, "huge": {"i": 9999999999}, "inf": {"f": 1e300},
        "two": {"i": 1, "s": "x"}, "wrong": {"s": 5}, "flat": 7, "name": {"s": "kept"}})";
    // Reload only drops what is in memory; the file is read at the next access. That is why a log
    // capture opened after it still sees the warnings from parsing.
    WriteRaw(path, stored);
    engine::Prefs::Reload();
    engine::LogCapture log;
    EXPECT_EQ(engine::Prefs::GetInt("ok"), 3);
    EXPECT_EQ(engine::Prefs::GetString("name"), "kept");
    for (const char* k : {"huge", "inf", "two", "wrong", "flat"}) EXPECT_FALSE(engine::Prefs::HasKey(k)) << k;
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 6);  // five entries, one copy
    // What was dropped survives the next write in the copy of the file as it was.
    engine::Prefs::SetInt("ok", 4);
    auto bad = BadCopiesOf(path);
    ASSERT_EQ(bad.size(), 1u);
    EXPECT_EQ(ReadRaw(bad[0].string()), stored);
    engine::Prefs::Reload();
    EXPECT_EQ(engine::Prefs::GetInt("ok"), 4);
    EXPECT_EQ(BadCopiesOf(path).size(), 1u);  // a clean file makes no further copy
}

TEST_F(StoreTest, FilesThatAreNotRegularOrTooLargeAreRefusedAndKeptAside) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* why;
    };
    // mkfifo matters because an ordinary open of a FIFO for reading waits until a writer appears,
    // so a store that opened first and checked later could hang. The directory is given a child so
    // that it is not empty and cannot simply be replaced by a rename. The oversized file is two
    // bytes over the limit.
    const std::vector<Case> cases = {
        {"FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "not a regular file"},
        {"directory", [](const std::string& p) { fs::create_directories(p + "/inner"); }, "not a regular file"},
        {"oversized",
         [](const std::string& p) { WriteRaw(p, "[" + std::string(engine::kMaxStoreFileBytes, ' ') + "]"); },
         "more than the limit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::SetDataDirectory(dir_ + "/" + std::to_string(&c - cases.data()));
        const std::string rec = engine::SaveStore::PathOf("UserData");
        const std::string pre = engine::DataDirectory() + "/prefs.json";
        // The FIFO maker does not create parent directories, so they have to exist before make is
        // called.
        fs::create_directories(fs::path(rec).parent_path());
        c.make(rec);
        c.make(pre);
        engine::LogCapture log;

        std::string error;
        EXPECT_FALSE(engine::SaveStore::Load("UserData", &error).has_value());
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
        EXPECT_FALSE(engine::Prefs::HasKey("Level"));
        EXPECT_EQ(BadCopiesOf(rec).size(), 1u);
        EXPECT_EQ(BadCopiesOf(pre).size(), 1u);
        // Both stores work on as usual.
        EXPECT_TRUE(engine::SaveStore::Save("UserData", json{{"Cash", 1}}));
        engine::Prefs::SetInt("Level", 2);
        engine::Prefs::Reload();
        EXPECT_EQ(engine::Prefs::GetInt("Level"), 2);
        EXPECT_EQ(*engine::SaveStore::Load("UserData"), (json{{"Cash", 1}}));
    }
}

// A leftover temporary file may carry a process id that is live again (ids
// are reused); only a file a writer still holds is left alone.
TEST_F(StoreTest, LeftoverTemporaryFilesGoEvenWhenTheirProcessIdIsLive) {
    const std::string save = dir_ + "/save";
    fs::create_directories(save);
    const std::string mine = std::to_string(::getpid());
    // The three files differ in just two respects, age and lock. This one is old and unlocked, the
    // only combination that may be removed; the live process id in its name must not protect it.
    const std::string leftover = save + "/UserData.json.tmp-" + mine + "-7";
    const std::string held = save + "/Other.json.tmp-" + mine + "-8";
    const std::string fresh = save + "/Third.json.tmp-" + mine + "-9";
    for (const auto& p : {leftover, held, fresh}) WriteRaw(p, "{\"half\": ");
    const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(5);
    fs::last_write_time(leftover, old);
    fs::last_write_time(held, old);
    // An flock lock belongs to the open file description and not to the process. A second open of
    // the same file, even in this process, therefore conflicts with it, which lets one process act
    // as both the writer and the sweeper.
    int fd = ::open(held.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);

    engine::SetDataDirectory(dir_);
    (void)engine::DataDirectory();

    EXPECT_FALSE(fs::exists(leftover));
    EXPECT_TRUE(fs::exists(held));
    EXPECT_TRUE(fs::exists(fresh)) << "just created by a live process: it may be about to lock it";
    ::close(fd);
}

TEST_F(StoreTest, UnreadablePrefsFileIsKeptAsideAndPrefsStartEmpty) {
    const std::string path = dir_ + "/prefs.json";
    WriteRaw(path, "{\"Level\": {\"i\": 3}, ");
    engine::Prefs::Reload();
    engine::LogCapture log;
    EXPECT_FALSE(engine::Prefs::HasKey("Level"));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    engine::Prefs::SetInt("Level", 4);
    auto bad = BadCopiesOf(path);
    ASSERT_EQ(bad.size(), 1u);
    EXPECT_EQ(ReadRaw(bad[0].string()), "{\"Level\": {\"i\": 3}, ");
    engine::Prefs::Reload();
    EXPECT_EQ(engine::Prefs::GetInt("Level"), 4);
}

TEST_F(StoreTest, ConcurrentWritersLoseNothing) {
    std::vector<std::thread> threads;
    // The 4 threads write 80 distinct preference keys into one file, so an unguarded read, change
    // and write would lose some of them. The thread number is captured by value because the loop
    // goes on changing it while the threads run.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 20; ++i) {
                engine::Prefs::SetInt("t" + std::to_string(t) + "_" + std::to_string(i), i);
                engine::SaveStore::Save("rec" + std::to_string(t), json{{"i", i}});
            }
        });
    for (auto& th : threads) th.join();
    // Forgets the values in memory, so the checks below see what reached the file. Each record has
    // a single writing thread, whose last value is 19.
    engine::Prefs::Reload();
    for (int t = 0; t < 4; ++t) {
        for (int i = 0; i < 20; ++i)
            EXPECT_EQ(engine::Prefs::GetInt("t" + std::to_string(t) + "_" + std::to_string(i), -1), i);
        EXPECT_EQ(*engine::SaveStore::Load("rec" + std::to_string(t)), (json{{"i", 19}}));
    }
}

TEST_F(StoreTest, FailedAtomicWriteReportsAndKeepsTheOldFile) {
    const std::string path = dir_ + "/keep.txt";
    ASSERT_TRUE(engine::WriteFileAtomic(path, "old"));
    // A directory where the file's directory should be: creating it fails.
    std::string error;
    // blocker is a regular file, so no directory can be made at that path and the write fails
    // before there is a target to replace.
    WriteRaw(dir_ + "/blocker", "x");
    EXPECT_FALSE(engine::WriteFileAtomic(dir_ + "/blocker/file.txt", "new", &error));
    EXPECT_FALSE(error.empty());
    // A directory in the way of the rename: it fails and nothing is left behind.
    fs::create_directories(dir_ + "/dir-in-the-way/inner");
    EXPECT_FALSE(engine::WriteFileAtomic(dir_ + "/dir-in-the-way", "new", &error));
    EXPECT_EQ(ReadRaw(path), "old");
    for (auto& e : fs::directory_iterator(dir_))
        EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
}

TEST(StoreDirectory, DefaultsToXdgDataHome) {
    const char* old = std::getenv("XDG_DATA_HOME");
    // The value is copied because a later setenv may invalidate the pointer that getenv returned.
    std::string saved = old ? old : "";
    char tmpl[] = "/tmp/hc-xdg-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    ::setenv("XDG_DATA_HOME", tmpl, 1);
    engine::SetDataDirectory("");
    EXPECT_EQ(engine::DataDirectory(), std::string(tmpl) + "/handcaster");
    EXPECT_TRUE(fs::is_directory(engine::DataDirectory()));
    if (old)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    // Moves the stores off the default directory before the tree is deleted. It comes after the
    // environment variable is restored, so later tests see the original setting.
    engine::SetDataDirectory(std::string(tmpl) + "/other");
    fs::remove_all(tmpl);
}

}  // namespace
