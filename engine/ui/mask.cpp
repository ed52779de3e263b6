/*
 * Finds how deeply a graphic is masked and positions the children of layout groups. Enabling or
 * disabling a mask marks the graphics in its subtree, and the stencil depth is then counted by
 * walking up the parents. Layout groups share one routine that picks the children and one that
 * converts top-left offsets into anchored positions. RebuildUiLayouts runs the groups from the
 * outermost inwards.
 */
#include "engine/ui/mask.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/canvas.h"
#include "engine/ui/fast_cast.h"

namespace engine {

Graphic* Mask::graphic() const { return HasOwner() ? detail::Get<Graphic>(gameObject()) : nullptr; }

bool Mask::MaskEnabled() const { return HasOwner() && isActiveAndEnabled() && graphic() != nullptr; }

void Mask::MaskChanged() {
    if (!HasOwner()) return;
    // An explicit stack replaces recursion. The walk descends through every child without testing
    // whether it is active.
    std::vector<Transform*> todo{&transform()};
    while (!todo.empty()) {
        Transform* t = todo.back();
        todo.pop_back();
        detail::ForEach<Graphic>(t->gameObject(), [](Graphic& g) { g.RecalculateMasking(); });
        for (Transform* ch : t->children()) todo.push_back(ch);
    }
}

Canvas* MaskUtilities::FindRootSortOverrideCanvas(const Transform& t) {
    Canvas* found = nullptr;
    for (const Transform* p = &t; p; p = p->parent()) {
        Canvas* c = detail::Get<Canvas>(p->gameObject());
        if (!c || !c->isActiveAndEnabled()) continue;
        // Without an overriding canvas the loop runs to the top, so the last one stored is the
        // outermost active canvas.
        found = c;
        if (c->overrideSorting) break;
    }
    return found;
}

int MaskUtilities::GetStencilDepth(const Transform& t, const Transform* stopAfter) {
    int depth = 0;
    // The climb starts at the parent, so it would never meet stopAfter if t were that object and
    // would count masks beyond it.
    if (&t == stopAfter) return 0;
    for (const Transform* p = t.parent(); p; p = p->parent()) {
        bool masks = false;
        // Several enabled masks on one object still add a single level.
        detail::ForEach<Mask>(p->gameObject(), [&](Mask& m) { masks = masks || m.MaskEnabled(); });
        if (masks) ++depth;
        if (p == stopAfter) break;
    }
    return depth;
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    if (!HasOwner()) return out;
    for (Transform* ch : transform().children()) {
        GameObject& g = ch->gameObject();
        // Tests the child's own flag, not its ancestors', so children can still be laid out while
        // the group itself is inactive.
        if (g.IsDestroyed() || !g.activeSelf()) continue;
        auto* rt = g.GetComponent<RectTransform>();
        if (!rt) continue;
        if (auto* le = g.GetComponent<LayoutElement>(); le && le->ignoreLayout) continue;
        out.push_back(rt);
    }
    return out;
}

namespace {
// Top-left anchors with the current size kept; the pivot stays.
Vec2 PinTopLeft(RectTransform& rt) {
    // The size must be read before the anchors change, since stretched anchors contribute to it.
    // Once both anchors coincide, sizeDelta alone is the size.
    Vec2 size = rt.rect().size();
    rt.anchorMin = rt.anchorMax = Vec2(0, 1);
    rt.sizeDelta = size;
    return size;
}

void Place(RectTransform& rt, float left, float top, Vec2 size) {
    // Turns the distance from the top-left corner into the pivot's position, with y pointing up.
    // With left 10, top 5, size 100x40 and a centred pivot, the result is (60, -25).
    rt.SetAnchoredPosition({left + rt.pivot.x * size.x, -top - (1 - rt.pivot.y) * size.y});
}

// The group's own rectangle measured from its top-left corner: children
// anchored there line up with it whatever the group's pivot.
}  // namespace

void HorizontalLayoutGroup::Rebuild() {
    float x = static_cast<float>(padding.left);
    for (RectTransform* rt : LayoutChildren()) {
        Vec2 size = PinTopLeft(*rt);
        Place(*rt, x, static_cast<float>(padding.top), size);
        x += size.x + spacing;
    }
}

void VerticalLayoutGroup::Rebuild() {
    float y = static_cast<float>(padding.top);
    for (RectTransform* rt : LayoutChildren()) {
        Vec2 size = PinTopLeft(*rt);
        Place(*rt, static_cast<float>(padding.left), y, size);
        y += size.y + spacing;
    }
}

void GridLayoutGroup::Rebuild() {
    auto* own = GetComponent<RectTransform>();
    float width = own ? own->rect().width : 0;
    int cols = constraintCount;
    if (cols <= 0) {
        // n columns need only n - 1 gaps, so one gap is added before dividing by the step. Width
        // 320 with cells of 100 and gaps of 10 gives 330 / 110 = 3 columns. The small addition
        // keeps a quotient just under a whole number from losing a column, and at least one column
        // always remains.
        float usable = width - static_cast<float>(padding.left + padding.right) + gridSpacing.x;
        float step = cellSize.x + gridSpacing.x;
        cols = step > 0 ? std::max(1, static_cast<int>(std::floor(usable / step + 1e-4f))) : 1;
    }
    int i = 0;
    for (RectTransform* rt : LayoutChildren()) {
        rt->anchorMin = rt->anchorMax = Vec2(0, 1);
        rt->sizeDelta = cellSize;
        // Filling goes row by row: with 3 columns, child 5 lands in column 2 of row 1.
        int col = i % cols, row = i / cols;
        Place(*rt, static_cast<float>(padding.left) + static_cast<float>(col) * (cellSize.x + gridSpacing.x),
              static_cast<float>(padding.top) + static_cast<float>(row) * (cellSize.y + gridSpacing.y), cellSize);
        ++i;
    }
}

void RebuildUiLayouts(World& world) {
    std::vector<std::pair<int, LayoutGroup*>> groups;
    for (LayoutGroup* g : world.FindObjectsOfType<LayoutGroup>()) {
        if (g->IsDestroyed() || !g->isActiveAndEnabled()) continue;
        int depth = 0;
        for (Transform* t = g->transform().parent(); t; t = t->parent()) ++depth;
        groups.emplace_back(depth, g);
    }
    // A parent group can resize a child that is itself a group, and a grid derives its column
    // count from its own width, so outer groups must finish first. Groups of equal depth keep the
    // order in which they were found.
    std::stable_sort(groups.begin(), groups.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [d, g] : groups) {
        (void)d;
        g->Rebuild();
    }
}

}  // namespace engine
