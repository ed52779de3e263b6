/*
 * Binds the SDK layer's component classes to name strings in the engine's single registry;
 * OpenDemoScene runs it before building its scene.
 */
#include "sdk/register.h"

#include "engine/core/registry.h"
#include "sdk/loom.h"
#include "sdk/sdk_demo.h"
#include "sdk/sdk_manager.h"
#include "sdk/utils.h"

namespace sdk {
void RegisterTypes() {
    auto& r = engine::TypeRegistry::Get();
    r.Register<VLMSDKManager>("VLMSDKManager");
    r.Register<Loom>("Loom");
    r.Register<VLMAndroidCNHide>("VLMAndroidCNHide");
    r.Register<VelmoSDKDemo>("VelmoSDKDemo");
}
}  // namespace sdk
