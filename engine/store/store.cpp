// Prefs and SaveStore over atomic JSON files in the data directory.
//
// Layout of the data directory:
//   prefs.json          every preference: { "key": { "i": 3 } | { "f": 1.5 } | { "s": "text" } }
//   savedata.json       every record: { "<key>": record, ... }
//   savedata.json.backup the file a whole-file replace wrote over
//   save/<key>.json     a record as an earlier build kept it (moved into savedata.json on first use)
// A file that does not parse is renamed to "<file>.bad-<UTC time>" before anything
// else touches it, so a bad record is kept for inspection and never replaced.
#include "engine/store/store.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <mutex>
#include <set>
#include <vector>

#include "engine/core/json_read.h"
#include "engine/core/log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// One lock for the directory setting, the prefs copy and the save files: the
// stores are small and writes are rare, so contention does not matter.
std::recursive_mutex& StoreMutex() {
    static std::recursive_mutex m;
    return m;
}

std::string& DataDirSetting() {
    static std::string dir;
    return dir;
}

bool& DataDirCreated() {
    static bool created = false;
    return created;
}

std::string DefaultDataDirectory() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && xdg[0] == '/')
        return std::string(xdg) + "/handcaster";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/handcaster";
    return "./handcaster-data";
}

std::string ErrnoText(const std::string& what, const std::string& path) {
    return what + " '" + path + "': " + std::strerror(errno);
}

bool EnsureDirectory(const std::string& dir, std::string* error) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        if (error) *error = "cannot create directory '" + dir + "': " + ec.message();
        return false;
    }
    return true;
}

std::string UtcStamp() {
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%S", &tm);
    char out[48];
    std::snprintf(out, sizeof out, "%s.%03dZ", buf, static_cast<int>(ms));
    return out;
}

// A name next to `path` for a kept copy: "<file>.bad-<UTC time>", never an
// existing one.
std::string AsideName(const std::string& path) {
    std::string base = path + ".bad-" + UtcStamp();
    std::string target = base;
    std::error_code ec;
    for (int n = 1; fs::exists(fs::symlink_status(target, ec)) && n < 1000; ++n)
        target = base + "-" + std::to_string(n);
    return target;
}

// Renames a bad file out of the way; never replaces an earlier bad copy.
std::string MoveAside(const std::string& path, const std::string& why) {
    std::string target = AsideName(path);
    if (::rename(path.c_str(), target.c_str()) != 0) {
        LogError("store: '", path, "' is unreadable (", why, ") and could not be moved aside: ", std::strerror(errno));
        return {};
    }
    LogWarning("store: '", path, "' is unreadable (", why, "); kept as '", target, "', starting empty");
    return target;
}

enum class ReadOutcome { Ok, Missing, Bad };

// Reads and parses a JSON file. Bad: the file exists but cannot be read or
// parsed, is not a regular file, or is larger than any store file can be.
ReadOutcome ReadJsonFile(const std::string& path, nlohmann::json& out, std::string& why) {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(path, ec))) return ReadOutcome::Missing;
    std::string bytes;
    if (!ReadFile(path, bytes, &why, kMaxStoreFileBytes)) return ReadOutcome::Bad;
    out = ParseJson(bytes, &why);
    return out.is_discarded() ? ReadOutcome::Bad : ReadOutcome::Ok;
}

// A stored preference: exactly one of {"i": int32}, {"f": finite float}, {"s": text}.
bool IsValidPref(const nlohmann::json& v) {
    if (!v.is_object() || v.size() != 1) return false;
    if (auto it = v.find("i"); it != v.end())
        return it->is_number_integer() && it->get<int64_t>() >= std::numeric_limits<int>::min() &&
               it->get<int64_t>() <= std::numeric_limits<int>::max() &&
               !(it->is_number_unsigned() &&
                 it->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max()));
    if (auto it = v.find("f"); it != v.end())
        return it->is_number() && std::isfinite(it->get<double>()) &&
               std::fabs(it->get<double>()) <= std::numeric_limits<float>::max();
    if (auto it = v.find("s"); it != v.end()) return it->is_string();
    return false;
}

