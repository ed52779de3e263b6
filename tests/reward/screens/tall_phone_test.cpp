// The tall-phone rule: model numbers first, the screen's aspect for everything they leave open.
#include <gtest/gtest.h>

#include "reward/screens/mmo_tall_phone.h"

namespace {

TEST(MMOTallPhone, ModelNumbersDecideAndTheAspectCoversTheRest) {
    struct Case {
        const char* name;
        const char* model;
        // The aspect is height over width, so 2400 by 1080 gives 2.22. A width of 0 would divide
        // to infinity and pass for a very tall screen, yet the table expects false there.
        float width, height;
        bool tall;
    };
    constexpr float kPhoneW = 1125, kTallH = 2436, kShortH = 2001;  // 2.165:1 and 1.779:1
    // Where a model number decides, the row pairs it with a screen that would give the opposite
    // answer: iPhone12,8 gets the tall screen and still yields false, iPhone11,2 gets the short
    // one and still yields true. iPhone10,1 appears with both screens, which shows that its answer
    // comes from the aspect. The row at 1950 by 1000 sits on the limit of 1.95 and pins the
    // comparison as strict.
    const Case cases[] = {
        {.name = "12,8 is not tall even on a tall screen", .model = "iPhone12,8", .width = kPhoneW,
         .height = kTallH, .tall = false},
        {.name = "12,1 is tall on any screen", .model = "iPhone12,1", .width = kPhoneW, .height = kShortH,
         .tall = true},
        {.name = "major 11 is tall", .model = "iPhone11,2", .width = kPhoneW, .height = kShortH, .tall = true},
        {.name = "major 14 is tall", .model = "iPhone14,5", .width = kPhoneW, .height = kShortH, .tall = true},
        {.name = "10,3 is tall", .model = "iPhone10,3", .width = kPhoneW, .height = kShortH, .tall = true},
        {.name = "10,6 is tall", .model = "iPhone10,6", .width = kPhoneW, .height = kShortH, .tall = true},
        {.name = "10,1 falls back to a short screen", .model = "iPhone10,1", .width = kPhoneW, .height = kShortH,
         .tall = false},
        {.name = "10,1 falls back to a tall screen", .model = "iPhone10,1", .width = kPhoneW, .height = kTallH,
         .tall = true},
        {.name = "major 9 falls back", .model = "iPhone9,1", .width = kPhoneW, .height = kShortH, .tall = false},
        {.name = "no comma falls back", .model = "iPhone12", .width = kPhoneW, .height = kTallH, .tall = true},
        {.name = "a part that does not parse falls back", .model = "iPhone1x,8", .width = kPhoneW,
         .height = kShortH, .tall = false},
        {.name = "another family: aspect", .model = "Pixel 7", .width = 1080, .height = 2400, .tall = true},
        {.name = "exactly 1.95 is not tall", .model = "Desktop", .width = 1000, .height = 1950, .tall = false},
        {.name = "a zero width is not tall", .model = "Desktop", .width = 0, .height = 1920, .tall = false},
    };
    // A mismatch prints the row's name and the loop goes on.
    for (const Case& c : cases) EXPECT_EQ(reward::MMOIsTallPhone(c.model, c.width, c.height), c.tall) << c.name;
}

}  // namespace
