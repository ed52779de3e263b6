/*
 * Enciphers and deciphers text with AES-128-CBC (as Base64) and DES-CBC (as dashed hex), and makes
 * MD5 digests. The encrypt and decrypt methods take a copy of the shared key settings, check that
 * they are filled, and pass the bytes through RunCipher, with the text encoding applied outside
 * it. The settings live in one mutex-guarded store that is filled from the settings file on first
 * use and can be replaced at run time. Failures are thrown as MMOEncryptError, whose kind
 * separates missing arguments, malformed text and cipher errors.
 */
#include "reward/mmo_encrypt.h"

#include "reward/mmo_const_config.h"

#include <openssl/evp.h>
#include <openssl/provider.h>
#include <openssl/rand.h>

#include <memory>
#include <mutex>

namespace reward {

namespace {

using Kind = MMOEncryptError::Kind;

// The UTF-8 byte order mark: AESEncrypt puts it before the text, AESDecrypt drops it if present.
constexpr std::string_view kBom = "\xEF\xBB\xBF";

// Guards SettingsStore, including its first file read, which runs while the caller holds the lock.
std::mutex& SettingsMutex() {
    static std::mutex m;
    return m;
}

bool ReadSettingsFile(MMOCipherSettings& out, std::string* error) {
    auto j = MMOReadSettingsJson(kMMOCipherSettingsPath);
    MMOCipherSettings s;
    if (j) {
        // A member that is absent or not a string is skipped here; Complete() below then decides
        // whether the set is usable. The caller's object is written only on success.
        for (auto [name, field] : {std::pair{"AESKey", &s.AESKey}, {"AESIV", &s.AESIV}, {"DESKey", &s.DESKey}})
            if (auto it = j->find(name); it != j->end() && it->is_string()) *field = it->get<std::string>();
    }
    if (!j || !s.Complete()) {
        if (error) *error = std::string("cipher settings '") + kMMOCipherSettingsPath + "' missing or incomplete";
        return false;
    }
    out = s;
    return true;
}

// Filled from the settings file on first use.
MMOCipherSettings& SettingsStore() {
    // The initialiser runs once. If that load fails, the default settings stay until SetSettings
    // or a successful LoadSettings replaces them.
    static MMOCipherSettings s = [] {
        MMOCipherSettings loaded;
        ReadSettingsFile(loaded, nullptr);
        return loaded;
    }();
    return s;
}

// DES lives in OpenSSL 3's legacy provider. It is loaded into a library context
// of our own (with the default provider beside it) so that the process-wide
// default context keeps its configuration.
class LegacyContext {
public:
    // A failed step leaves des_ null instead of throwing; DesCbc turns that into an exception.
    LegacyContext() {
        ctx_ = OSSL_LIB_CTX_new();
        if (!ctx_) return;
        legacy_ = OSSL_PROVIDER_load(ctx_, "legacy");
        default_ = OSSL_PROVIDER_load(ctx_, "default");
        if (legacy_ && default_) des_ = EVP_CIPHER_fetch(ctx_, "DES-CBC", nullptr);
    }
    // The cipher goes before the providers that implement it, and the library context they belong
    // to goes last.
    ~LegacyContext() {
        EVP_CIPHER_free(des_);
        if (default_) OSSL_PROVIDER_unload(default_);
        if (legacy_) OSSL_PROVIDER_unload(legacy_);
        OSSL_LIB_CTX_free(ctx_);
    }
    const EVP_CIPHER* des() const { return des_; }

private:
    OSSL_LIB_CTX* ctx_ = nullptr;
    OSSL_PROVIDER* legacy_ = nullptr;
    OSSL_PROVIDER* default_ = nullptr;
    EVP_CIPHER* des_ = nullptr;
};

// The static context loads the providers once, on the first DES call. If that fails, later calls
// throw as well, without another attempt.
const EVP_CIPHER* DesCbc() {
    static LegacyContext ctx;
    if (!ctx.des()) throw MMOEncryptError(Kind::Cipher, "DES-CBC is not available (OpenSSL legacy provider missing)");
    return ctx.des();
}

struct CtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

// One whole-buffer CBC/PKCS7 operation.
std::string RunCipher(const EVP_CIPHER* cipher, bool encrypt, std::string_view key, std::string_view iv,
                      std::string_view input) {
    // OpenSSL gets bare pointers and reads as many bytes as the cipher needs, so a short key would
    // be read past its end. AES-128-CBC needs 16 bytes for each, DES-CBC 8.
    if (static_cast<int>(key.size()) != EVP_CIPHER_get_key_length(cipher) ||
        static_cast<int>(iv.size()) != EVP_CIPHER_get_iv_length(cipher))
        throw MMOEncryptError(Kind::Cipher, "cipher key or IV setting has the wrong length");
    const int block = EVP_CIPHER_get_block_size(cipher);
    // Padding makes even an empty text one full block, so valid ciphertext is never empty. For
    // DES, 16 bytes pass and 12 are refused.
    if (!encrypt && (input.empty() || input.size() % static_cast<size_t>(block) != 0))
        throw MMOEncryptError(Kind::Cipher, "ciphertext length is not a whole number of blocks");

    std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
    if (!ctx) throw MMOEncryptError(Kind::Cipher, "out of memory for a cipher context");
    const auto* k = reinterpret_cast<const unsigned char*>(key.data());
    const auto* v = reinterpret_cast<const unsigned char*>(iv.data());
    if (EVP_CipherInit_ex2(ctx.get(), cipher, k, v, encrypt ? 1 : 0, nullptr) != 1)
        throw MMOEncryptError(Kind::Cipher, "cipher initialisation failed");
    EVP_CIPHER_CTX_set_padding(ctx.get(), 1);

    // Padding adds between one byte and one block, so an extra block is always room enough. With
    // DES, 10 bytes become 16 in an 18-byte buffer, and 8 bytes become 16 in a 16-byte one.
    std::string out(input.size() + static_cast<size_t>(block), '\0');
    int n1 = 0, n2 = 0;
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    if (EVP_CipherUpdate(ctx.get(), o, &n1, reinterpret_cast<const unsigned char*>(input.data()),
                         static_cast<int>(input.size())) != 1)
        throw MMOEncryptError(Kind::Cipher, "cipher update failed");
    // When deciphering, this call checks the padding, so a wrong key usually shows up here, though
    // not with certainty.
    if (EVP_CipherFinal_ex(ctx.get(), o + n1, &n2) != 1)
        throw MMOEncryptError(Kind::Cipher, encrypt ? "cipher final block failed" : "bad padding");
    out.resize(static_cast<size_t>(n1 + n2));
    return out;
}

void RequireKeys(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) throw MMOEncryptError(Kind::MissingArgument, "cipher key setting is empty");
}

bool IsBase64Char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

// On the very first use, SettingsStore() still reads the file before the assignment overwrites the
// result.
void MMOEncrypt::SetSettings(const MMOCipherSettings& settings) {
    std::lock_guard<std::mutex> lock(SettingsMutex());
    SettingsStore() = settings;
}

bool MMOEncrypt::LoadSettings(std::string* error) {
    MMOCipherSettings loaded;
    // Read without holding the lock, which SetSettings takes itself; std::mutex is not recursive.
    // A failed read keeps the settings in force.
    if (!ReadSettingsFile(loaded, error)) return false;
    SetSettings(loaded);
    return true;
}

MMOCipherSettings MMOEncrypt::Settings() {
    std::lock_guard<std::mutex> lock(SettingsMutex());
    // Returned as a copy, so a running operation keeps one consistent set of keys while another
    // thread replaces them.
    return SettingsStore();
}

std::string MMOEncrypt::Base64Encode(std::string_view bytes) {
    // Four characters for each started group of three bytes, plus one for the NUL EVP_EncodeBlock
    // appends. Four bytes need 4 * 2 + 1 = 9; the call returns 8, and the resize drops the NUL.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

std::string MMOEncrypt::Base64Decode(std::string_view text) {
    // EVP_DecodeBlock neither checks the layout of the padding nor drops the
    // bytes it stands for, so both are done here.
    std::string clean;
    clean.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') clean.push_back(c);
    if (clean.size() % 4 != 0) throw MMOEncryptError(Kind::Format, "Base64 text length is not a multiple of 4");
    // At most two trailing '=' count as padding; a third, or one inside the text, fails the
    // character check below. "QQ==" gives pad 2: three bytes are decoded and one is kept.
    size_t pad = 0;
    while (pad < 2 && pad < clean.size() && clean[clean.size() - 1 - pad] == '=') ++pad;
    for (size_t i = 0; i + pad < clean.size(); ++i)
        if (!IsBase64Char(clean[i])) throw MMOEncryptError(Kind::Format, "text is not Base64");
    if (clean.empty()) return {};
    std::string out(clean.size() / 4 * 3, '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(clean.data()), static_cast<int>(clean.size()));
    if (n < 0 || static_cast<size_t>(n) != out.size()) throw MMOEncryptError(Kind::Format, "text is not Base64");
    out.resize(out.size() - pad);
    return out;
}

std::string MMOEncrypt::MD5Hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &len, EVP_md5(), nullptr) != 1)
        throw MMOEncryptError(Kind::Cipher, "MD5 digest failed");
    static const char* hex = "0123456789abcdef";
    std::string out;
    // Two digits per byte, high half first, so the 16-byte digest always gives 32 lowercase
    // characters.
    for (unsigned int i = 0; i < len; ++i) {
        out.push_back(hex[digest[i] >> 4]);
        out.push_back(hex[digest[i] & 15]);
    }
    return out;
}

