// RunWindowLoop: the window build's frame loop. Each frame: SDL events into
// Input, one World::Step (the clock's fixed frame delta), the frame drawn
// and shown, then a wait so that frames follow each other in real time at
// the clock's rate (a slow frame is not made up for: the game slows down
// rather than jumping). While the window is open the device services are the
// window's (SDL's clipboard, the desktop's URL opener: window_device.h).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/render/standalone/window_renderer.h"

namespace engine {

class World;

struct WindowRunOptions {
    WindowConfig window;
    int64_t frames = -1;     // stop after this many frames (-1: until quit)
    std::string screenshot;  // BMP of the last frame, written before it is shown
    bool paced = true;       // false: as fast as it draws (tests)
    // Called once the window is open, before the first frame (sources that
    // must not start when there is no window attach here).
    std::function<void()> onOpen;
    // Called after each Step, before drawing (tests script the scene here).
    std::function<void(int64_t frame)> afterStep;
    // Called after each frame is drawn, before it is shown (tests read pixels here).
    std::function<void(int64_t frame, WindowRenderer& renderer)> afterDraw;
};

struct WindowRunResult {
    bool ok = false;  // false: the window could not open, or the screenshot failed
    std::string error;
    int64_t frames = 0;
};

WindowRunResult RunWindowLoop(World& world, const WindowRunOptions& options);

// Whether a window can be tried: SDL_VIDEODRIVER, DISPLAY or WAYLAND_DISPLAY is set.
bool DisplayAvailable();

}  // namespace engine
