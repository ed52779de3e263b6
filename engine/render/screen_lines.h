// ScreenLines: straight lines drawn over the scene, below the UI (a swipe's
// trail, a debug ray). Positions are normalised screen coordinates: 0..1
// across the logical screen (Input::screenWidth x screenHeight), origin
// bottom-left, y up; z is a view depth, kept for whoever needs it, and not
// used for drawing (the lines are drawn over everything of the scene).
//
// Each owner holds at most one line: Set replaces the owner's line, Remove
// drops it (owners remove theirs when they go). Main thread only; the window
// draws All() every frame, headless runs and tests read it.
#pragma once

#include <vector>

#include "engine/core/math.h"

namespace engine {

struct ScreenLine {
    const void* owner = nullptr;
    Vec3 from{0, 0, 0};  // normalised screen coordinates (see above)
    Vec3 to{0, 0, 0};
    Color color{1, 1, 1, 1};
    float width = 8;  // screen pixels [Limit: > 0]
};

class ScreenLines {
public:
    static void Set(const ScreenLine& line);
    static void Remove(const void* owner);
    static const std::vector<ScreenLine>& All();
    static void Clear();
};

}  // namespace engine
