// Known vectors computed with the openssl command line, e.g.
//   printf '\xef\xbb\xbfhello' | openssl enc -aes-128-cbc -K <hex key> -iv <hex iv> -base64 -A
//   printf 'hello' | openssl enc -des-cbc -K <hex key> -iv <hex key> -provider legacy -provider default
#include <gtest/gtest.h>

#include <string>

#include "reward/mmo_encrypt.h"

using reward::MMOCipherSettings;
using reward::MMOEncrypt;
using reward::MMOEncryptError;
using Kind = reward::MMOEncryptError::Kind;

namespace {

// Returns the kind of the MMOEncryptError that the callable throws. An exception of another type
// isn't caught here, so it ends the test as a failure.
template <class F>
Kind ErrorKindOf(F&& f) {
    try {
        f();
    } catch (const MMOEncryptError& e) {
        return e.kind();
    }
    // ADD_FAILURE records the failure without returning, so the value below only satisfies the
    // signature. A caller that expects Kind::Cipher still fails when nothing was thrown.
    ADD_FAILURE() << "no MMOEncryptError thrown";
    return Kind::Cipher;
}

struct AesVector {
    const char* plain;
    const char* base64;
};

// Base64 text of the ciphertext with the byte order mark enciphered in front. "hello" is 3 + 5 = 8
// bytes, padded to one 16-byte block, hence 24 characters. The last three rows share their first
// 21 characters because their first blocks are equal and the key and IV don't change between
// calls.
const AesVector kAesVectors[] = {
    {"hello", "2lonKkcOzeEEQod6wL2bUg=="},
    {R"({"uid":"a","gameID":"b"})", "1T59m8EeEgF/Vd1M5PnDFs9baSaV7JOX1QPAjW6XCJE="},
    {"h\xC3\xA9llo w\xC3\xB6rld \xE2\x9C\x93", "D7g6GTmPATxRS8AYfM95WzkUZozFPLqLFv7F7kNgMog="},
    // 12 bytes + BOM fill one block; 13 and 28 need two; 29 needs three.
    {"123456789012", "K/82y7qZvphTucGjtg2qCQ=="},
    {"1234567890123", "2IJ3NTItRruwhU2GpfFNkuoCRKmkEd/zn0oP7u4+Zug="},
    {"1234567890123456789012345678", "2IJ3NTItRruwhU2GpfFNkgrgyEyeNNy8kYaz+3Pekbo="},
    {"12345678901234567890123456789", "2IJ3NTItRruwhU2GpfFNkpCUaoK9N/Opvsm/Q8DPpyBgFh6t3gILknrxwXfOMV6C"},
};

}  // namespace

TEST(MMOEncryptAes, MatchesOpenSslVectorsBothWays) {
    for (const auto& v : kAesVectors) {
        EXPECT_EQ(MMOEncrypt::AESEncrypt(v.plain), v.base64) << v.plain;
        EXPECT_EQ(MMOEncrypt::AESDecrypt(v.base64), v.plain) << v.plain;
    }
}

TEST(MMOEncryptAes, DecryptAcceptsTextWithoutByteOrderMark) {
    // Enciphered without the mark: a server that omits it is still read.
    EXPECT_EQ(MMOEncrypt::AESDecrypt("MbMYTCwkrJ/DUpes0mafpA=="), "hello");
    // A trailing line break in an HTTP body is not an error.
    EXPECT_EQ(MMOEncrypt::AESDecrypt("MbMYTCwkrJ/DUpes0mafpA==\r\n"), "hello");
}

// 5000 bytes plus the mark make 5003, padded to 5008, or 313 blocks. The running alphabet makes
// lost or swapped blocks visible, which a text of equal letters would not.
TEST(MMOEncryptAes, RoundTripsLongText) {
    std::string text(5000, 'x');
    for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('a' + i % 26);
    EXPECT_EQ(MMOEncrypt::AESDecrypt(MMOEncrypt::AESEncrypt(text)), text);
}

TEST(MMOEncryptAes, ErrorsByKind) {
    EXPECT_EQ(ErrorKindOf([] { MMOEncrypt::AESEncrypt(""); }), Kind::MissingArgument);
    EXPECT_EQ(ErrorKindOf([] { MMOEncrypt::AESDecrypt(""); }), Kind::MissingArgument);
    // Format covers text that isn't Base64: foreign characters here, then a length that isn't a
    // multiple of four, then padding before the end. Input that decodes but can't be deciphered is
    // Cipher instead.
    EXPECT_EQ(ErrorKindOf([] { MMOEncrypt::AESDecrypt("not base64!"); }), Kind::Format);
    EXPECT_EQ(ErrorKindOf([] { MMOEncrypt::AESDecrypt("abc"); }), Kind::Format);
    EXPECT_EQ(ErrorKindOf([] { MMOEncrypt::AESDecrypt("ab=c"); }), Kind::Format);
    // 15 bytes: not a whole block.
    EXPECT_EQ(ErrorKindOf([] { MMOEncrypt::AESDecrypt("AAAAAAAAAAAAAAAAAAAA"); }), Kind::Cipher);
    // A whole block whose last plaintext byte is 0: bad padding.
    EXPECT_EQ(ErrorKindOf([] { MMOEncrypt::AESDecrypt("N8kSmsqJA4xABt8sJfN9ZQ=="); }), Kind::Cipher);
}