std::string MMOEncrypt::AESEncrypt(std::string_view plainText) {
    if (plainText.empty()) throw MMOEncryptError(Kind::MissingArgument, "AESEncrypt: empty text");
    const MMOCipherSettings s = Settings();
    RequireKeys(s.AESKey, s.AESIV);
    std::string input;
    input.reserve(kBom.size() + plainText.size());
    // The mark counts towards the padded length: 13 bytes of text become 16, encipher to 32 and
    // leave as 44 Base64 characters.
    input.append(kBom).append(plainText);
    return Base64Encode(RunCipher(EVP_aes_128_cbc(), true, s.AESKey, s.AESIV, input));
}

std::string MMOEncrypt::AESDecrypt(std::string_view cipherStr) {
    const std::string bytes = Base64Decode(cipherStr);
    // Tested after decoding, so text made only of white space is reported as missing too.
    if (bytes.empty()) throw MMOEncryptError(Kind::MissingArgument, "AESDecrypt: no ciphertext");
    const MMOCipherSettings s = Settings();
    RequireKeys(s.AESKey, s.AESIV);
    std::string plain = RunCipher(EVP_aes_128_cbc(), false, s.AESKey, s.AESIV, bytes);
    if (std::string_view(plain).substr(0, kBom.size()) == kBom) plain.erase(0, kBom.size());
    return plain;
}

