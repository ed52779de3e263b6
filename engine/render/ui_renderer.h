// UI drawing helpers shared by window renderers (no SDL here): the polygon
// an Image shows for its fill settings, and the plain text of a label.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/image.h"

namespace engine {

// The shown part of a filled image in its unit square ((0,0) bottom-left,
// (1,1) top-right), as a convex-or-fan polygon: for radial fills the first
// point is the fan's centre. Empty when nothing shows (amount 0). Amounts
// are clamped to 0..1. Origins as in image.h.
std::vector<Vec2> FillPolygon(FillMethod method, int origin, bool clockwise, float amount);

// A point of the unit square on a quad given by its corners (bottom-left,
// top-left, top-right, bottom-right), bilinearly.
Vec2 MapUnitToQuad(const std::array<Vec2, 4>& corners, Vec2 uv);

// The text without rich-text tags (<b>, </color>, <size=40>, ...) when
// `richText`; unchanged otherwise. Unknown or unclosed '<' stays as written.
std::string PlainText(const std::string& text, bool richText);

}  // namespace engine
