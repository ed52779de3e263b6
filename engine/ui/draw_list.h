// The UI as a renderer sees it: every visible graphic of every canvas, in
// drawing order (back to front), with its corners in canvas units, the
// screen scale, its colour with the CanvasGroup alpha and the selectable
// tint applied, and the mask clip rectangle. Hit-testing walks the same list
// from the front.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Graphic;
class Canvas;
class Selectable;
class Mask;
class Material;

struct UiDrawItem {
    Graphic* graphic = nullptr;        // Image, RawImage or Text (dynamic_cast to read the kind)
    Canvas* canvas = nullptr;          // the sorting canvas
    std::array<Vec2, 4> corners{};     // canvas units: bottom-left, top-left, top-right, bottom-right
    float scaleFactor = 1;             // screen pixels per canvas unit
    Color color{1, 1, 1, 1};           // graphic colour x selectable tint, alpha x group alpha
    bool clipped = false;              // inside a Mask / RectMask2D
    Rect clipRect;                     // canvas units, valid when clipped
    bool visible = true;               // false: not drawn but hit-testable (mask graphic hidden)
    bool raycastable = false;          // raycastTarget and the groups above block raycasts
    Mat4 localToCanvas{1.0f};          // the graphic's rectangle space (pivot-relative) to canvas units
    Rect rect;                         // the graphic's rectangle in that space
    Selectable* selectable = nullptr;  // the control whose target this graphic is (state tint, sprite swap)
    int sortingOrder = 0;
    int depth = 0;  // index in the list
    std::shared_ptr<Material> material;  // Graphic::materialForRendering (its stencil rule)
    // Indices in the list of the graphics of the enabled masks above this graphic (not its own object's),
    // from the sorting canvas down: bit k of a stencil value stands for stencilMasks[k].
    std::vector<int> stencilMasks;
    // The enabled masks on the graphic's object and above it: a hit needs every one's IsRaycastLocationValid.
    std::vector<const Mask*> hitFilters;
};

// Also syncs every RectTransform met (see rect_transform.h).
std::vector<UiDrawItem> CollectUiDrawList(World& world);

}  // namespace engine