// The cipher is DES-CBC; no MD5 is involved. The result is uppercase hex pairs joined by dashes,
// 3n - 1 characters for n bytes: an empty original still gives one 8-byte block, hence 23
// characters.
std::string MMOEncrypt::MD5Encrypt(std::string_view pOriginal) {
    const MMOCipherSettings s = Settings();
    RequireKeys(s.DESKey, s.DESKey);
    const std::string bytes = RunCipher(DesCbc(), true, s.DESKey, s.DESKey, pOriginal);
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 3);
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i) out.push_back('-');
        const auto b = static_cast<unsigned char>(bytes[i]);
        out.push_back(hex[b >> 4]);
        out.push_back(hex[b & 15]);
    }
    return out;
}

std::string MMOEncrypt::MD5Decrypt(std::string_view pOriginal) {
    if (pOriginal.empty()) throw MMOEncryptError(Kind::MissingArgument, "MD5Decrypt: empty text");
    const MMOCipherSettings s = Settings();
    RequireKeys(s.DESKey, s.DESKey);
    // Groups of exactly two hex digits separated by single dashes.
    std::string bytes;
    // Exact for well-formed text: 23 characters give 23 / 3 + 1 = 8 bytes.
    bytes.reserve(pOriginal.size() / 3 + 1);
    size_t i = 0;
    // Each pass takes one pair and, unless the text ends there, one dash. "4F-0A" gives two bytes;
    // "4F0A" fails at the dash test, and "4F-" on the next pass, where no pair follows.
    while (true) {
        if (i + 2 > pOriginal.size()) throw MMOEncryptError(Kind::Format, "MD5Decrypt: not hex pairs");
        const int hi = HexDigit(pOriginal[i]), lo = HexDigit(pOriginal[i + 1]);
        if (hi < 0 || lo < 0) throw MMOEncryptError(Kind::Format, "MD5Decrypt: not hex pairs");
        bytes.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
        if (i == pOriginal.size()) break;
        if (pOriginal[i] != '-') throw MMOEncryptError(Kind::Format, "MD5Decrypt: not hex pairs");
        ++i;
    }
    return RunCipher(DesCbc(), false, s.DESKey, s.DESKey, bytes);
}

std::string MMOEncrypt::GenerateKey() {
    unsigned char key[8];
    if (RAND_bytes(key, sizeof key) != 1) throw MMOEncryptError(Kind::Cipher, "random key generation failed");
    std::string out;
    for (unsigned char b : key) out.push_back(b > 127 ? '?' : static_cast<char>(b));
    return out;
}

}  // namespace reward
