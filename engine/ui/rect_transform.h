// RectTransform: the rectangle of a UI object, in reference-canvas units.
//
// It sits next to the object's Transform (a component of its own). The
// Transform stays the truth for the pose: localPosition, localRotation and
// localScale apply as usual, so tweens on the Transform (DOLocalMove,
// DOScale) move and scale the rectangle.
//
// Layout, as in common engines:
//   - the parent's rectangle (its RectTransform; a Canvas root is the whole
//     canvas; a parent without one counts as a zero-size rectangle at its
//     origin) is split by anchorMin/anchorMax (0..1 of the parent's size);
//   - the own size is parentSize * (anchorMax - anchorMin) + sizeDelta;
//   - the pivot (0..1 of the own size) is where the Transform's origin lies;
//   - anchoredPosition is the pivot's offset from the anchor reference point
//     (the anchors' rectangle at the pivot's fraction).
//
// anchoredPosition and localPosition are kept in sync:
//   localPosition.xy == anchorReference + anchoredPosition
// where anchorReference depends on the parent's rectangle and the anchors.
// A change made through the Transform (a tween, SetLocalPosition, a parent
// change keeping the world pose) is taken into anchoredPosition; a change of
// the parent's size or of the anchors keeps anchoredPosition and moves the
// Transform. The sync is lazy: every accessor below performs it, and the
// UI's frame pass does it for every live rectangle once per frame.
//
// Content: a node's "anchoredPosition" field wins over its "position"; a
// node without "anchoredPosition" but with a non-zero "position" keeps that
// position; otherwise anchoredPosition is (0, 0). An instantiated copy keeps
// the original's anchoredPosition under its new parent, unless its position
// is set before its first frame (Instantiate with a position). Re-parenting
// a live rectangle keeps its localPosition (SetParent's own rule).
//
// Canvas space: units of the root canvas's reference resolution, origin at
// the bottom-left of the screen, y up. A screen pixel p is the canvas point
// p / canvas.scaleFactor(). World space (Transform::position) of UI objects
// is screen pixels: the root canvas's Transform carries the screen offset
// and the scale (see canvas.h).
#pragma once

#include <array>
#include <optional>

#include "engine/core/object.h"
#include "engine/core/registry.h"

namespace engine {

class Canvas;
class Camera;

// An axis-aligned rectangle: position is its minimum corner.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vec2 size() const { return {width, height}; }
    // Edges inclusive.
    bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    bool Overlaps(const Rect& o) const;
    Rect Intersect(const Rect& o) const;  // empty (zero size) when they do not meet
    static Rect MinMax(Vec2 mn, Vec2 mx) { return {mn.x, mn.y, mx.x - mn.x, mx.y - mn.y}; }
    bool operator==(const Rect&) const = default;
};

enum class RectAxis { Horizontal = 0, Vertical = 1 };

class RectTransform : public Behaviour {
public:
    RectTransform();
    RectTransform(const RectTransform& o);

    // Plain layout data (read on demand; writing them moves the rectangle).
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};

    // Pivot offset from the anchor reference point (see above).
    Vec2 anchoredPosition() const;
    void SetAnchoredPosition(Vec2 p);
    // Lower-left and upper-right corners relative to the anchors' corners.
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);

    // The rectangle in local units, relative to the pivot (x = -pivot.x * width).
    Rect rect() const;
    // The parent's rectangle in its own local units (zero when there is none).
    Rect ParentRect() const;

    // Corners in canvas units: bottom-left, top-left, top-right, bottom-right.
    std::array<Vec2, 4> GetWorldCorners() const;
    // Bounding box of the world corners, in canvas units.
    Rect WorldRect() const;
    // Local (pivot-relative, own units) to canvas units and back.
    Mat4 LocalToCanvasMatrix() const;
    Vec2 LocalToCanvas(Vec2 local) const;
    bool CanvasToLocal(Vec2 canvasPoint, Vec2* local) const;  // false when the matrix is singular

    // The Canvas this rectangle is drawn by (nearest up the parents, itself included); null when none.
    Canvas* canvas() const;
    // Screen pixels of that canvas per canvas unit (1 without a canvas).
    float ScaleFactor() const;

    // Brings anchoredPosition and the Transform into agreement (see above).
    void Sync() const;
    // The same with the parent's rectangle already known (the UI's frame walk
    // measures parents first and passes them down).
    void SyncIn(const Rect& parentRect) const;
    Rect RectIn(const Rect& parentRect) const;
    bool IsRootCanvas() const;

    static void Describe(TypeBuilder<RectTransform>& t);

protected:
    void Awake() override { Sync(); }

private:
    Vec2 AnchorReference(const Rect& parentRect) const;
    void ApplyContentOffsets() const;

    mutable Vec2 anchored_{0, 0};
    mutable bool anchoredPending_ = false;  // set from content or before the first sync
    mutable bool synced_ = false;
    mutable Vec2 lastLocal_{0, 0};
    mutable Vec2 lastRef_{0, 0};
    mutable const Transform* lastParent_ = nullptr;
    // A copy (Instantiate) keeps anchoredPosition under its new parent unless
    // its position was set after the copy (Instantiate with a position).
    mutable bool copied_ = false;
    Vec2 copyLocal_{0, 0};
    // Offsets from content, applied once every field of the node is read.
    mutable std::optional<Vec2> contentOffsetMin_, contentOffsetMax_;
};

// Helpers of common engines.
struct RectTransformUtility {
    // Whether the screen point (pixels) lies inside the rectangle.
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint);
    // The screen point (pixels) as a local point of the rectangle (pivot-relative).
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint, Vec2* localPoint);
    // The familiar forms with a camera: canvases here are screen overlays, so
    // the camera is not used (pass null or the UI camera alike).
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint, const Camera*) {
        return RectangleContainsScreenPoint(rect, screenPoint);
    }
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint, const Camera*,
                                                   Vec2* localPoint) {
        return ScreenPointToLocalPointInRectangle(rect, screenPoint, localPoint);
    }
    // Screen pixels to canvas units of the rectangle's canvas and back.
    static Vec2 ScreenToCanvas(const RectTransform& rect, Vec2 screenPoint);
    static Vec2 CanvasToScreen(const RectTransform& rect, Vec2 canvasPoint);
};

}  // namespace engine
