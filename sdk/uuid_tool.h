// UUIDTool: the device identifier of this application, from which the reward
// module builds its server identity.
//
// It is never the raw machine id: it is HMAC-SHA256 of the engine's
// Device::UniqueIdentifier() under an application key (a setting with a
// built-in default), as 32 lower-case hex digits. When the platform gives no
// identifier, a random one is generated once and kept in the preferences
// store. The value is cached for the process and registered with VLMDebugger
// as a secret, so no SDK log line shows it.
#pragma once

#include <string>

class UUIDTool {
public:
    static std::string DeviceID();
    // The HMAC key; changing it changes every identifier (drops the cache).
    static void SetAppKey(const std::string& key);
    // Drops the cached value (tests: a second process run).
    static void ResetCache();
};