// The settings are shared by all calls of MMOEncrypt, so the test saves them and puts them back at
// the end. Its checks are EXPECT, not ASSERT, because a failed ASSERT would return before the
// restore.
TEST(MMOEncryptAes, KeysAreSettings) {
    const MMOCipherSettings saved = MMOEncrypt::Settings();
    MMOCipherSettings other = saved;
    other.AESKey = "0123456789abcdef";
    MMOEncrypt::SetSettings(other);
    const std::string withOther = MMOEncrypt::AESEncrypt("hello");
    EXPECT_NE(withOther, "2lonKkcOzeEEQod6wL2bUg==");
    EXPECT_EQ(MMOEncrypt::AESDecrypt(withOther), "hello");

    // An empty key counts as a missing argument, while a key of the wrong length gets as far as a
    // cipher error.
    other.AESKey = "";
    MMOEncrypt::SetSettings(other);
    EXPECT_EQ(ErrorKindOf([] { MMOEncrypt::AESEncrypt("hello"); }), Kind::MissingArgument);
    other.AESKey = "short";
    MMOEncrypt::SetSettings(other);
    try {
        MMOEncrypt::AESEncrypt("hello");
        ADD_FAILURE() << "a 5-byte AES key was accepted";
    } catch (const MMOEncryptError& e) {
        EXPECT_EQ(e.kind(), Kind::Cipher);
        EXPECT_EQ(std::string(e.what()).find("short"), std::string::npos) << "key text leaked into the message";
    }
    MMOEncrypt::SetSettings(saved);
}

// MD5Encrypt is reversible DES-CBC here, written as upper-case hex pairs joined by dashes. No mark
// is added: "hello" pads from 5 to 8 bytes and stays one block, while the 11 bytes of the level
// text take two.
TEST(MMOEncryptDes, MatchesOpenSslVectorsBothWays) {
    const struct {
        const char* plain;
        const char* hex;
    } vectors[] = {
        {"", "82-D8-91-E4-47-0C-C6-2D"},
        {"hello", "55-7A-D6-90-34-6A-66-FA"},
        {R"({"level":3})", "50-60-32-BA-DD-40-B2-51-DA-7C-93-04-81-58-88-07"},
        {"h\xC3\xA9llo", "64-08-1E-6F-48-79-47-9B"},
    };
    for (const auto& v : vectors) {
        EXPECT_EQ(MMOEncrypt::MD5Encrypt(v.plain), v.hex) << v.plain;
        EXPECT_EQ(MMOEncrypt::MD5Decrypt(v.hex), v.plain) << v.plain;
    }
    // Empty text is allowed and becomes one full block of padding: 8 pairs of digits plus 7 dashes
    // are 23 characters.
    EXPECT_EQ(MMOEncrypt::MD5Encrypt("").size(), 23u);
    EXPECT_EQ(MMOEncrypt::MD5Decrypt("55-7a-d6-90-34-6a-66-fa"), "hello");  // lower case reads too
}

TEST(MMOEncryptDes, RoundTripsASaveFile) {
    const std::string save = R"({"version":42,"tasks":[{"k":1,"v":2}],"name":"Zo\u00eb"})";
    EXPECT_EQ(MMOEncrypt::MD5Decrypt(MMOEncrypt::MD5Encrypt(save)), save);
}

TEST(MMOEncryptDes, ErrorsByKind) {
    // Empty ciphertext is refused although empty plaintext is not, since even that enciphers to 23
    // characters.
    EXPECT_EQ(ErrorKindOf([] { MMOEncrypt::MD5Decrypt(""); }), Kind::MissingArgument);
    EXPECT_EQ(ErrorKindOf([] { MMOEncrypt::MD5Decrypt("5G-7A"); }), Kind::Format);
    EXPECT_EQ(ErrorKindOf([] { MMOEncrypt::MD5Decrypt("557AD690"); }), Kind::Format);
    EXPECT_EQ(ErrorKindOf([] { MMOEncrypt::MD5Decrypt("55-7A-"); }), Kind::Format);
    // Well-formed hex, but three bytes are not a whole 8-byte block, so the error comes from the
    // cipher and not from the format.
    EXPECT_EQ(ErrorKindOf([] { MMOEncrypt::MD5Decrypt("55-7A-D6"); }), Kind::Cipher);
    EXPECT_EQ(ErrorKindOf([] { MMOEncrypt::MD5Decrypt("E8-90-BB-40-65-5A-15-D6"); }), Kind::Cipher);  // bad pad
}

TEST(MMOEncryptHelpers, Base64AndDigest) {
    EXPECT_EQ(MMOEncrypt::Base64Encode(""), "");
    EXPECT_EQ(MMOEncrypt::Base64Encode("f"), "Zg==");
    EXPECT_EQ(MMOEncrypt::Base64Encode("fo"), "Zm8=");
    EXPECT_EQ(MMOEncrypt::Base64Encode("foo"), "Zm9v");
    EXPECT_EQ(MMOEncrypt::Base64Decode("Zg=="), "f");
    EXPECT_EQ(MMOEncrypt::Base64Decode("Zm8="), "fo");
    EXPECT_EQ(MMOEncrypt::Base64Decode("Zm9v"), "foo");
    // The expected string is built with an explicit length because a literal "\0" would convert to
    // an empty string and hide a lost zero byte.
    EXPECT_EQ(MMOEncrypt::Base64Decode(std::string("AA==")), std::string(1, '\0'));
    // A single Base64 digit carries 6 bits, too few for one byte.
    EXPECT_EQ(ErrorKindOf([] { MMOEncrypt::Base64Decode("Z==="); }), Kind::Format);
    EXPECT_EQ(MMOEncrypt::MD5Hex("hello"), "5d41402abc4b2a76b9719d911017c592");
}

TEST(MMOEncryptHelpers, GenerateKeyIsEightAsciiCharacters) {
    const std::string key = MMOEncrypt::GenerateKey();
    ASSERT_EQ(key.size(), 8u);
    // The cast matters where char is signed: a byte above 127 would be negative there and pass the
    // bound.
    for (char c : key) EXPECT_LE(static_cast<unsigned char>(c), 127u);
}
