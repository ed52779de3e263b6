// The module's resource cache. LoadRes<T>(path) loads through the host's
// asset loader (or, without one, from the resource files: sprites as PNG or
// descriptor files, object templates as JSON) once per path and keeps the
// result, a miss included: a path that found nothing is never loaded again,
// and a path cached as another type answers null without being reloaded.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <typeindex>

#include "engine/core/content.h"
#include "reward/mmo_singleton.h"

namespace reward {

class MMOResourceManager : public MMOMonoSingleton<MMOResourceManager> {
public:
    struct Entry {
        std::type_index type = std::type_index(typeid(void));
        std::shared_ptr<void> object;  // null: nothing was found at the path
    };
    std::map<std::string, Entry> mResDic;

    // The loader of the module's resources (process-wide; null: the resource files).
    static void SetLoader(engine::AssetLoader loader);

    template <class T>
    std::shared_ptr<T> LoadRes(const std::string& pPath) {
        auto it = mResDic.find(pPath);
        if (it == mResDic.end()) {
            Entry e;
            e.type = std::type_index(typeid(T));
            e.object = Load(pPath, e.type);
            it = mResDic.emplace(pPath, std::move(e)).first;
        }
        if (!it->second.object || it->second.type != std::type_index(typeid(T))) return nullptr;
        return std::static_pointer_cast<T>(it->second.object);
    }

private:
    static std::shared_ptr<void> Load(const std::string& path, std::type_index type);
};

}  // namespace reward
