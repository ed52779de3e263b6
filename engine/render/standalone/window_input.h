// WindowInput: SDL events into engine::Input.
//
// The left mouse button and the first finger are the primary pointer, in
// the game's screen pixels (origin bottom-left, y up) through the window's
// letterbox; touches synthesised as mouse events are ignored (the finger is
// already counted). Keys go in by their lower-case SDL names ("escape",
// "space", "left"). Closing the window or pressing escape asks the World to
// quit.
#pragma once

#include <cstdint>

#include "engine/render/window_viewport.h"

union SDL_Event;

namespace engine {

class World;

class WindowInput {
public:
    // Drains SDL's queue into Input. `viewport` maps drawable pixels to the
    // screen; `pixelDensity` is drawable pixels per window unit (mouse
    // events come in window units).
    void Pump(World& world, const WindowViewport& viewport, float pixelDensity);
    // One event (Pump calls it for each; tests call it with made-up events).
    void Handle(World& world, const SDL_Event& e, const WindowViewport& viewport, float pixelDensity, float drawableW,
                float drawableH);

    bool pointerDown() const { return down_; }

private:
    bool down_ = false;
    int64_t finger_ = -1;  // the finger that is the pointer, -1 none
};

}  // namespace engine
