/*
 * Every call works on one process-wide list reached through Lines(), searched linearly by owner,
 * so lines stay in the order their owners first drew.
 */
#include "meshsplit/debug_lines.h"

#include <algorithm>

namespace SplitMesh {
namespace {
std::vector<DebugLine>& Lines() {
    static std::vector<DebugLine> lines;
    return lines;
}
}  // namespace

void DebugLines::Set(const DebugLine& line) {
    auto& lines = Lines();
    for (DebugLine& l : lines)
        if (l.owner == line.owner) {
            l = line;
            return;
        }
    lines.push_back(line);
}

void DebugLines::Remove(const void* owner) {
    auto& lines = Lines();
    lines.erase(std::remove_if(lines.begin(), lines.end(), [&](const DebugLine& l) { return l.owner == owner; }),
                lines.end());
}

// Returns the live list, not a copy: a later Set, Remove or Clear shows through it.
const std::vector<DebugLine>& DebugLines::All() { return Lines(); }
void DebugLines::Clear() { Lines().clear(); }

}  // namespace SplitMesh
