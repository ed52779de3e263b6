/*
 * Turns the screen size into a canvas scale, places root canvases in screen pixels, and folds the
 * groups on and above an object into one alpha or flag. Scale, size and root placement are worked
 * out from Input's current screen size on each call, so no stored result can go stale after a
 * resize. A nested canvas climbs to its root for the scale, while the sorting lookup may stop
 * earlier at an overriding canvas. The group queries share one upward walk and differ only in what
 * they accumulate.
 */
#include "engine/ui/canvas.h"
#include "engine/ui/fast_cast.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/ui/events.h"

namespace engine {

float Canvas::ComputeScaleFactor(const CanvasScalerSettings& s, float screenW, float screenH) {
    if (s.uiScaleMode == ScaleMode::ConstantPixelSize) return s.scaleFactor > 0 ? s.scaleFactor : 1;
    // The logarithms below need positive ratios, so an empty screen or reference size falls back
    // to a scale of 1.
    if (screenW <= 0 || screenH <= 0 || s.referenceResolution.x <= 0 || s.referenceResolution.y <= 0) return 1;
    float match = std::clamp(s.matchWidthOrHeight, 0.0f, 1.0f);
    float lw = std::log2(screenW / s.referenceResolution.x);
    float lh = std::log2(screenH / s.referenceResolution.y);
    // In log space opposite ratios cancel: a width ratio of 2 and a height ratio of 0.5 give 1 and
    // -1, which at match 0.5 blend to 0 and a scale of 1.
    return std::exp2(lw + (lh - lw) * match);
}

bool Canvas::isRootCanvas() const {
    if (!HasOwner()) return true;
    Transform* p = transform().parent();
    return !p || !detail::GetInParent<Canvas>(p->gameObject());
}

Canvas* Canvas::rootCanvas() const {
    Canvas* c = const_cast<Canvas*>(this);
    // A canvas that is not a root has a parent with a canvas on or above it, so neither the parent
    // nor the lookup is null here.
    while (!c->isRootCanvas() && !c->overrideSorting)
        c = detail::GetInParent<Canvas>(c->transform().parent()->gameObject());
    return c;
}

float Canvas::scaleFactor() const {
    // Nested canvases share the scale of the root one.
    const Canvas* root = this;
    while (!root->isRootCanvas()) root = detail::GetInParent<Canvas>(root->transform().parent()->gameObject());
    CanvasScalerSettings s = root->scaler;
    if (root->HasOwner())
        if (auto* cs = detail::Get<CanvasScaler>(root->gameObject())) s = cs->settings;
    return ComputeScaleFactor(s, static_cast<float>(Input::screenWidth()), static_cast<float>(Input::screenHeight()));
}

Vec2 Canvas::size() const {
    float s = scaleFactor();
    return Vec2(static_cast<float>(Input::screenWidth()), static_cast<float>(Input::screenHeight())) / s;
}

void Canvas::SyncRootTransform() const {
    if (!HasOwner() || !isRootCanvas()) return;
    Transform& t = transform();
    auto* rt = detail::Get<RectTransform>(gameObject());
    Vec2 pivot = rt ? rt->pivot : Vec2(0.5f, 0.5f);
    float s = scaleFactor();
    Vec3 pos(static_cast<float>(Input::screenWidth()) * pivot.x, static_cast<float>(Input::screenHeight()) * pivot.y,
             0);
    if (t.localPosition() != pos) t.SetLocalPosition(pos);
    if (t.localScale() != Vec3(s, s, s)) t.SetLocalScale(Vec3(s, s, s));
    if (t.localRotation() != Quat(1, 0, 0, 0)) t.SetLocalRotation(Quat(1, 0, 0, 0));
}

void Canvas::Awake() {
    SyncRootTransform();
    if (GameObject* g = &gameObject(); g->world()) EventSystem::For(*g->world());
}

// ---------------------------------------------------------------- groups

namespace {
template <class F>
void WalkGroups(const GameObject& g, F&& f) {
    for (const Transform* t = &g.transform(); t; t = t->parent()) {
        bool stop = false;
        detail::ForEach<CanvasGroup>(t->gameObject(), [&](CanvasGroup& grp) {
            if (grp.IsDestroyed()) return;
            f(grp);
            // Ends the climb only after this object's groups are done, so the ignoring group
            // itself still counts.
            if (grp.ignoreParentGroups) stop = true;
        });
        if (stop) return;
    }
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject& g) {
    float a = 1;
    // Two nested groups at 0.5 give 0.25. Clamping each factor first keeps an alpha of 2 from
    // cancelling a parent's fade.
    WalkGroups(g, [&](const CanvasGroup& c) { a *= std::clamp(c.alpha, 0.0f, 1.0f); });
    return a;
}

bool CanvasGroup::EffectiveInteractable(const GameObject& g) {
    bool on = true;
    WalkGroups(g, [&](const CanvasGroup& c) { on = on && c.interactable; });
    return on;
}

bool CanvasGroup::EffectiveBlocksRaycasts(const GameObject& g) {
    bool on = true;
    WalkGroups(g, [&](const CanvasGroup& c) { on = on && c.blocksRaycasts; });
    return on;
}

}  // namespace engine