// Temporary files of writers that died before their rename
// ("<name>.tmp-<pid>-<n>"). A writer holds a lock on its temporary file until
// the rename, so a locked one is in use. An unlocked one is left over unless
// its process may have only just created it (the moment between creating and
// locking): its process id is live and it changed within the last minute.
// Process ids are reused, so a live id alone does not keep a file.
void RemoveStaleTemps(const std::string& dir) {
    std::error_code ec;
    const auto now = fs::file_time_type::clock::now();
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        size_t at = name.rfind(".tmp-");
        if (at == std::string::npos) continue;
        char* end = nullptr;
        long pid = std::strtol(name.c_str() + at + 5, &end, 10);
        if (pid <= 0 || !end || *end != '-') continue;
        std::error_code st;
        if (!it->is_regular_file(st)) continue;
        int fd = ::open(it->path().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) continue;
        const bool inUse = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
        if (!inUse) {
            const bool pidLive = ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
            const auto written = fs::last_write_time(it->path(), st);
            const bool recent = !st && now - written < std::chrono::minutes(1);
            if (!(pidLive && recent)) {
                std::error_code rm;
                fs::remove(it->path(), rm);
            }
        }
        ::close(fd);  // drops the lock
    }
}

// ---- prefs state ----

struct PrefsState {
    bool loaded = false;
    bool writable = true;  // false when the file's dropped entries could not be kept aside
    nlohmann::json values = nlohmann::json::object();
};

PrefsState& Prefs_() {
    static PrefsState s;
    return s;
}

std::string PrefsPath() { return DataDirectory() + "/prefs.json"; }

PrefsState& LoadedPrefs() {
    PrefsState& s = Prefs_();
    if (s.loaded) return s;
    s.loaded = true;
    s.values = nlohmann::json::object();
    std::string path = PrefsPath();
    nlohmann::json j;
    std::string why;
    switch (ReadJsonFile(path, j, why)) {
        case ReadOutcome::Missing:
            break;
        case ReadOutcome::Bad:
            MoveAside(path, why);
            break;
        case ReadOutcome::Ok: {
            if (!j.is_object()) {
                MoveAside(path, "not a JSON object");
                break;
            }
            // Entries of an unknown shape or out of range are dropped one by
            // one; the rest stay.
            int dropped = 0;
            for (auto& [k, v] : j.items()) {
                if (IsValidPref(v)) {
                    s.values[k] = v;
                } else {
                    LogWarning("store: dropping malformed preference '", k, "' in '", path, "'");
                    ++dropped;
                }
            }
            if (dropped == 0) break;
            // What was dropped stays in a copy of the file as it was; without
            // that copy the file must not be written over.
            std::string error;
            std::string copy = KeepCopyAside(path, &error);
            if (copy.empty()) {
                LogError("store: preferences will not be saved this run: no copy of '", path, "' could be kept (",
                         error, ")");
                s.writable = false;
            } else {
                LogWarning("store: '", path, "' as it was is kept as '", copy, "'");
            }
            break;
        }
    }
    return s;
}

void WritePrefs() {
    if (!Prefs_().writable) return;  // said once, when the file was read
    std::string error;
    if (!WriteFileAtomic(PrefsPath(), Prefs_().values.dump(1), &error))
        LogError("store: preferences not saved: ", error);
}

// ---- save store helpers ----

// Keys become file names: [A-Za-z0-9_-] and inner dots stay, the rest is %XX.
std::string EncodeKey(const std::string& key) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (size_t i = 0; i < key.size(); ++i) {
        auto c = static_cast<unsigned char>(key[i]);
        bool safe = std::isalnum(c) || c == '_' || c == '-' || (c == '.' && i != 0);
        if (safe) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace

// ---- files ----

bool ReadFile(const std::string& path, std::string& bytes, std::string* error, uint64_t maxBytes) {
    // Non-blocking: opening a FIFO for reading would otherwise wait for a writer forever.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (error) *error = ErrnoText("cannot open", path);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        if (error) *error = ErrnoText("cannot inspect", path);
        ::close(fd);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        if (error) *error = "'" + path + "' is not a regular file";
        ::close(fd);
        return false;
    }
    auto tooLarge = [&](uint64_t size) {
        if (error)
            *error = "'" + path + "' is " + std::to_string(size) + " bytes, more than the limit of " +
                     std::to_string(maxBytes);
        ::close(fd);
        return false;
    };
    if (static_cast<uint64_t>(st.st_size) > maxBytes) return tooLarge(static_cast<uint64_t>(st.st_size));
    bytes.clear();
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (error) *error = ErrnoText("cannot read", path);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        bytes.append(buf, static_cast<size_t>(n));
        if (bytes.size() > maxBytes) return tooLarge(bytes.size());  // grew while being read
    }
    ::close(fd);
    return true;
}

