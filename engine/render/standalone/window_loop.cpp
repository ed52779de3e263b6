/*
 * Opens the window, then repeats input, step, draw and present until the world quits or the frame
 * limit is reached. The result carries the frame count and the first reason for failure.
 */
#include "engine/render/standalone/window_loop.h"

#include <SDL.h>

#include <cstdlib>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/device/standalone/window_device.h"
#include "engine/render/standalone/window_input.h"

namespace engine {

bool DisplayAvailable() {
    for (const char* v : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}) {
        // A variable that is set but empty counts as not set.
        const char* s = std::getenv(v);
        if (s && *s) return true;
    }
    return false;
}

WindowRunResult RunWindowLoop(World& world, const WindowRunOptions& o) {
    WindowRunResult result;
    WindowRenderer renderer;
    if (!renderer.Open(o.window, &result.error)) return result;
    WindowInput input;
    ScopedWindowDeviceServices deviceServices;  // SDL's clipboard while the window is open
    const Uint64 freq = SDL_GetPerformanceFrequency();
    Uint64 next = SDL_GetPerformanceCounter();
    result.ok = true;
    if (o.onOpen) o.onOpen();
    while (!world.quitRequested()) {
        if (o.frames >= 0 && result.frames >= o.frames) break;
        input.Pump(world, renderer.viewport(), renderer.pixelDensity());
        if (world.quitRequested()) break;
        world.Step();
        ++result.frames;
        if (o.afterStep) o.afterStep(result.frames);
        renderer.Draw(world);
        if (o.afterDraw) o.afterDraw(result.frames, renderer);
        // Worked out after both callbacks, as either may have asked the world to quit. The picture
        // has to be saved before Present, after which the back buffer's content is undefined.
        const bool last = world.quitRequested() || (o.frames >= 0 && result.frames >= o.frames);
        if (last && !o.screenshot.empty()) {
            if (!renderer.SaveScreenshot(o.screenshot, &result.error)) result.ok = false;
        }
        renderer.Present();
        if (o.paced) {
            const double dt = world.clock().FrameDelta();
            // The deadline moves by one frame delta from the previous deadline, not from now, so
            // small delays do not add up. With 1000000 ticks a second and a delta of 0.02 it moves
            // by 20000.
            next += static_cast<Uint64>(dt * static_cast<double>(freq));
            const Uint64 now = SDL_GetPerformanceCounter();
            // Compared before subtracting, because the counters are unsigned and would wrap.
            if (now < next) {
                SDL_Delay(static_cast<Uint32>((next - now) * 1000 / freq));
            } else if (now - next > freq / 4) {
                next = now;  // far behind (a stall): start pacing afresh
            }
        }
    }
    if (!o.screenshot.empty() && result.ok && o.frames < 0 && result.frames == 0) {
        result.ok = false;
        result.error = "no frame was drawn for the screenshot";
    }
    return result;
}

}  // namespace engine
