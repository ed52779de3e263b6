/*
 * Collects labels in one process-wide buffer stamped with the World and frame that filled it.
 * Label restamps and empties the buffer when either differs, and LabelsOf returns a copy only
 * while both still match.
 */
#include "engine/ui/gui.h"

#include "engine/core/world.h"

namespace engine {

namespace {

struct Frame {
    const World* world = nullptr;
    int64_t frame = -1;
    std::vector<GuiLabel> labels;
};

Frame& Current() {
    static Frame f;
    return f;
}

}  // namespace

Color GUI::color{1, 1, 1, 1};
int GUI::fontSize = 14;

void GUI::Label(const Rect& rect, const std::string& text) {
    World* w = World::CurrentOrNull();
    if (!w) return;
    Frame& f = Current();
    const int64_t frame = w->clock().frameCount();
    if (f.world != w || f.frame != frame) {
        f.world = w;
        f.frame = frame;
        f.labels.clear();
    }
    // Style is captured here, so later changes to fontSize or color leave this label alone.
    f.labels.push_back({rect, text, fontSize, color});
}

std::vector<GuiLabel> GUI::LabelsOf(const World& world) {
    const Frame& f = Current();
    if (f.world != &world || f.frame != world.clock().frameCount()) return {};
    return f.labels;
}

}  // namespace engine