std::string KeepCopyAside(const std::string& path, std::string* error) {
    std::lock_guard lock(StoreMutex());
    std::string bytes;
    std::string why;
    if (!ReadFile(path, bytes, &why)) {
        if (error) *error = why;
        return {};
    }
    std::string target = AsideName(path);
    if (!WriteFileAtomic(target, bytes, &why)) {
        if (error) *error = why;
        return {};
    }
    return target;
}

bool WriteFileAtomic(const std::string& path, const std::string& bytes, std::string* error) {
    static std::atomic<unsigned> counter{0};
    fs::path target(path);
    std::string dir = target.has_parent_path() ? target.parent_path().string() : std::string(".");
    if (!EnsureDirectory(dir, error)) return false;
    std::string tmp = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);

    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (error) *error = ErrnoText("cannot create", tmp);
        return false;
    }
    // Held until the descriptor closes: the sweep of leftover temporary files skips a locked one.
    ::flock(fd, LOCK_EX | LOCK_NB);
    auto fail = [&](const std::string& what, const std::string& p) {
        if (error) *error = ErrnoText(what, p);
        if (fd >= 0) ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    };
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail("cannot write", tmp);
        }
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) return fail("cannot sync", tmp);
    if (::close(fd) != 0) {
        fd = -1;
        return fail("cannot close", tmp);
    }
    fd = -1;
    if (::rename(tmp.c_str(), path.c_str()) != 0) return fail("cannot rename onto", path);
    // The rename is durable only once the directory entry is on disk.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

// ---- data directory ----

const std::string& DataDirectory() {
    std::lock_guard lock(StoreMutex());
    std::string& dir = DataDirSetting();
    if (dir.empty()) dir = DefaultDataDirectory();
    if (!DataDirCreated()) {
        std::string error;
        if (EnsureDirectory(dir, &error)) {
            DataDirCreated() = true;
            RemoveStaleTemps(dir);
            RemoveStaleTemps(dir + "/save");
        } else {
            LogError("store: ", error);
        }
    }
    return dir;
}

void SetDataDirectory(const std::string& dir) {
    std::lock_guard lock(StoreMutex());
    DataDirSetting() = dir;
    DataDirCreated() = false;
    // Another directory means other files: forget what was read from the old one.
    Prefs_() = PrefsState{};
}

// ---- Prefs ----

int Prefs::GetInt(const std::string& key, int def) {
    std::lock_guard lock(StoreMutex());
    auto& v = LoadedPrefs().values;
    auto it = v.find(key);
    if (it == v.end() || !it->contains("i")) return def;
    return (*it)["i"].get<int>();
}

float Prefs::GetFloat(const std::string& key, float def) {
    std::lock_guard lock(StoreMutex());
    auto& v = LoadedPrefs().values;
    auto it = v.find(key);
    if (it == v.end() || !it->contains("f")) return def;
    return (*it)["f"].get<float>();
}

std::string Prefs::GetString(const std::string& key, const std::string& def) {
    std::lock_guard lock(StoreMutex());
    auto& v = LoadedPrefs().values;
    auto it = v.find(key);
    if (it == v.end() || !it->contains("s")) return def;
    return (*it)["s"].get<std::string>();
}

void Prefs::SetInt(const std::string& key, int v) {
    std::lock_guard lock(StoreMutex());
    LoadedPrefs().values[key] = {{"i", v}};
    WritePrefs();
}

void Prefs::SetFloat(const std::string& key, float v) {
    std::lock_guard lock(StoreMutex());
    // JSON has no NaN or infinity; such a value would read back as null.
    if (!std::isfinite(v)) {
        LogWarning("store: preference '", key, "' not set: ", v, " is not a finite number");
        return;
    }
    LoadedPrefs().values[key] = {{"f", v}};
    WritePrefs();
}

void Prefs::SetString(const std::string& key, const std::string& v) {
    std::lock_guard lock(StoreMutex());
    LoadedPrefs().values[key] = {{"s", v}};
    WritePrefs();
}

