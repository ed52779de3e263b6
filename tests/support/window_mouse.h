// Window tests: a left-button press or release at a point of the phone
// screen (pixels, origin bottom-left), posted to SDL's own event queue so it
// reaches the game the way a real click does (letterbox and pixel density
// applied).
#pragma once

#include <SDL.h>

#include "engine/render/standalone/window_renderer.h"

namespace testsupport {

inline void PushMouse(engine::WindowRenderer& r, engine::Vec2 screen, bool down) {
    const engine::Vec2 w = r.viewport().ScreenToWindow(screen) / r.pixelDensity();
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.which = 0;
    e.button.x = static_cast<int>(w.x);
    e.button.y = static_cast<int>(w.y);
    SDL_PushEvent(&e);
}

}  // namespace testsupport
