/*
 * Checks the conversion between UTF-8 and UTF-16 in both directions. Valid text must survive a
 * round trip unchanged, and malformed input must turn into U+FFFD without failing or swallowing
 * the valid characters beside it.
 */
#include <gtest/gtest.h>

#include "engine/java/utf16.h"

namespace engine::java {
namespace {

TEST(Utf16, ValidTextRoundTripsIncludingSurrogatePairs) {
    // The last entry gives its length, 10, because a plain literal would end at the embedded NUL.
    // F4 8F BF BF is U+10FFFF, the highest code point.
    const std::string texts[] = {"",
                                 "plain ascii",
                                 "caf\xC3\xA9",
                                 "\xE4\xBD\xA0\xE5\xA5\xBD\xE4\xB8\x96\xE7\x95\x8C",
                                 "\xF0\x9F\x98\x80 smile",
                                 "\xF4\x8F\xBF\xBF",
                                 std::string("nul\0inside", 10)};
    for (const auto& t : texts) EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(t)), t);
    // U+1F600 less 0x10000 is 0xF600: its top ten bits, 0x3D, give D83D and its low ten, 0x200,
    // give DE00.
    EXPECT_EQ(Utf8ToUtf16("\xF0\x9F\x98\x80"), (std::u16string{0xD83D, 0xDE00}));
}

struct BadUtf8 {
    std::string in;
    std::u16string out;
};

TEST(Utf16, InvalidUtf8BecomesReplacementCharacters) {
    // The number of replacements matters too: C0 AF gives two, while the three bytes of an encoded
    // surrogate give one.
    const BadUtf8 cases[] = {
        {"a\xFF"
         "b",
         u"a\uFFFDb"},        // byte that never starts a sequence
        {"\xC3", u"\uFFFD"},  // truncated at the end
        {"\xE4\xBD"
         "x",
         u"\uFFFDx"},                     // truncated before an ASCII byte, which survives
        {"\xC0\xAF", u"\uFFFD\uFFFD"},    // overlong encoding
        {"\xED\xA0\x80", u"\uFFFD"},      // an encoded surrogate (modified UTF-8 style)
        {"\xF4\x90\x80\x80", u"\uFFFD"},  // beyond U+10FFFF
        {"\x80\x80", u"\uFFFD\uFFFD"},    // stray continuation bytes
    };
    for (const auto& c : cases) EXPECT_EQ(Utf8ToUtf16(c.in), c.out) << c.in;
}

TEST(Utf16, UnpairedSurrogatesBecomeReplacementCharacters) {
    EXPECT_EQ(Utf16ToUtf8(std::u16string{0xD83D}), "\xEF\xBF\xBD");
    EXPECT_EQ(Utf16ToUtf8(std::u16string{0xDE00, u'a'}),
              "\xEF\xBF\xBD"
              "a");
    // A high surrogate followed by a normal unit must not consume it, so the 'a' stays.
    EXPECT_EQ(Utf16ToUtf8(std::u16string{0xD83D, u'a'}),
              "\xEF\xBF\xBD"
              "a");
}

}  // namespace
}  // namespace engine::java
