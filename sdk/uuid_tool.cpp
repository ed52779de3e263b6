/*
 * Turns a machine identifier into the application's own and keeps the result for the process.
 * DeviceID takes the engine's identifier, or failing that a stored random one, and passes it
 * through Derive with the current key. The key and the cached result are shared, so the public
 * methods hold one mutex throughout; the helpers take no lock themselves.
 */
#include "sdk/uuid_tool.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <mutex>

#include "engine/device/device.h"
#include "engine/store/store.h"
#include "sdk/debugger.h"

namespace {
// Default application key: makes the identifier specific to this app, so
// another app on the same machine cannot correlate it with its own.
constexpr const char* kDefaultAppKey = "handcaster.sdk-bridge.device-id.v1";
constexpr const char* kGeneratedIdKey = "sdk.generated_device_id";

std::mutex& Mutex() {
    static std::mutex m;
    return m;
}
std::string& AppKey() {
    static std::string k = kDefaultAppKey;
    return k;
}
std::string& Cached() {
    static std::string c;
    return c;
}

std::string Hex(const unsigned char* bytes, size_t n) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(n * 2);
    for (size_t i = 0; i < n; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

// When the random generator fails this returns an empty string and stores nothing, so a later call
// tries again.
std::string GeneratedId() {
    std::string id = engine::Prefs::GetString(kGeneratedIdKey);
    if (!id.empty()) return id;
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1) return {};
    id = Hex(bytes, sizeof bytes);
    engine::Prefs::SetString(kGeneratedIdKey, id);
    return id;
}

std::string Derive(const std::string& key, const std::string& machineId) {
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
              reinterpret_cast<const unsigned char*>(machineId.data()), machineId.size(), mac, &len) ||
        len < 16)
        return {};
    // Keeps the first 16 of the 32 bytes of SHA-256, which gives 32 hex digits.
    return Hex(mac, 16);
}
}  // namespace

std::string UUIDTool::DeviceID() {
    std::lock_guard lock(Mutex());
    if (!Cached().empty()) return Cached();
    std::string source = engine::Device::UniqueIdentifier();
    if (source.empty()) source = GeneratedId();
    std::string id = source.empty() ? std::string() : Derive(AppKey(), source);
    if (id.empty()) {
        VLMDebugger::LogError("device identifier unavailable");
        return {};
    }
    // Both values are registered before the identifier reaches a caller that could log it.
    VLMDebugger::AddSecret(source);
    VLMDebugger::AddSecret(id);
    Cached() = id;
    return id;
}

void UUIDTool::SetAppKey(const std::string& key) {
    std::lock_guard lock(Mutex());
    AppKey() = key.empty() ? std::string(kDefaultAppKey) : key;
    // An identifier made with the old key must not outlive it; the next DeviceID call derives a
    // new one.
    Cached().clear();
}

void UUIDTool::ResetCache() {
    std::lock_guard lock(Mutex());
    Cached().clear();
}
