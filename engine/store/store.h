// The stores, in the user's data directory (XDG_DATA_HOME/handcaster, or the
// directory given with --data-dir):
//  - Prefs: typed values by key (int, float, string), one JSON file.
//  - SaveStore: whole records by key, side by side in one default file.
// Every write is atomic (temporary file, fsync, rename, fsync of the
// directory). A file that cannot be read (not JSON, nested too deep, not a
// regular file, larger than kMaxStoreFileBytes) is moved aside
// (".bad-<time>") with a log line and is never overwritten; the store then
// starts empty for it.
#pragma once

#include <cstdint>
#include <limits>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// The data directory every store writes to. Created on first use, when the
// temporary files of writers that died mid-write are also removed.
const std::string& DataDirectory();
void SetDataDirectory(const std::string& dir);

// The largest file a store reads: a record or the preferences are a few
// kilobytes; anything far larger is damage, and parsing it would stall start-up.
inline constexpr uint64_t kMaxStoreFileBytes = 4ull << 20;

// Prefs live in <data>/prefs.json. A read of the wrong type (GetInt of a
// string key) gives the default, as for a missing key. Non-finite floats are
// refused (JSON cannot hold them). Entries of an unknown shape are dropped
// one by one; the file as it was is then kept aside first, and when that copy
// cannot be written whole the preferences are not saved over it this run.
class Prefs {
public:
    static int GetInt(const std::string& key, int def = 0);
    static float GetFloat(const std::string& key, float def = 0);
    static std::string GetString(const std::string& key, const std::string& def = "");
    static void SetInt(const std::string& key, int v);
    static void SetFloat(const std::string& key, float v);
    static void SetString(const std::string& key, const std::string& v);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Writes pending changes (every Set* also writes at once).
    static void Save();
    // Drops the in-memory copy so the next read loads the file again (tests:
    // a second "process run").
    static void Reload();
};

// Records live side by side in one default file, <data>/savedata.json: a JSON
// object whose members are the keys ({"UserData": {...}, "MMOUserData": {...}}),
// so the file can be carried and replaced whole (the reward module uploads it
// and restores it from its server). Every Save rewrites the whole file
// atomically. A record that an earlier build kept in its own file
// (<data>/save/<key>.json, the key percent-encoded) is read once, written into
// the default file and only then removed, at its first Load or at the first
// Save or whole-file read of any key; an unreadable one is moved aside.
// An unreadable default file is moved aside before anything is written over
// it; the store then starts empty.
class SaveStore {
public:
    // True when a readable record is stored. An unreadable one is moved aside
    // here, so a caller that then saves a fresh record loses nothing.
    static bool Has(const std::string& key);
    // The stored record; nullopt when absent or unreadable (then `error` says
    // why and the bad file has been moved aside).
    static std::optional<nlohmann::json> Load(const std::string& key, std::string* error = nullptr);
    // Atomic; false (with a log line) when the write failed, the old file intact.
    static bool Save(const std::string& key, const nlohmann::json& record);
    static void Delete(const std::string& key);
    // The file that holds the record of `key` (the default file).
    static std::string PathOf(const std::string& key);
    // Where an earlier build kept the record of `key` on its own.
    static std::string LegacyPathOf(const std::string& key);
    static std::string DefaultFilePath();
    // The default file's bytes as stored, every record of an earlier build's
    // own files moved in first; false with `error` when there is none or it
    // cannot be read.
    static bool ReadDefaultFile(std::string& bytes, std::string* error = nullptr);
    // Replaces the default file whole by `bytes`, which must be a JSON object
    // the store can read back (kMaxStoreFileBytes at most, nested no deeper
    // than the JSON reader allows) and that `accept` (when set) approves. The current file is first copied to
    // DefaultFilePath() + ".backup"; the new one is then written atomically.
    // False with `error`, and the current file untouched, when the bytes are
    // refused or either write fails.
    using Validator = std::function<bool(const nlohmann::json& file, std::string* why)>;
    static bool ReplaceDefaultFile(const std::string& bytes, const Validator& accept = {}, std::string* error = nullptr);
};

// Writes `bytes` to `path` atomically; false with `error` on failure, the
// previous file intact. The temporary file is locked while it exists, so a
// start-up sweep never removes one that is being written.
bool WriteFileAtomic(const std::string& path, const std::string& bytes, std::string* error = nullptr);
// Reads a whole regular file (never blocks on a FIFO or a device); false with
// `error` when it is not a regular file or is larger than `maxBytes`.
bool ReadFile(const std::string& path, std::string& bytes, std::string* error = nullptr,
              uint64_t maxBytes = std::numeric_limits<uint64_t>::max());
// Keeps a copy of `path` beside it ("<file>.bad-<UTC time>", written
// atomically, so it exists whole or not at all). The copy's path, or "" with
// `error` when it could not be written whole (disk full, size limit): then the
// caller must not write over `path`.
std::string KeepCopyAside(const std::string& path, std::string* error = nullptr);

}  // namespace engine
