// Lines the splitter draws over the scene (the swipe), kept for whatever
// draws overlays and for headless runs to inspect. Each owner holds one
// line, replaced when it draws again, so the last swipe stays until the next.
#pragma once

#include <vector>

#include "engine/core/math.h"

namespace SplitMesh {

struct DebugLine {
    const void* owner = nullptr;
    engine::Vec3 from{0, 0, 0};  // normalised screen coordinates (0..1), z: view depth
    engine::Vec3 to{0, 0, 0};
    engine::Color color;
};

class DebugLines {
public:
    static void Set(const DebugLine& line);
    static void Remove(const void* owner);
    static const std::vector<DebugLine>& All();
    static void Clear();
};

}  // namespace SplitMesh
