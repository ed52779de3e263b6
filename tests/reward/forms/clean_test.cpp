// What the player types, as it is saved and sent: names and invitation codes trimmed, cut to their limits and
// free of control characters and broken bytes.
#include <gtest/gtest.h>

#include <string>

#include "reward/ui/mmo_fill.h"

namespace {

// Runs one table of typed strings through MMOCleanName and MMOCleanCode and compares each result
// with the row's two expected strings. Both get the same input, so a row shows where they differ:
// a name loses its inner spaces and is cut at 20 code points, a code keeps them and is cut at 16.
TEST(MMOClean, NamesAndCodesAreTrimmedCutAndFreeOfControlCharacters) {
    struct Case {
        const char* name;
        // A std::string, because the NUL row is built with an explicit length of 3; a char pointer
        // would end after its first letter.
        std::string typed;
        std::string wantName, wantCode;
    };
    const std::string twentyOne = "abcdefghijklmnopqrstu";
    std::string han;
    // The 21 characters take 63 bytes: 20 code points are 60 of them and 16 are 48, while a limit
    // of 20 bytes would split the seventh character.
    for (int i = 0; i < 21; ++i) han += "\xE5\x90\x8D";  // 名, three bytes each
    // In the row cut on a space, the first 16 characters end in that space, so the code is trimmed
    // after the cut too and keeps 15; the name drops the space first and still fills its 20.
    const Case cases[] = {
        {.name = "plain", .typed = "Kit", .wantName = "Kit", .wantCode = "Kit"},
        {.name = "spaces around", .typed = "  Kit \xC2\xA0", .wantName = "Kit", .wantCode = "Kit"},
        {.name = "ideographic space around", .typed = "\xE3\x80\x80Kit\xE3\x80\x80", .wantName = "Kit", .wantCode = "Kit"},
        // The cleaning replacement takes the name's inner spaces; a code keeps them.
        {.name = "inner space", .typed = "Kit Cat", .wantName = "KitCat", .wantCode = "Kit Cat"},
        {.name = "tab, newline, return", .typed = "K\ti\nt\r", .wantName = "Kit", .wantCode = "Kit"},
        {.name = "NUL, DEL and a C1 control", .typed = std::string("K\0i", 3) + "\x7F" + "t\xC2\x85", .wantName = "Kit",
         .wantCode = "Kit"},
        {.name = "escape sequence", .typed = "\x1B[31mKit", .wantName = "[31mKit", .wantCode = "[31mKit"},
        {.name = "broken bytes", .typed = "K\xFFi\xC3t\xED\xA0\x80", .wantName = "Kit", .wantCode = "Kit"},
        {.name = "overlong slash", .typed = "K\xC0\xAFit", .wantName = "Kit", .wantCode = "Kit"},
        {.name = "only white space", .typed = " \t \xC2\xA0 ", .wantName = "", .wantCode = ""},
        {.name = "only controls", .typed = "\x01\x02\x7F", .wantName = "", .wantCode = ""},
        {.name = "past both limits", .typed = twentyOne, .wantName = twentyOne.substr(0, 20),
         .wantCode = twentyOne.substr(0, 16)},
        {.name = "limits count code points", .typed = han, .wantName = han.substr(0, 20 * 3), .wantCode = han.substr(0, 16 * 3)},
        {.name = "a cut that ends on a space", .typed = "abcdefghijklmno pqrstu", .wantName = "abcdefghijklmnopqrst",
         .wantCode = "abcdefghijklmno"},
        {.name = "emoji and accents kept", .typed = "Zo\xC3\xAB \xF0\x9F\x98\x80", .wantName = "Zo\xC3\xAB\xF0\x9F\x98\x80",
         .wantCode = "Zo\xC3\xAB \xF0\x9F\x98\x80"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(reward::MMOCleanName(c.typed), c.wantName);
        EXPECT_EQ(reward::MMOCleanCode(c.typed), c.wantCode);
    }
}

}  // namespace
