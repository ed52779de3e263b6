// The module's shipped content for tests: the build's packed bundle (content/bundle, scrambled with the build's
// key), handed to the module's resource manager, with the module's widget and screen types registered.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/bundle.h"
#include "engine/assets/resources.h"
#include "engine/assets/scramble.h"
#include "engine/ui/ui.h"
#include "reward/mmo_resource_manager.h"
#include "reward/ui/mmo_types.h"

namespace reward_test {

inline std::shared_ptr<engine::AssetBundle> OpenModuleContent() {
    engine::RegisterUiTypes();
    reward::RegisterMMOTypes();
    static std::shared_ptr<engine::AssetBundle> bundle;
    if (!bundle) {
        std::string error;
        auto bytes = engine::Resources::LoadBytes("bundle.bytes", &error);
        if (!bytes) {
            ADD_FAILURE() << "no packed bundle: " << error;
            return nullptr;
        }
        bundle = engine::AssetBundle::OpenScrambled(*bytes, engine::BuildBundleKey(), &error);
        if (!bundle) ADD_FAILURE() << "packed bundle unreadable: " << error;
    }
    if (bundle) reward::MMOResourceManager::SetLoader(bundle->Loader());
    return bundle;
}

}  // namespace reward_test