bool Prefs::HasKey(const std::string& key) {
    std::lock_guard lock(StoreMutex());
    return LoadedPrefs().values.contains(key);
}

void Prefs::DeleteKey(const std::string& key) {
    std::lock_guard lock(StoreMutex());
    if (LoadedPrefs().values.erase(key) > 0) WritePrefs();
}

void Prefs::DeleteAll() {
    std::lock_guard lock(StoreMutex());
    LoadedPrefs().values = nlohmann::json::object();
    WritePrefs();
}

void Prefs::Save() {
    std::lock_guard lock(StoreMutex());
    if (Prefs_().loaded) WritePrefs();
}

void Prefs::Reload() {
    std::lock_guard lock(StoreMutex());
    Prefs_() = PrefsState{};
}

// ---- SaveStore ----

namespace {

// The default file's records; an unreadable file is moved aside first (false
// when that fails: nothing may then be written over it), and `note` says so.
bool ReadRecords(nlohmann::json& records, std::string* error, std::string* note = nullptr) {
    const std::string path = SaveStore::DefaultFilePath();
    std::string why;
    records = nlohmann::json::object();
    switch (ReadJsonFile(path, records, why)) {
        case ReadOutcome::Missing:
            records = nlohmann::json::object();
            return true;
        case ReadOutcome::Ok:
            if (records.is_object()) return true;
            why = "not a JSON object";
            [[fallthrough]];
        case ReadOutcome::Bad:
            records = nlohmann::json::object();
            if (std::string aside = MoveAside(path, why); !aside.empty()) {
                if (note) *note = "save file unreadable (" + why + "); kept as '" + aside + "'";
                return true;
            }
            if (error) *error = "save file unreadable (" + why + ") and could not be kept aside";
            return false;
    }
    return false;
}

bool WriteRecords(const nlohmann::json& records, std::string* error) {
    std::string text;
    try {
        text = records.dump(1);
    } catch (const nlohmann::json::exception& e) {
        if (error) *error = e.what();
        return false;
    }
    return WriteFileAtomic(SaveStore::DefaultFilePath(), text, error);
}

// Moves the record an earlier build kept in its own file into `records` and
// the default file. The old file goes only once the default file holds it.
std::optional<nlohmann::json> MoveIn(const std::string& key, nlohmann::json& records, std::string* error) {
    const std::string legacy = SaveStore::LegacyPathOf(key);
    nlohmann::json j;
    std::string why;
    switch (ReadJsonFile(legacy, j, why)) {
        case ReadOutcome::Missing:
            if (error) *error = "no record under '" + key + "'";
            return std::nullopt;
        case ReadOutcome::Bad: {
            std::string aside = MoveAside(legacy, why);
            if (error)
                *error = "record '" + key + "' unreadable (" + why + ")" +
                         (aside.empty() ? "" : "; kept as '" + aside + "'");
            return std::nullopt;
        }
        case ReadOutcome::Ok:
            break;
    }
    records[key] = j;
    std::string writeError;
    if (WriteRecords(records, &writeError)) {
        if (::unlink(legacy.c_str()) != 0 && errno != ENOENT) LogError("store: ", ErrnoText("cannot delete", legacy));
        LogInfo("store: record '", key, "' moved from '", legacy, "' into '", SaveStore::DefaultFilePath(), "'");
    } else {
        LogError("store: record '", key, "' read from '", legacy, "' but not moved in: ", writeError);
    }
    return j;
}

// The key of a file name EncodeKey made; nullopt for other names.
std::optional<std::string> DecodeKey(const std::string& name) {
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] != '%') {
            out += name[i];
            continue;
        }
        if (i + 2 >= name.size() || !std::isxdigit(static_cast<unsigned char>(name[i + 1])) ||
            !std::isxdigit(static_cast<unsigned char>(name[i + 2])))
            return std::nullopt;
        out += static_cast<char>(std::stoi(name.substr(i + 1, 2), nullptr, 16));
        i += 2;
    }
    if (out.empty() || EncodeKey(out) != name) return std::nullopt;
    return out;
}

