// Where the module's server identity comes from: the device identifier and
// the application's package identifier. Both sources can be replaced (tests,
// hosts with their own identity).
#pragma once

#include <functional>
#include <string>

namespace reward {

struct MMOIdentity {
    // The device identifier: the SDK's UUIDTool unless a source was set.
    static std::string DeviceID();
    static std::string PackageID();

    static void SetDeviceIDSource(std::function<std::string()> source);  // null restores the default
    static void SetPackageID(std::string packageId);
    // A text that differs between builds of the application (saved types run
    // their build defaults once per build id).
    static std::string BuildID();
    static void SetBuildID(std::string buildId);  // empty restores the default
};

}  // namespace reward
