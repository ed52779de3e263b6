/*
 * Fits the logical screen into a drawable, replacing sizes that are not positive so the scale
 * never divides by zero.
 */
#include "engine/render/window_viewport.h"

#include <algorithm>

namespace engine {

WindowViewport WindowViewport::Fit(float screenW, float screenH, float outW, float outH) {
    WindowViewport v;
    v.screenW = screenW > 0 ? screenW : 1;
    v.screenH = screenH > 0 ? screenH : 1;
    const float w = std::max(outW, 1.0f), h = std::max(outH, 1.0f);
    // The tighter axis wins: 1080 x 1920 in 1000 x 800 gives about 0.417, with 275-pixel side
    // bars.
    v.scale = std::min(w / v.screenW, h / v.screenH);
    v.offsetX = (w - v.screenW * v.scale) * 0.5f;
    v.offsetY = (h - v.screenH * v.scale) * 0.5f;
    return v;
}

bool WindowViewport::ContainsWindowPoint(Vec2 p) const {
    return p.x >= offsetX && p.y >= offsetY && p.x < offsetX + screenW * scale && p.y < offsetY + screenH * scale;
}

}  // namespace engine
