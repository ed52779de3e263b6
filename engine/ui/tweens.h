// Tween shortcuts for UI components, on the current World's tween manager.
// Each tween targets the component it animates (TweenTarget::Of), so it
// stops without callbacks once that component or its object is destroyed,
// and DOKill(component) stops it.
#pragma once

#include "engine/tween/shortcuts.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace engine {

TweenPtr DOFade(CanvasGroup& group, float alpha, float duration);
TweenPtr DOFade(Graphic& graphic, float alpha, float duration);
TweenPtr DOColor(Graphic& graphic, const Color& to, float duration);
// The end value is clamped to [0, 1], like the fill itself.
TweenPtr DOFillAmount(Image& image, float to, float duration);
TweenPtr DOAnchorPos(RectTransform& rect, const Vec2& to, float duration);
TweenPtr DOAnchorPosX(RectTransform& rect, float to, float duration);
TweenPtr DOAnchorPosY(RectTransform& rect, float to, float duration);
TweenPtr DOSizeDelta(RectTransform& rect, const Vec2& to, float duration);
TweenPtr DOPunchAnchorPos(RectTransform& rect, const Vec2& punch, float duration, int vibrato = 10,
                          float elasticity = 1);
// Kills the tweens made by the shortcuts above for this component.
int DOKill(Component& target, bool complete = false);

}  // namespace engine
