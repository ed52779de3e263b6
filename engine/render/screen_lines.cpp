/*
 * Keeps one program-wide list of screen lines with one entry per owner: Set replaces an owner's
 * line in place or appends it, and Remove drops it.
 */
#include "engine/render/screen_lines.h"

#include <algorithm>

namespace engine {
namespace {
// Built on first call, so it is ready even during other files' static initialisation.
std::vector<ScreenLine>& Lines() {
    static std::vector<ScreenLine> lines;
    return lines;
}
}  // namespace

void ScreenLines::Set(const ScreenLine& line) {
    auto& lines = Lines();
    for (ScreenLine& l : lines)
        if (l.owner == line.owner) {
            l = line;
            return;
        }
    lines.push_back(line);
}

void ScreenLines::Remove(const void* owner) {
    auto& lines = Lines();
    lines.erase(std::remove_if(lines.begin(), lines.end(), [&](const ScreenLine& l) { return l.owner == owner; }),
                lines.end());
}

const std::vector<ScreenLine>& ScreenLines::All() { return Lines(); }
void ScreenLines::Clear() { Lines().clear(); }

}  // namespace engine
