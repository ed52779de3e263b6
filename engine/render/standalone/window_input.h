// WindowInput: SDL events into engine::Input.
//
// The left mouse button and the first finger are the primary pointer, in
// the game's screen pixels (origin bottom-left, y up) through the window's
// letterbox; touches synthesised as mouse events are ignored (the finger is
// already counted). Keys go in by their lower-case SDL names ("escape",
// "space", "left"). Closing the window or pressing escape asks the World to
// quit.
//
// While an InputField has the keyboard (InputField::Focused), SDL's text
// input is on and typed text goes to that field; backspace (repeating while
// held) deletes its last character, return or keypad enter ends editing
// (Submit), and escape ends editing instead of quitting. These keys then do
// not reach Input; every other key still does.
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
    // A key press that edits the focused field; false when no field has the keyboard or the key is not one.
    static bool EditKey(int sym);
    // Starts or stops SDL's text input to match whether a field has the keyboard.
    static void SyncTextInput();

    bool down_ = false;
    int64_t finger_ = -1;  // the finger that is the pointer, -1 none
};

}  // namespace engine
