/*
 * Exercises a byte-wise XOR with a repeating four-byte key, and the parser that turns hex text
 * into such a key.
 */
#include "engine/assets/scramble.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const engine::ScrambleKey kKey = {0x5a, 0x3c, 0x9e, 0x17};

TEST(ScrambleXor, XorsEachByteWithTheKeyByteOfItsIndexModFour) {
    // The lengths cover no data, less than one key, exactly one key, and a second round that stops
    // partway.
    for (size_t len : {0u, 1u, 4u, 7u}) {
        SCOPED_TRACE(len);
        std::vector<uint8_t> plain(len);
        for (size_t i = 0; i < len; ++i) plain[i] = static_cast<uint8_t>(0xA0 + i);
        std::vector<uint8_t> data = plain;
        engine::ScrambleXor(data, kKey);
        ASSERT_EQ(data.size(), len);
        // For example, byte 5 is 0xA5 and uses key byte 5 % 4 = 1, so 0xA5 ^ 0x3c gives 0x99.
        for (size_t i = 0; i < len; ++i) EXPECT_EQ(data[i], plain[i] ^ kKey[i % 4]) << "byte " << i;
        engine::ScrambleXor(data, kKey);
        EXPECT_EQ(data, plain);  // applied twice: the input again
    }
    // Byte 4 starts the key again: a run of zeros shows the key itself.
    std::vector<uint8_t> zeros(7, 0);
    engine::ScrambleXor(zeros, kKey);
    EXPECT_EQ(zeros, (std::vector<uint8_t>{0x5a, 0x3c, 0x9e, 0x17, 0x5a, 0x3c, 0x9e}));
}

TEST(ScrambleKey, ParsesEightHexDigitsOnly) {
    struct Case {
        const char* text;
        bool ok;
    };
    // A 0x prefix and capital letters are accepted. "5a3c 9e1" is eight characters long but has
    // only seven digits, so counting characters alone would not reject it.
    for (const Case& c :
         {Case{"5a3c9e17", true}, Case{"0x5A3C9E17", true}, Case{"5a3c9e1", false}, Case{"5a3c9e171", false},
          Case{"zz3c9e17", false}, Case{"", false}, Case{"5a3c 9e1", false}}) {
        SCOPED_TRACE(c.text);
        auto k = engine::ParseScrambleKey(c.text);
        ASSERT_EQ(k.has_value(), c.ok);
        if (c.ok) {
            EXPECT_EQ(*k, kKey);
        }
    }
}

}  // namespace
