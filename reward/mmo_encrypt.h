// The module's two text ciphers, shared with the reward server:
//  - AES-128-CBC/PKCS7 for request and answer bodies, as standard padded Base64.
//    Every plaintext is preceded by the UTF-8 byte-order mark; on deciphering a
//    leading mark is dropped when present.
//  - DES-CBC/PKCS7 for the save-file upload, as upper-case hex pairs joined by
//    "-" (the historical names MD5Encrypt/MD5Decrypt compute no digest).
//
// The keys are settings (MMOCipherSettings), not constants of the code: they
// come from the settings file kMMOCipherSettingsPath (content/resources/mmo/
// config/MMOCipherSettings.json), read on first use, and hold the values the
// server is configured with. Without the file the keys are empty and every
// call fails with MissingArgument. Keys are never logged and never appear in
// error messages.
//
// Every failure throws MMOEncryptError; nothing is caught here. Calls share no
// cipher state and are safe on any thread.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace reward {

inline constexpr const char* kMMOCipherSettingsPath = "mmo/config/MMOCipherSettings";

struct MMOCipherSettings {
    std::string AESKey;  // 16 bytes: the AES-128 key
    std::string AESIV;   // 16 bytes: the AES IV
    std::string DESKey;  // 8 bytes: DES key and IV
    bool Complete() const { return !AESKey.empty() && !AESIV.empty() && !DESKey.empty(); }
};

class MMOEncryptError : public std::runtime_error {
public:
    enum class Kind {
        MissingArgument,  // empty input or an empty key setting
        Format,           // not Base64, not hex pairs
        Cipher,           // wrong ciphertext length, bad padding, bad key length
    };
    MMOEncryptError(Kind kind, const std::string& what) : std::runtime_error(what), kind_(kind) {}
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

class MMOEncrypt {
public:
    // Process-wide key settings (copied per call, so changing them is thread-safe).
    static void SetSettings(const MMOCipherSettings& settings);
    static MMOCipherSettings Settings();
    // Reads the settings file again; false (keys unchanged, `error` set) when
    // it is missing, unreadable or lacks a key.
    static bool LoadSettings(std::string* error = nullptr);

    // Non-empty text -> Base64 of AES(BOM + text).
    static std::string AESEncrypt(std::string_view plainText);
    // Base64 (ASCII white space ignored) -> the plain text without a leading BOM.
    static std::string AESDecrypt(std::string_view cipherStr);

    // Any text (the empty one too) -> "0A-1B-..." of DES(text).
    static std::string MD5Encrypt(std::string_view pOriginal);
    // The dash-joined form -> the plain text.
    static std::string MD5Decrypt(std::string_view pOriginal);

    // A fresh random 8-byte DES key as ASCII (bytes above 127 read as '?').
    static std::string GenerateKey();

    // Standard Base64 with "=" padding and no line breaks, and its strict inverse.
    static std::string Base64Encode(std::string_view bytes);
    static std::string Base64Decode(std::string_view text);  // throws Format
    // Lower-case hexadecimal MD5 digest.
    static std::string MD5Hex(std::string_view bytes);
};

}  // namespace reward
