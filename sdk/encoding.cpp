#include "sdk/encoding.h"

#include <cmath>
#include <limits>

namespace sdk {

namespace {
int64_t SaturateToInt32(double v) {
    if (std::isnan(v)) return 0;
    constexpr double lo = std::numeric_limits<int32_t>::min();
    constexpr double hi = std::numeric_limits<int32_t>::max();
    if (v <= lo) return static_cast<int64_t>(lo);
    if (v >= hi) return static_cast<int64_t>(hi);
    return static_cast<int64_t>(std::trunc(v));
}
}  // namespace

int64_t ShakeValue(int shakeType, float intensity) {
    // 32-bit float steps as specified; the int + 1 is done wide so it cannot overflow.
    float f = static_cast<float>(static_cast<int64_t>(shakeType) + 1) * intensity;
    f = f * 10.0f;
    int64_t truncated = SaturateToInt32(static_cast<double>(f));
    double square = 20.0 * static_cast<double>(shakeType) * static_cast<double>(shakeType);
    int64_t extra = SaturateToInt32(square);
    return SaturateToInt32(static_cast<double>(truncated) + static_cast<double>(extra));
}

int32_t BannerPosition(VLMBannerAlign align) { return align == VLMBannerAlign::BannerCenterTopAlign ? 1 : 2; }

std::string FunctionSwitchNames(const std::vector<FunctionType>& keys) {
    std::string out;
    for (FunctionType k : keys) {
        if (!out.empty()) out += kFunctionSwitchSeparator;
        out += ToString(k);
    }
    return out;
}

NativeAdPlacement NativeAdRectangle(const VLMRect& rect, const VLMCamera& camera) {
    if (!camera.WorldToScreenPoint) return {};
    const engine::Vec2 topLeft = camera.WorldToScreenPoint(rect.worldCorners[1]);
    const engine::Vec2 bottomRight = camera.WorldToScreenPoint(rect.worldCorners[3]);
    NativeAdPlacement p;
    p.left = topLeft.x;
    p.top = camera.pixelHeight - topLeft.y;
    p.width = std::fabs(topLeft.x - bottomRight.x);
    p.height = std::fabs(topLeft.y - bottomRight.y);
    return p;
}

}  // namespace sdk
