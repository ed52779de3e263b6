// GUI: immediate-mode labels drawn over everything, from components' OnGUI
// hooks. A label lasts for the frame whose GUI pass drew it: the first label
// of a new frame (of the same or another World) drops the previous frame's.
// Rectangles are in screen pixels with the origin at the top left, y down
// (Input::screenWidth x screenHeight); the text starts at the rectangle's
// top-left corner and is not clipped to it. Headless runs only collect them;
// the window build draws LabelsOf(world) after the UI. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class World;

struct GuiLabel {
    Rect rect;  // screen pixels, top-left origin
    std::string text;
    int fontSize = 14;  // screen pixels
    Color color{1, 1, 1, 1};
};

class GUI {
public:
    // The style of the next labels, as a hook sets it (restore it afterwards).
    static Color color;
    static int fontSize;

    // Adds a label for the current World's frame; nothing without a World.
    static void Label(const Rect& rect, const std::string& text);
    // The labels of `world`'s latest frame that drew any (empty for another World).
    static std::vector<GuiLabel> LabelsOf(const World& world);
};

}  // namespace engine
