// How bridge values are encoded for the native SDK: the one encoder that the
// Android interface sends through and the recording interface records
// through, so tests above the Android layer check what the product sends.
// Out-of-range values saturate; they never wrap around.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sdk/enums.h"
#include "sdk/native_interface.h"

namespace engine {
class RectTransform;
}

namespace sdk {

// Vibration strength of shake(type, intensity):
//   f = float(type + 1) * intensity * 10 (32-bit float, in that order),
//   truncated toward zero, plus 20 * type * type.
// (1, 1) -> 40, (0, 1) -> 10, (1, 0.5) -> 30, (2, 0) -> 80. Every step
// saturates to the 32-bit range. nullopt for a non-finite intensity (nothing
// is sent).
std::optional<int64_t> ShakeValue(int shakeType, float intensity);

// Banner position sent by showBannerAd: 1 for the top, 2 for everything else.
int32_t BannerPosition(VLMBannerAlign align);

// Switch names of SetFunctionSwitchCalllback: member names joined by the separator.
inline constexpr const char* kFunctionSwitchSeparator = ",";
std::string FunctionSwitchNames(const std::vector<FunctionType>& keys);

// Native-ad placement: left and top (from the top edge) of the top-left
// corner, width and height, in screen pixels.
struct NativeAdPlacement {
    float left = 0, top = 0, width = 0, height = 0;
    bool operator==(const NativeAdPlacement&) const = default;
};
// With a camera, the top-left and bottom-right corners are projected through
// it. Without one the rectangle lies on a screen-space overlay: its corners
// are canvas units, scaled by rect.pixelsPerUnit into screen pixels and
// measured against rect.screenPixelHeight. nullopt when the rectangle does
// not land on a screen (no camera and no screen size, or a non-finite number).
std::optional<NativeAdPlacement> NativeAdRectangle(const VLMRect& rect, const VLMCamera& camera);

// The overlay rectangle of a user-interface object: its canvas corners, its
// canvas's scale and the current screen height (engine::Input).
VLMRect RectOf(const engine::RectTransform& rect);

}  // namespace sdk
