// The SDK's "key=value" configuration file.
#include "fuzz/fuzz_common.h"
#include "sdk/config_loaders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    (void)VLMProperties::Parse(fuzz::Text(data, size));
    return 0;
}
