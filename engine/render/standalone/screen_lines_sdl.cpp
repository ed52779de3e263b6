/*
 * Reads every stored line, turns it into a rectangle of two triangles in window pixels, and sends
 * them all in one geometry call.
 */
#include "engine/render/standalone/screen_lines_sdl.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/screen_lines.h"

namespace engine {

int DrawScreenLines(SDL_Renderer* renderer, const WindowViewport& vp) {
    if (!renderer) return 0;
    std::vector<SDL_Vertex> verts;
    for (const ScreenLine& line : ScreenLines::All()) {
        const Vec2 a = vp.ScreenToWindow({line.from.x * vp.screenW, line.from.y * vp.screenH});
        const Vec2 b = vp.ScreenToWindow({line.to.x * vp.screenW, line.to.y * vp.screenH});
        const Vec2 d = b - a;
        const float len = glm::length(d);
        // Written as a negated test so that a NaN length is skipped too, before the division
        // below.
        if (!(len > 0.5f) || !std::isfinite(len)) continue;  // a tap, or nothing yet
        // Half the width to each side of the line: width 8 at scale 1.5 gives 6 window pixels
        // either way, 12 across.
        const Vec2 side = Vec2(-d.y, d.x) / len * (std::max(line.width, 1.0f) * vp.scale * 0.5f);
        auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
        const SDL_Color c{byte(line.color.r), byte(line.color.g), byte(line.color.b), byte(line.color.a)};
        const Vec2 q[4] = {a + side, b + side, b - side, a - side};
        for (int k : {0, 1, 2, 0, 2, 3}) verts.push_back(SDL_Vertex{{q[k].x, q[k].y}, c, {0, 0}});
    }
    if (verts.empty()) return 0;
    SDL_RenderGeometry(renderer, nullptr, verts.data(), static_cast<int>(verts.size()), nullptr, 0);
    return static_cast<int>(verts.size() / 3);
}

}  // namespace engine
