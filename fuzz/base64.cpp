// The Base64 layer of reward-server answers: any text decodes or is refused
// with MMOEncryptError, and any bytes survive an encode and decode.
#include "fuzz/fuzz_common.h"
#include "reward/mmo_encrypt.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    const std::string input = fuzz::Text(data, size);
    try {
        (void)reward::MMOEncrypt::Base64Decode(input);
    } catch (const reward::MMOEncryptError&) {
    }
    const std::string encoded = reward::MMOEncrypt::Base64Encode(input);
    if (reward::MMOEncrypt::Base64Decode(encoded) != input) __builtin_trap();
    return 0;
}
