// ResourceManager: loads bundle assets by path, each once per process.
//
// LoadRes<T>(path) reads the asset from GameSet's opened bundle as a T and
// caches the result (null too) under the path alone: the first request's
// type decides what is cached, and a later request of another type gets
// null. Types: engine::GameObject (an object template's prototype),
// engine::AudioClip, engine::Sprite, std::string (text). Every miss (absent
// asset, other type, no bundle open yet) is logged once per path and type.
// A request made before a bundle is open is not cached, so it can succeed
// once start-up has opened it.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeindex>
#include <utility>

#include "game/singletons.h"

namespace game {

class ResourceManager : public D_MonoSingleton<ResourceManager> {
public:
    static constexpr const char* kSingletonName = "ResourceManager";

    ResourceManager() { hooks = 0; }
    ResourceManager(const ResourceManager& o) : D_MonoSingleton<ResourceManager>(o) { hooks = 0; }

    template <class T>
    std::shared_ptr<T> LoadRes(const std::string& path) {
        return std::static_pointer_cast<T>(Load(path, typeid(T)));
    }

    struct Entry {
        std::shared_ptr<void> asset;  // null: the bundle has no such asset
        std::type_index type = typeid(void);
    };
    const std::map<std::string, Entry>& resCache() const { return resCache_; }

private:
    std::shared_ptr<void> Load(const std::string& path, std::type_index type);
    void MissOnce(const std::string& path, std::type_index type, const std::string& why);

    std::map<std::string, Entry> resCache_;
    std::set<std::pair<std::string, std::type_index>> warned_;
};

}  // namespace game
