// The SDK's property-list configuration (XML or binary), every value read as text.
#include "fuzz/fuzz_common.h"
#include "sdk/config_loaders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    for (const auto& pair : VLMLoadPlistConfig::PairsFromPlistData(fuzz::Text(data, size), "config.plist"))
        (void)pair.ValueText();
    return 0;
}