// Moves in every record an earlier build left on its own, so the default
// file is whole before it is handed out or replaced.
void MoveInAll() {
    std::error_code ec;
    const std::string dir = DataDirectory() + "/save";
    std::vector<std::string> keys;
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= 5 || name.compare(name.size() - 5, 5, ".json") != 0) continue;
        if (auto key = DecodeKey(name.substr(0, name.size() - 5))) keys.push_back(*key);
    }
    if (keys.empty()) return;
    nlohmann::json records;
    if (!ReadRecords(records, nullptr)) return;
    for (const std::string& key : keys)
        if (!records.contains(key)) MoveIn(key, records, nullptr);
}

}  // namespace

std::string SaveStore::DefaultFilePath() { return DataDirectory() + "/savedata.json"; }

std::string SaveStore::PathOf(const std::string&) { return DefaultFilePath(); }

std::string SaveStore::LegacyPathOf(const std::string& key) {
    return DataDirectory() + "/save/" + EncodeKey(key) + ".json";
}

bool SaveStore::Has(const std::string& key) {
    // Only a readable record counts: a bad file is moved aside here, so a
    // caller that finds nothing and writes a fresh record loses nothing.
    return Load(key).has_value();
}

std::optional<nlohmann::json> SaveStore::Load(const std::string& key, std::string* error) {
    std::lock_guard lock(StoreMutex());
    if (key.empty()) {
        if (error) *error = "empty key";
        return std::nullopt;
    }
    nlohmann::json records;
    std::string note;
    if (!ReadRecords(records, error, &note)) return std::nullopt;
    if (auto it = records.find(key); it != records.end()) return *it;
    auto moved = MoveIn(key, records, error);
    if (!moved && !note.empty() && error) *error = note;
    return moved;
}

bool SaveStore::Save(const std::string& key, const nlohmann::json& record) {
    std::lock_guard lock(StoreMutex());
    if (key.empty()) {
        LogError("store: a record needs a key");
        return false;
    }
    // Records an earlier build kept on their own are settled first: moved in
    // (this one then replaced below) or, when unreadable, kept aside.
    MoveInAll();
    nlohmann::json records;
    std::string error;
    if (!ReadRecords(records, &error)) {
        LogError("store: record '", key, "' not saved: ", error);
        return false;
    }
    records[key] = record;
    if (!WriteRecords(records, &error)) {
        LogError("store: record '", key, "' not saved: ", error);
        return false;
    }
    return true;
}

void SaveStore::Delete(const std::string& key) {
    std::lock_guard lock(StoreMutex());
    if (key.empty()) return;
    nlohmann::json records;
    std::string error;
    if (ReadRecords(records, &error) && records.erase(key) > 0 && !WriteRecords(records, &error))
        LogError("store: record '", key, "' not deleted: ", error);
    const std::string legacy = LegacyPathOf(key);
    if (::unlink(legacy.c_str()) != 0 && errno != ENOENT) LogError("store: ", ErrnoText("cannot delete", legacy));
}

bool SaveStore::ReadDefaultFile(std::string& bytes, std::string* error) {
    std::lock_guard lock(StoreMutex());
    MoveInAll();
    const std::string path = DefaultFilePath();
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        if (error) *error = "no save file";
        return false;
    }
    return ReadFile(path, bytes, error);
}

bool SaveStore::ReplaceDefaultFile(const std::string& bytes, const Validator& accept, std::string* error) {
    std::lock_guard lock(StoreMutex());
    // Read as the store reads its own file, so nothing is put in place that
    // the next Load would refuse and move aside.
    if (bytes.size() > kMaxStoreFileBytes) {
        if (error)
            *error = "not a save file (" + std::to_string(bytes.size()) + " bytes, more than " +
                     std::to_string(kMaxStoreFileBytes) + ")";
        return false;
    }
    std::string why;
    const nlohmann::json file = ParseJson(bytes, &why);
    if (file.is_discarded() || !file.is_object()) {
        if (error) *error = "not a save file (" + (file.is_discarded() ? why : "not a JSON object") + ")";
        return false;
    }
    why.clear();
    if (accept && !accept(file, &why)) {
        if (error) *error = "save file refused: " + why;
        return false;
    }
    MoveInAll();  // the backup then holds every record the player had
    const std::string path = DefaultFilePath();
    std::string current;
    std::error_code ec;
    if (fs::exists(path, ec)) {
        if (!ReadFile(path, current, error)) return false;
        if (!WriteFileAtomic(path + ".backup", current, error)) return false;
    }
    return WriteFileAtomic(path, bytes, error);
}

}  // namespace engine
