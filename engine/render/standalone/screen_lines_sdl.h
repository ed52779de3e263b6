// Draws engine::ScreenLines into an SDL renderer: each line a quad of its
// width (screen pixels, scaled with the letterboxed screen), in its colour.
#pragma once

#include "engine/render/window_viewport.h"

struct SDL_Renderer;

namespace engine {

// Returns the triangles drawn (two per line of non-zero length).
int DrawScreenLines(SDL_Renderer* renderer, const WindowViewport& vp);

}  // namespace engine
