#include "reward/mmo_resource_manager.h"

#include "engine/assets/resources.h"
#include "engine/assets/sprite.h"
#include "engine/core/content.h"
#include "engine/core/log.h"

namespace reward {

namespace {
engine::AssetLoader& LoaderStore() {
    static engine::AssetLoader loader;
    return loader;
}

// Without a host loader: sprites (PNG or descriptor) and object templates
// (JSON) from the resource files.
std::shared_ptr<void> LoadFromResources(const std::string& path, std::type_index type) {
    if (type == std::type_index(typeid(engine::Sprite))) {
        for (const std::string& candidate : {path, path + ".png"}) {
            auto bytes = engine::Resources::Exists(candidate) ? engine::Resources::LoadBytes(candidate) : std::nullopt;
            if (!bytes) continue;
            std::string error;
            if (auto sprite = engine::ParseSprite(*bytes, path, &error)) return sprite;
            engine::LogError("MMO: sprite '", path, "' unreadable: ", error);
            return nullptr;
        }
        return nullptr;
    }
    if (type == std::type_index(typeid(engine::GameObject))) {
        if (!engine::Resources::Exists(path)) return nullptr;
        auto text = engine::Resources::LoadText(path);
        if (!text) return nullptr;
        engine::ContentResult built = engine::BuildTemplateFromText(*text, LoadFromResources, path);
        for (const std::string& e : built.errors) engine::LogError("MMO: template '", path, "': ", e);
        return built.root;
    }
    return nullptr;
}
}  // namespace

void MMOResourceManager::SetLoader(engine::AssetLoader loader) { LoaderStore() = std::move(loader); }

std::shared_ptr<void> MMOResourceManager::Load(const std::string& path, std::type_index type) {
    const engine::AssetLoader& loader = LoaderStore();
    return loader ? loader(path, type) : LoadFromResources(path, type);
}

}  // namespace reward
