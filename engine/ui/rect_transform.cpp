/*
 * Keeps a rectangle's anchored position and its Transform's localPosition in agreement, and maps
 * points between local, canvas and screen space. Either side may be written, so Sync compares the
 * Transform with the values it last saw, decides which side changed and updates the other. It runs
 * from const getters and matrix queries, so reading a position can move the Transform. Sizes are
 * never stored: they are derived from the parent's rectangle on each call, up to the root canvas,
 * which supplies its own size.
 */
#include "engine/ui/rect_transform.h"
#include "engine/ui/fast_cast.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/ui/canvas.h"

namespace engine {

// Inclusive comparisons make rectangles that merely share an edge overlap.
bool Rect::Overlaps(const Rect& o) const {
    return xMin() <= o.xMax() && o.xMin() <= xMax() && yMin() <= o.yMax() && o.yMin() <= yMax();
}

Rect Rect::Intersect(const Rect& o) const {
    Vec2 mn = glm::max(min(), o.min());
    Vec2 mx = glm::min(max(), o.max());
    // Disjoint rectangles give an empty one instead of negative sizes.
    if (mx.x < mn.x || mx.y < mn.y) return {mn.x, mn.y, 0, 0};
    return MinMax(mn, mx);
}

namespace {

Mat4 LocalMatrix(const Transform& t) {
    // Composed so that a point is scaled first, then rotated, then moved.
    Mat4 m = glm::translate(Mat4(1.0f), t.localPosition());
    m = m * glm::mat4_cast(t.localRotation());
    return glm::scale(m, t.localScale());
}

// Canvas matrix of any transform: objects without a rectangle still pass on their pose.
Mat4 CanvasMatrixOf(const Transform& t) {
    if (auto* rt = detail::Get<RectTransform>(t.gameObject())) return rt->LocalToCanvasMatrix();
    if (Transform* p = t.parent()) return CanvasMatrixOf(*p) * LocalMatrix(t);
    return LocalMatrix(t);
}

bool IsRootCanvasObject(const GameObject& g) {
    auto* c = detail::Get<Canvas>(g);
    return c && c->isRootCanvas();
}

}  // namespace

RectTransform::RectTransform() { hooks = 0; }

RectTransform::RectTransform(const RectTransform& o)
    : Behaviour(o),
      anchorMin(o.anchorMin),
      anchorMax(o.anchorMax),
      pivot(o.pivot),
      sizeDelta(o.sizeDelta),
      anchored_(o.anchored_),
      anchoredPending_(o.anchoredPending_),
      synced_(o.synced_),
      lastLocal_(o.lastLocal_),
      lastRef_(o.lastRef_),
      lastParent_(o.lastParent_),
      contentOffsetMin_(o.contentOffsetMin_),
      contentOffsetMax_(o.contentOffsetMax_) {
    hooks = 0;
    // The copy's Transform already holds the original's localPosition; the
    // original is not synced here (that would move it after the copy).
    if (o.HasOwner()) {
        Vec2 lp(o.transform().localPosition());
        copyLocal_ = lp;
        copied_ = true;
        if (o.synced_) {
            // If the original moved since its last sync, its anchored_ is stale, so the position
            // is derived again from the reference of that sync.
            anchored_ = lp != o.lastLocal_ ? lp - o.lastRef_ : o.anchored_;
            anchoredPending_ = true;
        }
    }
    // Forces the copy through the first-sync branch of SyncIn, where copyLocal_ shows whether it
    // was placed elsewhere after copying.
    synced_ = false;
}

void RectTransform::ApplyContentOffsets() const {
    if (!contentOffsetMin_ && !contentOffsetMax_) return;
    auto* self = const_cast<RectTransform*>(this);
    // The same arithmetic as SetOffsetMin/Max, on the not yet synced values.
    if (contentOffsetMin_) {
        // Moves one edge and keeps the opposite one. With pivot 0.5, size 100 and anchored 0 the
        // low edge is -50; asking for -30 gives offset 20, size 80 and anchored 10, so the high
        // edge stays at 50. The max step then works on these updated values.
        Vec2 offset = *contentOffsetMin_ - (anchored_ - self->sizeDelta * pivot);
        self->sizeDelta -= offset;
        anchored_ += offset * (Vec2(1, 1) - pivot);
    }
    if (contentOffsetMax_) {
        Vec2 offset = *contentOffsetMax_ - (anchored_ + self->sizeDelta * (Vec2(1, 1) - pivot));
        self->sizeDelta += offset;
        anchored_ += offset * pivot;
    }
    // Clearing them makes this a one-time step, so later edits to size or position are not
    // overridden.
    contentOffsetMin_.reset();
    contentOffsetMax_.reset();
    anchoredPending_ = true;
    synced_ = false;
}

Rect RectTransform::ParentRect() const {
    if (!HasOwner()) return {};
    Transform* p = transform().parent();
    if (!p) return {};
    if (auto* prt = detail::Get<RectTransform>(p->gameObject())) return prt->rect();
    return {};
}

bool RectTransform::IsRootCanvas() const { return HasOwner() && IsRootCanvasObject(gameObject()); }

Rect RectTransform::rect() const {
    ApplyContentOffsets();
    if (IsRootCanvas()) {
        Vec2 size = detail::Get<Canvas>(gameObject())->size();
        return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    }
    return RectIn(ParentRect());
}

Rect RectTransform::RectIn(const Rect& parentRect) const {
    ApplyContentOffsets();
    // Anchors stretch with the parent and sizeDelta adds to that: a parent width of 400 with
    // anchors 0 to 1 and sizeDelta -20 gives 380.
    Vec2 size = parentRect.size() * (anchorMax - anchorMin) + sizeDelta;
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Vec2 RectTransform::AnchorReference(const Rect& pr) const {
    // The reference is the point at the pivot's fraction between the anchors. For a parent
    // spanning -200 to 200, anchors 0.25 and 0.75 with pivot 0.5 give f = 0.5 and reference 0.
    Vec2 f = anchorMin + (anchorMax - anchorMin) * pivot;
    return pr.min() + f * pr.size();
}

void RectTransform::Sync() const {
    ApplyContentOffsets();
    if (!HasOwner() || IsRootCanvasObject(gameObject())) return;  // the screen places a root canvas
    SyncIn(ParentRect());
}

void RectTransform::SyncIn(const Rect& parentRect) const {
    ApplyContentOffsets();
    if (!HasOwner()) return;
    Transform& t = transform();
    const Transform* parent = t.parent();
    Vec2 ref = AnchorReference(parentRect);
    Vec3 lp3 = t.localPosition();
    Vec2 lp(lp3);
    // On the first sync a pending anchored value wins over the Transform, unless a copy was moved
    // after it was made. With nothing pending, a non-zero localPosition is adopted, and a zero one
    // leaves anchored_ as it is.
    if (!synced_) {
        if (copied_ && lp != copyLocal_)
            anchored_ = lp - ref;  // placed explicitly after the copy
        else if (!anchoredPending_ && lp != Vec2(0, 0))
            anchored_ = lp - ref;
        synced_ = true;
        copied_ = false;
    } else if (parent != lastParent_) {
        anchored_ = lp - ref;  // re-parented: the Transform says where it is
    } else if (lp != lastLocal_) {
        // Uses the old reference so that a parent resize in the same interval still takes effect.
        // Moved from 10 to 30 with lastRef_ 0 and ref now 50, anchored_ becomes 30 and the
        // rectangle ends at 80.
        anchored_ = lp - lastRef_;  // moved through the Transform (a tween)
    }
    anchoredPending_ = false;
    // When only the parent's size changed, anchored_ is untouched and the new reference carries
    // the rectangle along. Depth is preserved, as anchoring covers x and y only.
    Vec2 want = ref + anchored_;
    if (want != lp) {
        t.SetLocalPosition(Vec3(want, lp3.z));
        lp = want;
    }
    // These three are the baseline for the next comparison and must be stored after the write
    // above, or that write would look like an outside move.
    lastParent_ = parent;
    lastRef_ = ref;
    lastLocal_ = lp;
}

Vec2 RectTransform::anchoredPosition() const {
    Sync();
    return anchored_;
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
    // Absorbs any outside move first; otherwise the second Sync would take it for a newer change
    // and overwrite p. If no sync was possible, the value stays pending for the first one.
    Sync();
    anchored_ = p;
    if (!HasOwner() || !synced_) {
        anchoredPending_ = true;
        return;
    }
    Sync();
}

Vec2 RectTransform::offsetMin() const { return anchoredPosition() - sizeDelta * pivot; }
Vec2 RectTransform::offsetMax() const { return anchoredPosition() + sizeDelta * (Vec2(1, 1) - pivot); }

void RectTransform::SetOffsetMin(Vec2 v) {
    // The offset has to be taken before sizeDelta changes, because offsetMin() depends on it.
    Vec2 offset = v - offsetMin();
    sizeDelta -= offset;
    SetAnchoredPosition(anchoredPosition() + offset * (Vec2(1, 1) - pivot));
}

void RectTransform::SetOffsetMax(Vec2 v) {
    Vec2 offset = v - offsetMax();
    sizeDelta += offset;
    SetAnchoredPosition(anchoredPosition() + offset * pivot);
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    int i = static_cast<int>(axis);
    Vec2 parentSize = ParentRect().size();
    Vec2 keep = anchoredPosition();
    // Solves the size formula of RectIn for sizeDelta: size 150 in a parent of 400 with anchors 0
    // to 1 stores -250.
    sizeDelta[i] = size - parentSize[i] * (anchorMax[i] - anchorMin[i]);
    SetAnchoredPosition(keep);
}

Mat4 RectTransform::LocalToCanvasMatrix() const {
    if (!HasOwner()) return Mat4(1.0f);
    if (IsRootCanvasObject(gameObject())) {
        detail::Get<Canvas>(gameObject())->SyncRootTransform();
        Vec2 size = detail::Get<Canvas>(gameObject())->size();
        // rect() places the low corner at -pivot * size, so this shift puts it at canvas point (0,
        // 0).
        return glm::translate(Mat4(1.0f), Vec3(size * pivot, 0));
    }
    Sync();
    const Transform& t = transform();
    Mat4 local = LocalMatrix(t);
    if (Transform* p = t.parent()) return CanvasMatrixOf(*p) * local;
    return local;
}

Vec2 RectTransform::LocalToCanvas(Vec2 local) const {
    Vec4 p = LocalToCanvasMatrix() * Vec4(local, 0, 1);
    return {p.x, p.y};
}

bool RectTransform::CanvasToLocal(Vec2 canvasPoint, Vec2* local) const {
    Mat4 m = LocalToCanvasMatrix();
    // The rectangle's plane is z = 0 in its own space: solve the 2D part.
    float a = m[0][0], b = m[1][0], c = m[0][1], d = m[1][1];
    float det = a * d - b * c;
    // A scale of zero on either axis flattens the rectangle and leaves no inverse; *local is then
    // not written.
    if (std::abs(det) < 1e-12f) return false;
    Vec2 q = canvasPoint - Vec2(m[3][0], m[3][1]);
    if (local) *local = {(d * q.x - b * q.y) / det, (-c * q.x + a * q.y) / det};
    return true;
}

std::array<Vec2, 4> RectTransform::GetWorldCorners() const {
    Rect r = rect();
    Mat4 m = LocalToCanvasMatrix();
    auto map = [&](float x, float y) {
        Vec4 p = m * Vec4(x, y, 0, 1);
        return Vec2(p.x, p.y);
    };
    // Counter to the usual x-first order, this runs low-left, high-left, high-right, low-right,
    // and rotation turns the corners without reordering them.
    return {map(r.xMin(), r.yMin()), map(r.xMin(), r.yMax()), map(r.xMax(), r.yMax()), map(r.xMax(), r.yMin())};
}

Rect RectTransform::WorldRect() const {
    auto c = GetWorldCorners();
    // Gives the axis-aligned bounds, which exceed a rotated rectangle: a 100x100 square turned by
    // 45 degrees measures about 141 each way.
    Vec2 mn = c[0], mx = c[0];
    for (auto& p : c) {
        mn = glm::min(mn, p);
        mx = glm::max(mx, p);
    }
    return Rect::MinMax(mn, mx);
}

Canvas* RectTransform::canvas() const { return HasOwner() ? detail::GetInParent<Canvas>(gameObject()) : nullptr; }

float RectTransform::ScaleFactor() const {
    Canvas* c = canvas();
    if (!c) return 1;
    Canvas* root = c;
    while (true) {
        // Each search begins one object above the last canvas found, so the loop climbs to the
        // outermost canvas, whose factor applies to all nested ones.
        Transform* p = root->transform().parent();
        Canvas* up = p ? detail::GetInParent<Canvas>(p->gameObject()) : nullptr;
        if (!up) break;
        root = up;
    }
    return root->scaleFactor();
}

// ---------------------------------------------------------------- utility

Vec2 RectTransformUtility::ScreenToCanvas(const RectTransform& rect, Vec2 screenPoint) {
    // At scale factor 2, screen x 300 is canvas x 150.
    return screenPoint / rect.ScaleFactor();
}

Vec2 RectTransformUtility::CanvasToScreen(const RectTransform& rect, Vec2 canvasPoint) {
    return canvasPoint * rect.ScaleFactor();
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint,
                                                              Vec2* localPoint) {
    return rect.CanvasToLocal(ScreenToCanvas(rect, screenPoint), localPoint);
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint) {
    Vec2 local;
    // A rectangle that cannot be inverted contains no point, and local holds no result to test.
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, &local)) return false;
    return rect.rect().Contains(local);
}

}  // namespace engine
