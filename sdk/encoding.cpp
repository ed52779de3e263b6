#include "sdk/encoding.h"

#include <cmath>
#include <limits>

#include "engine/input/input.h"
#include "engine/ui/rect_transform.h"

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

std::optional<int64_t> ShakeValue(int shakeType, float intensity) {
    if (!std::isfinite(intensity)) return std::nullopt;
    // 32-bit float steps in the documented order; the int + 1 is done wide so it cannot overflow.
    float f = static_cast<float>(static_cast<int64_t>(shakeType) + 1) * intensity;
    f = f * 10.0f;
    const int64_t truncated = SaturateToInt32(static_cast<double>(f));
    const double square = 20.0 * static_cast<double>(shakeType) * static_cast<double>(shakeType);
    const int64_t extra = SaturateToInt32(square);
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

std::optional<NativeAdPlacement> NativeAdRectangle(const VLMRect& rect, const VLMCamera& camera) {
    engine::Vec2 topLeft, bottomRight;
    float screenHeight = 0;
    if (camera.WorldToScreenPoint) {
        topLeft = camera.WorldToScreenPoint(rect.worldCorners[1]);
        bottomRight = camera.WorldToScreenPoint(rect.worldCorners[3]);
        screenHeight = camera.pixelHeight;
    } else {
        if (!(rect.screenPixelHeight > 0) || !(rect.pixelsPerUnit > 0)) return std::nullopt;
        topLeft = engine::Vec2(rect.worldCorners[1]) * rect.pixelsPerUnit;
        bottomRight = engine::Vec2(rect.worldCorners[3]) * rect.pixelsPerUnit;
        screenHeight = rect.screenPixelHeight;
    }
    NativeAdPlacement p;
    p.left = topLeft.x;
    p.top = screenHeight - topLeft.y;
    p.width = std::fabs(topLeft.x - bottomRight.x);
    p.height = std::fabs(topLeft.y - bottomRight.y);
    if (!std::isfinite(p.left) || !std::isfinite(p.top) || !std::isfinite(p.width) || !std::isfinite(p.height))
        return std::nullopt;
    return p;
}

VLMRect RectOf(const engine::RectTransform& rect) {
    VLMRect r;
    const auto corners = rect.GetWorldCorners();
    for (size_t i = 0; i < corners.size(); ++i) r.worldCorners[i] = engine::Vec3(corners[i], 0);
    r.pixelsPerUnit = rect.ScaleFactor();
    r.screenPixelHeight = static_cast<float>(engine::Input::screenHeight());
    return r;
}

}  // namespace sdk
