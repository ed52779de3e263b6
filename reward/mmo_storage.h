// MMOStorageBase<T>: a record saved whole under T::kKey in the save store's
// default file, with a data version that tells a newer copy from an older one.
//
// Instance() loads on first use. Load():
//   1. the stored record when the default file holds T::kKey and it decodes
//      (T::FromJson); a record that does not decode is kept beside the save
//      file (".<key>.bad-<time>") and the object starts from defaults;
//   2. otherwise a new object; when the first-run flag (prefs
//      kMMOFirstRunPrefix + key) is not 1 it is set and InitFirstDefault runs;
//   3. when the build flag (kMMOBuildPrefix + key + build id) is not 1 it is
//      set and InitBuildDefault runs;
//   4. Save().
// Save() raises the version by one and writes the whole object; so does every
// load. A failed write keeps the object in memory and the old file on disk,
// logs, and returns false. Main thread only.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/store/store.h"
#include "reward/mmo_identity.h"

namespace reward {

inline constexpr const char* kMMOFirstRunPrefix = "MMOFirstRun_";
inline constexpr const char* kMMOBuildPrefix = "MMOBuild_";

// Keeps a stored record that could not be decoded beside the save file.
void MMOKeepBadRecord(const std::string& key, const nlohmann::json& record, const std::string& why);

template <class T>
class MMOStorageBase {
public:
    virtual ~MMOStorageBase() = default;

    static T& Instance() {
        if (!instance_) Load();
        return *instance_;
    }
    static bool Save() {
        T& t = *instance_;
        ++t.mDataVersion;
        return engine::SaveStore::Save(T::kKey, t.ToJson());
    }
    static void Load() {
        auto fresh = std::make_unique<T>();
        bool loaded = false;
        if (auto stored = engine::SaveStore::Load(T::kKey)) {
            std::string why;
            if (fresh->FromJson(*stored, &why)) {
                loaded = true;
            } else {
                MMOKeepBadRecord(T::kKey, *stored, why);
                fresh = std::make_unique<T>();
            }
        }
        const std::string name = T::kKey;
        if (!loaded && engine::Prefs::GetInt(kMMOFirstRunPrefix + name) != 1) {
            engine::Prefs::SetInt(kMMOFirstRunPrefix + name, 1);
            fresh->InitFirstDefault();
        }
        const std::string buildKey = kMMOBuildPrefix + name + MMOIdentity::BuildID();
        if (engine::Prefs::GetInt(buildKey) != 1) {
            engine::Prefs::SetInt(buildKey, 1);
            fresh->InitBuildDefault();
        }
        instance_ = std::move(fresh);
        Save();
    }
    // Forgets the object in memory (tests: a second process run).
    static void Unload() { instance_.reset(); }
    static bool Loaded() { return instance_ != nullptr; }

    int64_t DataVersion() const { return mDataVersion; }

    virtual void InitBuildDefault() {}
    virtual void InitFirstDefault() {}

protected:
    int64_t mDataVersion = 0;

private:
    static inline std::unique_ptr<T> instance_;
};

}  // namespace reward
