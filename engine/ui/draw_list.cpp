#include "engine/ui/draw_list.h"

#include <algorithm>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/fast_cast.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

namespace {

struct WalkState {
    float alpha = 1;
    bool blocks = true;
    bool hasClip = false;
    Rect clip;
    Mat4 matrix{1.0f};  // the parent's local space to canvas units
    Rect rect;          // the parent's rectangle (zero for a plain Transform)
    float scale = 1;
    std::vector<int> stencilMasks;         // items of the masks' graphics above
    std::vector<const Mask*> hitFilters;   // masks above (and, for the object's own graphics, its own)
};

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

Mat4 LocalMatrix(const Transform& t) {
    Mat4 m = glm::translate(Mat4(1.0f), t.localPosition());
    m = m * glm::mat4_cast(t.localRotation());
    return glm::scale(m, t.localScale());
}

std::array<Vec2, 4> Corners(const Mat4& m, const Rect& r) {
    auto map = [&](float x, float y) {
        Vec4 p = m * Vec4(x, y, 0, 1);
        return Vec2(p.x, p.y);
    };
    return {map(r.xMin(), r.yMin()), map(r.xMin(), r.yMax()), map(r.xMax(), r.yMax()), map(r.xMax(), r.yMin())};
}

Rect Bounds(const std::array<Vec2, 4>& c) {
    Vec2 mn = c[0], mx = c[0];
    for (auto& p : c) {
        mn = glm::min(mn, p);
        mx = glm::max(mx, p);
    }
    return Rect::MinMax(mn, mx);
}

// `start`: the sorting canvas's own object, whose space is measured the long way once.
void Walk(GameObject& g, WalkState s, Canvas& sortCanvas, bool start, std::vector<UiDrawItem>& out) {
    if (g.IsDestroyed() || !g.activeInHierarchy()) return;
    RectTransform* rt = nullptr;
    Mask* mask = nullptr;
    bool rectMask = false;
    std::vector<Graphic*> graphics;
    std::vector<Selectable*> selectables;
    bool overriding = false;
    for (auto& cp : g.components()) {
        Component* c = cp.get();
        if (c->IsDestroyed()) continue;
        const detail::FirstMatch k =
            detail::FirstOf<RectTransform, Graphic, Selectable, CanvasGroup, Mask, RectMask2D, Canvas>(c);
        switch (k.index) {
            case 0:
                rt = static_cast<RectTransform*>(k.part);
                break;
            case 1:
                graphics.push_back(static_cast<Graphic*>(k.part));
                break;
            case 2:
                selectables.push_back(static_cast<Selectable*>(k.part));
                break;
            case 3: {
                auto* grp = static_cast<CanvasGroup*>(k.part);
                if (grp->ignoreParentGroups) {
                    s.alpha = 1;
                    s.blocks = true;
                }
                s.alpha *= std::clamp(grp->alpha, 0.0f, 1.0f);
                s.blocks = s.blocks && grp->blocksRaycasts;
                break;
            }
            case 4:
                if (auto* m = static_cast<Mask*>(k.part); m->isActiveAndEnabled()) mask = m;
                break;
            case 5:
                rectMask = rectMask || static_cast<RectMask2D*>(k.part)->isActiveAndEnabled();
                break;
            case 6: {
                auto* cv = static_cast<Canvas*>(k.part);
                overriding = !start && cv->isActiveAndEnabled() && cv->overrideSorting;
                break;
            }
            default:
                break;
        }
    }
    // A nested canvas that sorts on its own is drawn in its own turn.
    if (overriding) return;

    Mat4 matrix;
    Rect rect;
    if (start && rt) {
        matrix = rt->LocalToCanvasMatrix();
        rect = rt->rect();
    } else if (rt) {
        rt->SyncIn(s.rect);
        rect = rt->RectIn(s.rect);
        matrix = s.matrix * LocalMatrix(g.transform());
    } else {
        matrix = start ? Mat4(1.0f) : s.matrix * LocalMatrix(g.transform());
        rect = {};
    }

    if (mask) s.hitFilters.push_back(mask);
    int maskItem = -1;  // this object's mask graphic in the list
    if (rt) {
        auto corners = Corners(matrix, rect);
        for (Graphic* gr : graphics) {
            if (!gr->isActiveAndEnabled()) continue;
            UiDrawItem item;
            item.graphic = gr;
            item.canvas = &sortCanvas;
            item.corners = corners;
            item.localToCanvas = matrix;
            item.rect = rect;
            item.scaleFactor = s.scale;
            Color c = gr->color;
            for (Selectable* sel : selectables)
                if (sel->isActiveAndEnabled() && sel->graphic() == gr) {
                    item.selectable = sel;
                    c = Multiply(c, sel->CurrentTint());
                    break;
                }
            c.a *= s.alpha;
            item.color = c;
            item.clipped = s.hasClip;
            item.clipRect = s.clip;
            item.visible = !(mask && !mask->showMaskGraphic);
            item.raycastable = gr->raycastTarget && s.blocks && !(mask && !mask->maskGraphicHits);
            item.sortingOrder = sortCanvas.sortingOrder;
            item.depth = static_cast<int>(out.size());
            item.material = gr->materialForRendering();
            item.stencilMasks = s.stencilMasks;
            item.hitFilters = s.hitFilters;
            if (mask && maskItem < 0 && mask->graphic() == gr) maskItem = item.depth;
            out.push_back(std::move(item));
        }
        if (mask || rectMask) {
            Rect r = Bounds(corners);
            s.clip = s.hasClip ? s.clip.Intersect(r) : r;
            s.hasClip = true;
        }
    }
    if (maskItem >= 0 && mask->MaskEnabled()) s.stencilMasks.push_back(maskItem);
    s.matrix = matrix;
    s.rect = rect;
    // A snapshot: hooks never run here, but keep the walk independent of the tree's storage.
    auto children = g.transform().children();
    for (Transform* ch : children) Walk(ch->gameObject(), s, sortCanvas, false, out);
}

}  // namespace

namespace {

// Every canvas of the world's live objects, in object order: looked up again
// only when canvases have come or gone since (the lookup is a type test of
// every component of every object). The state a list is drawn from (active,
// enabled, sorting) is read fresh each time.
const std::vector<Canvas*>& WorldCanvases(World& world) {
    struct Cache {
        const World* world = nullptr;
        uint64_t at = 0;
        std::vector<Canvas*> canvases;
    };
    static Cache cache;
    // Canvases come and go far less often than objects (projectiles, effects): the list is walked for again
    // only when one did (see Canvas::Changes).
    if (cache.world != &world || cache.at != Canvas::Changes()) {
        cache.world = &world;
        cache.at = Canvas::Changes();
        cache.canvases.clear();
        for (GameObject* g : world.AllObjects())
            detail::ForEach<Canvas>(*g, [&](Canvas& c) { cache.canvases.push_back(&c); });
    }
    return cache.canvases;
}

}  // namespace

std::vector<UiDrawItem> CollectUiDrawList(World& world) {
    std::vector<Canvas*> canvases;
    for (Canvas* c : WorldCanvases(world)) {
        const GameObject& g = c->gameObject();
        if (g.IsDestroyed() || !g.activeInHierarchy()) continue;
        if (!c->IsDestroyed() && c->isActiveAndEnabled() && (c->isRootCanvas() || c->overrideSorting))
            canvases.push_back(c);
    }
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    std::vector<UiDrawItem> out;
    for (Canvas* c : canvases) {
        c->SyncRootTransform();
        WalkState s;
        s.scale = c->scaleFactor();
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
