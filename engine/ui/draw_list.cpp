#include "engine/ui/draw_list.h"

#include <algorithm>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"

namespace engine {

namespace {

struct WalkState {
    float alpha = 1;
    bool blocks = true;
    bool hasClip = false;
    Rect clip;
};

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

void Walk(GameObject& g, WalkState s, Canvas& sortCanvas, bool isStart, std::vector<UiDrawItem>& out) {
    if (g.IsDestroyed() || !g.activeInHierarchy()) return;
    if (!isStart) {
        // A nested canvas that sorts on its own is drawn in its own turn.
        if (auto* c = g.GetComponent<Canvas>(); c && c->isActiveAndEnabled() && c->overrideSorting) return;
    }
    for (auto* grp : g.GetComponents<CanvasGroup>()) {
        if (grp->IsDestroyed()) continue;
        if (grp->ignoreParentGroups) {
            s.alpha = 1;
            s.blocks = true;
        }
        s.alpha *= std::clamp(grp->alpha, 0.0f, 1.0f);
        s.blocks = s.blocks && grp->blocksRaycasts;
    }
    RectTransform* rt = g.GetComponent<RectTransform>();
    Mask* mask = g.GetComponent<Mask>();
    bool masking = mask && mask->isActiveAndEnabled();
    if (rt) {
        for (auto* gr : g.GetComponents<Graphic>()) {
            if (gr->IsDestroyed() || !gr->isActiveAndEnabled()) continue;
            UiDrawItem item;
            item.graphic = gr;
            item.canvas = &sortCanvas;
            item.corners = rt->GetWorldCorners();
            item.scaleFactor = sortCanvas.scaleFactor();
            Color c = gr->color;
            for (auto* sel : g.GetComponents<Selectable>())
                if (!sel->IsDestroyed() && sel->isActiveAndEnabled() && sel->graphic() == gr) {
                    item.selectable = sel;
                    c = Multiply(c, sel->CurrentTint());
                    break;
                }
            c.a *= s.alpha;
            item.color = c;
            item.clipped = s.hasClip;
            item.clipRect = s.clip;
            item.visible = !(masking && !mask->showMaskGraphic);
            item.raycastable = gr->raycastTarget && s.blocks;
            item.sortingOrder = sortCanvas.sortingOrder;
            item.depth = static_cast<int>(out.size());
            out.push_back(item);
        }
        bool clips = masking;
        if (!clips)
            if (auto* m2 = g.GetComponent<RectMask2D>(); m2 && m2->isActiveAndEnabled()) clips = true;
        if (clips) {
            Rect r = rt->WorldRect();
            s.clip = s.hasClip ? s.clip.Intersect(r) : r;
            s.hasClip = true;
        }
    }
    // A snapshot: nothing here changes the tree, but keep the walk independent of it.
    auto children = g.transform().children();
    for (Transform* ch : children) Walk(ch->gameObject(), s, sortCanvas, false, out);
}

}  // namespace

std::vector<UiDrawItem> CollectUiDrawList(World& world) {
    std::vector<Canvas*> canvases;
    for (Canvas* c : world.FindObjectsOfType<Canvas>())
        if (!c->IsDestroyed() && c->isActiveAndEnabled() && (c->isRootCanvas() || c->overrideSorting))
            canvases.push_back(c);
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    std::vector<UiDrawItem> out;
    for (Canvas* c : canvases) {
        c->SyncRootTransform();
        WalkState s;
        if (!c->isRootCanvas()) {
            // Groups above a nested canvas still apply to it.
            Transform* p = c->transform().parent();
            s.alpha = CanvasGroup::EffectiveAlpha(p->gameObject());
            s.blocks = CanvasGroup::EffectiveBlocksRaycasts(p->gameObject());
        }
        Walk(c->gameObject(), s, *c, true, out);
    }
    return out;
}

}  // namespace engine
