// A whole asset bundle: the archive is opened (or refused) and every entry is
// then loaded as each kind of asset.
#include "engine/assets/bundle.h"
#include "fuzz/fuzz_common.h"
#include "fuzz/fuzz_types.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    fuzz::RegisterEngineTypes();
    // Smaller bounds than the game's, so one input cannot take the fuzzer's memory.
    engine::BundleLimits limits;
    limits.maxEntryBytes = 4u << 20;
    limits.maxTotalBytes = 16u << 20;
    std::string error;
    auto bundle = engine::AssetBundle::OpenFromMemory(fuzz::Bytes(data, size), &error, limits);
    if (!bundle) return 0;
    for (const auto& name : bundle->Names()) {
        (void)bundle->LoadTemplate(name);
        (void)bundle->LoadSprite(name);
        (void)bundle->LoadAudioClip(name);
        (void)bundle->LoadText(name);
    }
    return 0;
}
