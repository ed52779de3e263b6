/*
 * Answers asset requests from a cache by path, and reaches for the bundle only when a path has no
 * entry yet.
 */
#include "game/resource_manager.h"

#include "engine/assets/bundle.h"
#include "engine/core/log.h"
#include "game/game_set.h"

namespace game {

std::shared_ptr<void> ResourceManager::Load(const std::string& path, std::type_index type) {
    auto it = resCache_.find(path);
    if (it == resCache_.end()) {
        auto& bundle = GameSet::instance().assetBundle;
        if (!bundle) {
            MissOnce(path, type, "no asset bundle is open");
            return nullptr;
        }
        Entry e;
        e.asset = bundle->LoadAsset(path, type);
        e.type = type;
        // A miss is cached as none; the bundle has logged it (once per name).
        it = resCache_.emplace(path, std::move(e)).first;
    }
    // A cached miss leaves before the type test, so it is not reported as a wrong type.
    if (!it->second.asset) return nullptr;
    // LoadRes casts the void pointer without a check; this comparison keeps a Sprite from being
    // handed out as an AudioClip.
    if (it->second.type != type) {
        MissOnce(path, type, "cached as another kind of asset");
        return nullptr;
    }
    return it->second.asset;
}

void ResourceManager::MissOnce(const std::string& path, std::type_index type, const std::string& why) {
    // insert tells whether the pair was new, so test and record are one step.
    if (!warned_.insert({path, type}).second) return;
    engine::LogWarning("resources: '", path, "': ", why);
}

}  // namespace game
