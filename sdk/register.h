// Registers the SDK layer's component types with engine::TypeRegistry
// ("VLMSDKManager", "Loom", "VLMAndroidCNHide",
// "VelmoSDKDemo"). Call once at start-up.
//
// Naming: the bridge's own types keep their published names in the global
// namespace (VLMSDKManager, Loom, UUIDTool, the enumerations...); helpers of
// this codebase live in namespace sdk.
#pragma once

namespace sdk {
void RegisterTypes();
}
