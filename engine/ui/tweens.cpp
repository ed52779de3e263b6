/*
 * Wraps properties of UI components as tweens: each function hands a getter, a setter, the goal
 * and the duration to a general tween function and returns the resulting tween. The lambdas hold
 * the component by reference, so it must stay alive for as long as the tween may call them. Each
 * tween also carries its component as target, and DOKill passes a component's address to the
 * current TweenManager to end its tweens.
 */
#include "engine/ui/tweens.h"

namespace engine {

TweenPtr DOFade(CanvasGroup& g, float alpha, float duration) {
    return DOFadeAlpha([&g] { return g.alpha; }, [&g](const float& a) { g.alpha = a; }, alpha, duration,
                       TweenTarget::Of(g));
}

// A graphic has no separate alpha member, so the getter and setter pass the whole colour.
TweenPtr DOFade(Graphic& gr, float alpha, float duration) {
    return DOFade([&gr] { return gr.color; }, [&gr](const Color& c) { gr.color = c; }, alpha, duration,
                  TweenTarget::Of(gr));
}

TweenPtr DOColor(Graphic& gr, const Color& to, float duration) {
    return DOColor([&gr] { return gr.color; }, [&gr](const Color& c) { gr.color = c; }, to, duration,
                   TweenTarget::Of(gr));
}

TweenPtr DOFillAmount(Image& img, float to, float duration) {
    return DOFillAmount([&img] { return img.fillAmount(); }, [&img](const float& v) { img.SetFillAmount(v); }, to,
                        duration, TweenTarget::Of(img));
}

TweenPtr DOAnchorPos(RectTransform& r, const Vec2& to, float duration) {
    return DOTweenVec2([&r] { return r.anchoredPosition(); }, [&r](const Vec2& p) { r.SetAnchoredPosition(p); }, to,
                       duration, TweenTarget::Of(r));
}

TweenPtr DOAnchorPosX(RectTransform& r, float to, float duration) {
    return DOTweenFloat([&r] { return r.anchoredPosition().x; },
                        [&r](const float& x) {
                            // Reads y afresh at each step, so an X and a Y tween can run together:
                            // if the other has moved y to 40, this one writes (x, 40) and not the
                            // y from its start.
                            r.SetAnchoredPosition({x, r.anchoredPosition().y});
                        },
                        to, duration, TweenTarget::Of(r));
}

TweenPtr DOAnchorPosY(RectTransform& r, float to, float duration) {
    return DOTweenFloat([&r] { return r.anchoredPosition().y; },
                        [&r](const float& y) {
                            r.SetAnchoredPosition({r.anchoredPosition().x, y});
                        },
                        to, duration, TweenTarget::Of(r));
}

TweenPtr DOSizeDelta(RectTransform& r, const Vec2& to, float duration) {
    return DOTweenVec2([&r] { return r.sizeDelta; }, [&r](const Vec2& s) { r.sizeDelta = s; }, to, duration,
                       TweenTarget::Of(r));
}

TweenPtr DOPunchAnchorPos(RectTransform& r, const Vec2& punch, float duration, int vibrato, float elasticity) {
    return DOPunch2D([&r] { return r.anchoredPosition(); }, [&r](const Vec2& p) { r.SetAnchoredPosition(p); }, punch,
                     duration, vibrato, elasticity, TweenTarget::Of(r));
}

// The component must be the one that was animated; another component on the same object has a
// different address.
int DOKill(Component& target, bool complete) { return TweenManager::Current().Kill(&target, complete); }

}  // namespace engine
