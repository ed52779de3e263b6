// The reward module's settings files as the module reads them: the constants
// (MMOConstConfig) and the cipher keys (MMOCipherSettings). Any file gives
// the settings or a logged refusal; refused cipher settings leave the keys
// in force unchanged.
#include <fstream>

#include "fuzz/fuzz_common.h"
#include "reward/mmo_const_config.h"
#include "reward/mmo_encrypt.h"

using namespace reward;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    static const std::string root = fuzz::ScratchResourceRoot("settings", kMMOConfigPath);
    static const MMOCipherSettings kKeys{"0123456789abcdef", "fedcba9876543210", "8bytekey"};
    const std::string text = fuzz::Text(data, size);
    for (const char* name : {MMOConstConfig::kAssetName, "MMOCipherSettings"}) {
        std::ofstream(root + "/" + kMMOConfigPath + name + ".json", std::ios::binary | std::ios::trunc) << text;
    }

    (void)MMOReadSettingsJson(std::string(kMMOConfigPath) + MMOConstConfig::kAssetName);
    MMOConfigBase<MMOConstConfig>::SetLoader(nullptr);
    if (MMOConstConfig* config = MMOConstConfig::Instance()) {
        const nlohmann::json back = *config;  // what was read writes and reads back the same
        if (nlohmann::json(back.get<MMOConstConfig>()) != back) __builtin_trap();
    }

    MMOEncrypt::SetSettings(kKeys);
    std::string error;
    if (!MMOEncrypt::LoadSettings(&error)) {
        const MMOCipherSettings now = MMOEncrypt::Settings();
        if (now.AESKey != kKeys.AESKey || now.AESIV != kKeys.AESIV || now.DESKey != kKeys.DESKey) __builtin_trap();
        if (error.empty()) __builtin_trap();
    }
    return 0;
}
