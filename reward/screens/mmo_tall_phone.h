// The tall-phone rule of the module's screens: on a phone with a notch the top edge of a screen moves down by
// kMMOTallPhoneInset canvas units.
//
// Models reported as "<family><major>,<minor>" decide by number: major 12 is tall except minor 8, major 10 is
// tall for minors 3 and 6, any other major above 10 is tall. Everything else (another family, a text that does
// not parse, an older or unknown model) is tall when the screen is more than 1.95 times as high as it is wide.
#pragma once

#include <string>

namespace reward {

inline constexpr const char* kMMOModelFamilyToken = "iPhone";
inline constexpr float kMMOTallPhoneInset = 80;  // canvas units the top edge moves down
inline constexpr float kMMOTallAspect = 1.95f;    // height / width above which an unknown model is tall

// pScreenWidth, pScreenHeight: pixels [Limit: > 0; a zero width is not tall].
bool MMOIsTallPhone(const std::string& pModel, float pScreenWidth, float pScreenHeight);

}  // namespace reward
