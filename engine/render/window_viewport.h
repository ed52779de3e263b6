// WindowViewport: where the game's logical screen (Input::screenWidth x
// screenHeight pixels, origin bottom-left, y up) sits inside a window's
// drawable area (pixels, origin top-left, y down). The screen keeps its
// aspect: it is scaled to fit and centred, with bars on the two other sides.
#pragma once

#include "engine/core/math.h"

namespace engine {

struct WindowViewport {
    float scale = 1;       // window pixels per screen pixel
    float offsetX = 0;     // window pixels left of the screen
    float offsetY = 0;     // window pixels above the screen
    float screenW = 1080;  // logical screen size
    float screenH = 1920;

    // Fits a screen of screenW x screenH into a drawable of outW x outH.
    static WindowViewport Fit(float screenW, float screenH, float outW, float outH);

    // Screen pixels (y up) to window pixels (y down) and back.
    Vec2 ScreenToWindow(Vec2 screen) const {
        return {offsetX + screen.x * scale, offsetY + (screenH - screen.y) * scale};
    }
    Vec2 WindowToScreen(Vec2 window) const {
        return {(window.x - offsetX) / scale, screenH - (window.y - offsetY) / scale};
    }
    // Whether a window pixel lies on the screen (not on a bar).
    bool ContainsWindowPoint(Vec2 window) const;
    // The screen's rectangle in window pixels: x, y (top-left), width, height.
    Vec4 WindowRect() const { return {offsetX, offsetY, screenW * scale, screenH * scale}; }
};

}  // namespace engine
