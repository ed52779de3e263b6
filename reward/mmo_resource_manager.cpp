#include "reward/mmo_resource_manager.h"

namespace reward {

namespace {
engine::AssetLoader& LoaderStore() {
    static engine::AssetLoader loader;
    return loader;
}
}  // namespace

void MMOResourceManager::SetLoader(engine::AssetLoader loader) { LoaderStore() = std::move(loader); }

std::shared_ptr<void> MMOResourceManager::Load(const std::string& path, std::type_index type) {
    const engine::AssetLoader& loader = LoaderStore();
    return loader ? loader(path, type) : nullptr;
}

}  // namespace reward
