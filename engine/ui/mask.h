// Masks and layout groups.
//
// Mask (with a Graphic on the same object) and RectMask2D clip drawing and
// hit-testing of everything below them to their rectangle (its bounding box
// in canvas units, for rotated masks too). A Mask with showMaskGraphic off
// hides its own graphic but still clips (and the graphic still takes hits);
// with maskGraphicHits off its own graphic never takes pointer hits, so the
// pointer reaches what lies below the clipping window (a scroll list's rows).
//
// A Mask also filters pointer hits: a graphic on the mask's object or below
// it is hit only where every enabled Mask on the way up to its canvas says
// IsRaycastLocationValid (the base always does: its rectangle already clips).
// A mask that answers false everywhere makes the whole subtree see-through
// for the pointer.
//
// Stencil rules: a graphic whose material for rendering (image.h) has the
// stencil comparison NotEqual is drawn everywhere except inside the masks
// above it whose bits its reference and read mask name (bit k is the k-th
// mask from the sorting canvas down), and is not clipped by those masks'
// rectangles. The window cuts the innermost such mask's graphic (its
// sprite's shape) out of the graphic, within the rectangles of the outer
// ones. MaskUtilities gives the stencil depth a graphic works its rule from.
//
// Layout groups place their active children that have a RectTransform (and
// no LayoutElement with ignoreLayout) from the top-left corner of their own
// rectangle, inside the padding: children get top-left anchors and pivot
// kept; their anchoredPosition is set so their rectangles line up. The UI's
// late pass (after LateUpdate) rebuilds every active group once per frame;
// Rebuild() does it at once.
#pragma once

#include "engine/core/world.h"
#include "engine/ui/image.h"

namespace engine {

class Camera;

class Mask : public Behaviour {
public:
    Mask() { hooks = 0; }
    Mask(const Mask&) = default;
    virtual ~Mask() = default;
    bool showMaskGraphic = true;
    bool maskGraphicHits = true;  // false: the graphic on the mask's object is never hit
    // Whether a pointer at `screenPoint` (screen pixels) may hit the graphics on and below this mask; the
    // camera is the canvas's event camera (none for screen-overlay canvases).
    virtual bool IsRaycastLocationValid(Vec2 screenPoint, const Camera* eventCamera) const {
        (void)screenPoint;
        (void)eventCamera;
        return true;
    }
    // Enabled, active and with a Graphic on its object: it masks.
    bool MaskEnabled() const;
    Graphic* graphic() const;
    static void Describe(TypeBuilder<Mask>& t);

protected:
    void OnEnable() override { MaskChanged(); }
    void OnDisable() override { MaskChanged(); }

private:
    void MaskChanged();  // every graphic on and below this object works its stencil out again
};

struct MaskUtilities {
    // The canvas a graphic under `t` is sorted with: the nearest canvas above (t's own included) that
    // overrides sorting, else the root canvas; none outside a canvas.
    static Canvas* FindRootSortOverrideCanvas(const Transform& t);
    // Enabled masks from t's parent up to and including `stopAfter` (all the way up when none).
    static int GetStencilDepth(const Transform& t, const Transform* stopAfter);
};

class RectMask2D : public Behaviour {
public:
    RectMask2D() { hooks = 0; }
    RectMask2D(const RectMask2D&) = default;
    static void Describe(TypeBuilder<RectMask2D>& t);
};

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutElement : public Component {
public:
    bool ignoreLayout = false;
    static void Describe(TypeBuilder<LayoutElement>& t);
};

class LayoutGroup : public Behaviour {
public:
    LayoutGroup() { hooks = 0; }
    LayoutGroup(const LayoutGroup&) = default;
    RectOffset padding;
    float spacing = 0;  // horizontal and vertical groups
    // Children placed, in sibling order.
    std::vector<RectTransform*> LayoutChildren() const;
    virtual void Rebuild() = 0;
};

class HorizontalLayoutGroup : public LayoutGroup {
public:
    void Rebuild() override;
    static void Describe(TypeBuilder<HorizontalLayoutGroup>& t);
};

class VerticalLayoutGroup : public LayoutGroup {
public:
    void Rebuild() override;
    static void Describe(TypeBuilder<VerticalLayoutGroup>& t);
};

// Cells of cellSize, row by row (constraintCount columns, 0 = as many as fit).
class GridLayoutGroup : public LayoutGroup {
public:
    Vec2 cellSize{100, 100};
    Vec2 gridSpacing{0, 0};
    int constraintCount = 0;
    void Rebuild() override;
    static void Describe(TypeBuilder<GridLayoutGroup>& t);
};

// Rebuilds every active layout group of the world, parents before children.
void RebuildUiLayouts(World& world);

}  // namespace engine
