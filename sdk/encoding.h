// How bridge values are encoded for the native SDK. Shared by the native
// interfaces so that every variant sends the same numbers and texts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sdk/enums.h"
#include "sdk/native_interface.h"

namespace sdk {

// Vibration strength of shake(type, intensity):
//   f = float(type + 1) * intensity * 10 (32-bit float, in that order),
//   truncated toward zero, plus 20 * type * type.
// (1, 1) -> 40, (0, 1) -> 10, (1, 0.5) -> 30, (2, 0) -> 80. Total: NaN reads
// as 0 and every step saturates to the 32-bit range instead of overflowing.
int64_t ShakeValue(int shakeType, float intensity);

// Banner position sent by showBannerAd: 1 for the top, 2 for everything else.
int32_t BannerPosition(VLMBannerAlign align);

// Switch names of SetFunctionSwitchCalllback: member names joined by the separator.
inline constexpr const char* kFunctionSwitchSeparator = ",";
std::string FunctionSwitchNames(const std::vector<FunctionType>& keys);

// Native-ad placement of a rectangle through a camera: left and top (from the
// top edge) of the top-left corner, width and height, in pixels.
struct NativeAdPlacement {
    float left = 0, top = 0, width = 0, height = 0;
};
NativeAdPlacement NativeAdRectangle(const VLMRect& rect, const VLMCamera& camera);

}  // namespace sdk
