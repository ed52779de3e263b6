// Deciphering reward-server answers (AES, Base64 text) and the uploaded save
// (DES, dash-joined hex): any text deciphers or is refused with
// MMOEncryptError, and what is enciphered deciphers back unchanged.
#include "fuzz/fuzz_common.h"
#include "reward/mmo_encrypt.h"

using reward::MMOEncrypt;
using reward::MMOEncryptError;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    const std::string input = fuzz::Text(data, size);
    try {
        (void)MMOEncrypt::AESDecrypt(input);
    } catch (const MMOEncryptError&) {
    }
    try {
        (void)MMOEncrypt::MD5Decrypt(input);
    } catch (const MMOEncryptError&) {
    }
    if (!input.empty() && MMOEncrypt::AESDecrypt(MMOEncrypt::AESEncrypt(input)) != input) __builtin_trap();
    if (MMOEncrypt::MD5Decrypt(MMOEncrypt::MD5Encrypt(input)) != input) __builtin_trap();
    return 0;
}
