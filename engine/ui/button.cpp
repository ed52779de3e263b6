/*
 * Turns pointer events into control state, and that state into colours, sprites, anchors and
 * change events. Selectable holds two pointer flags, and its look is worked out from them on
 * request, not stored. Button, Toggle and Slider add their own reaction and ask IsActive and
 * IsInteractable before a pointer changes anything. Toggles in a ToggleGroup call back and forth:
 * a toggle going on reports to its group, which switches the others off, so a toggle must be
 * registered before the group can act on it. Slider funnels each value change, from code or
 * pointer, through one Set.
 */
#include "engine/ui/button.h"
#include "engine/ui/fast_cast.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/canvas.h"

namespace engine {

// ---------------------------------------------------------------- Selectable

Selectable::Selectable(const Selectable& o)
    : Behaviour(o),
      interactable(o.interactable),
      transition(o.transition),
      colors(o.colors),
      targetGraphic(o.targetGraphic),
      highlightedSprite(o.highlightedSprite),
      pressedSprite(o.pressedSprite),
      disabledSprite(o.disabledSprite) {
    hooks = 0;
}

// Without an owner there is no CanvasGroup to ask, so the control's own flag decides alone.
bool Selectable::IsInteractable() const {
    return interactable && (!HasOwner() || CanvasGroup::EffectiveInteractable(gameObject()));
}

Graphic* Selectable::graphic() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return HasOwner() ? detail::Get<Graphic>(gameObject()) : nullptr;
}

// The order of the tests is the priority: a held control that stops being interactable reads
// Disabled at once, and a press outranks hovering. Selected is not returned from here.
SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_) return SelectionState::Pressed;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Color Selectable::CurrentTint() const {
    if (transition != Transition::ColorTint) return {1, 1, 1, 1};
    Color c;
    switch (currentSelectionState()) {
        case SelectionState::Normal:
            c = colors.normalColor;
            break;
        case SelectionState::Highlighted:
            c = colors.highlightedColor;
            break;
        case SelectionState::Pressed:
            c = colors.pressedColor;
            break;
        case SelectionState::Selected:
            c = colors.selectedColor;
            break;
        case SelectionState::Disabled:
            c = colors.disabledColor;
            break;
    }
    float m = colors.colorMultiplier;
    // The multiplier scales alpha too, and only the upper end is capped: with a multiplier of 1.5,
    // 0.4 becomes 0.6 and 0.8 becomes 1.
    return {std::min(1.0f, c.r * m), std::min(1.0f, c.g * m), std::min(1.0f, c.b * m), std::min(1.0f, c.a * m)};
}

std::shared_ptr<Sprite> Selectable::CurrentSprite() const {
    if (transition != Transition::SpriteSwap) return nullptr;
    switch (currentSelectionState()) {
        case SelectionState::Highlighted:
            return highlightedSprite;
        case SelectionState::Pressed:
            return pressedSprite;
        case SelectionState::Disabled:
            return disabledSprite;
        default:
            return nullptr;
    }
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (IsInteractable()) pointerDown_ = true;
}
// Clears without asking IsInteractable, so a control switched off during a press does not stay
// pressed.
void Selectable::OnPointerUp(PointerEventData&) { pointerDown_ = false; }
void Selectable::OnPointerEnter(PointerEventData&) { pointerInside_ = true; }
void Selectable::OnPointerExit(PointerEventData&) { pointerInside_ = false; }

// Both flags are dropped so that a control enabled again does not come back looking hovered or
// pressed.
void Selectable::OnDisable() { pointerInside_ = pointerDown_ = false; }

// ---------------------------------------------------------------- Button

void Button::OnPointerClick(PointerEventData& e) {
    if (e.button != InputButton::Left) return;
    Press();
}

void Button::Press() {
    if (!IsActive() || !IsInteractable()) return;
    onClick.Invoke();
}

// ---------------------------------------------------------------- Toggle

Toggle::Toggle(const Toggle& o)
    : Selectable(o), onValueChanged(o.onValueChanged), graphic(o.graphic), group(o.group), isOn_(o.isOn_) {}

void Toggle::Awake() {
    // Registering switches nothing off, even if this toggle is already on; SetGroup and Set do
    // that through NotifyToggleOn.
    if (ToggleGroup* g = group.get()) g->RegisterToggle(this);
    UpdateGraphic();
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = group.get()) g->UnregisterToggle(this);
}

void Toggle::SetGroup(ToggleGroup* g) {
    if (ToggleGroup* old = group.get()) old->UnregisterToggle(this);
    group = Ref<ToggleGroup>(g);
    if (g) {
        g->RegisterToggle(this);
        if (isOn_) g->NotifyToggleOn(this);
    }
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
    // Also ends recursion when a listener sets the value the toggle already has.
    if (on == isOn_) return;
    ToggleGroup* g = group.get();
    // The last toggle on in a group that must keep one stays on.
    if (!on && g && !g->allowSwitchOff && isActiveAndEnabled()) {
        // If A is the only one on, switching it off returns here with no event; if A and B are
        // both on, A may go off.
        auto on_ = g->ActiveToggles();
        if (on_.size() == 1 && on_[0] == this) return;
    }
    // State and graphic change before any listener runs. In a group, the others' off events come
    // before this toggle's on event.
    isOn_ = on;
    UpdateGraphic();
    if (on && g) g->NotifyToggleOn(this, notify);
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::UpdateGraphic() {
    if (Graphic* g = graphic.get()) g->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(PointerEventData& e) {
    if (e.button != InputButton::Left || !IsActive() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

// ---------------------------------------------------------------- ToggleGroup

void ToggleGroup::RegisterToggle(Toggle* t) {
    // Awake and SetGroup can both register the same toggle, so duplicates are ignored.
    for (auto& r : toggles_)
        if (r.get() == t) return;
    toggles_.emplace_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t) {
    // Entries whose toggle is gone are swept out on the same pass.
    toggles_.erase(std::remove_if(toggles_.begin(), toggles_.end(),
                                  [t](const Ref<Toggle>& r) { return !r.get() || r.get() == t; }),
                   toggles_.end());
}

void ToggleGroup::NotifyToggleOn(Toggle* t, bool notify) {
    // Iterates a copy because a listener called below may register or unregister toggles, which
    // would invalidate iterators into toggles_.
    auto list = toggles_;
    for (auto& r : list) {
        Toggle* o = r.get();
        if (!o || o == t || !o->isOn_) continue;
        // Written directly, not through Set, so the rule that keeps one toggle on is not
        // consulted.
        o->isOn_ = false;
        o->UpdateGraphic();
        if (notify) o->onValueChanged.Invoke(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

// A disabled toggle that is on still counts; one marked destroyed does not.
std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (auto& r : toggles_)
        if (Toggle* t = r.get(); t && t->isOn_ && !t->IsDestroyed()) out.push_back(t);
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    bool keep = allowSwitchOff;
    // Without this, Set would refuse the last one: of three toggles on, two would go off and the
    // third would stay.
    allowSwitchOff = true;
    for (Toggle* t : ActiveToggles()) t->Set(false, notify);
    allowSwitchOff = keep;
}

// ---------------------------------------------------------------- Slider

Slider::Slider(const Slider& o)
    : Selectable(o),
      minValue(o.minValue),
      maxValue(o.maxValue),
      wholeNumbers(o.wholeNumbers),
      direction(o.direction),
      fillRect(o.fillRect),
      handleRect(o.handleRect),
      onValueChanged(o.onValueChanged),
      value_(o.value_) {}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
    // The range may be given backwards, but std::clamp needs lo <= hi.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // Only NaN differs from itself; it would pass through the clamp unchanged, so it becomes the
    // lower bound.
    if (!(v == v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    // Compared after clamping and rounding: with a maximum of 10, setting 15 twice notifies at
    // most once.
    bool changed = v != value_;
    value_ = v;
    // Runs even for an unchanged value, so a new range or direction shows once any value is set.
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero. A backwards one works: from 10 to 0, the value 7.5
    // gives 0.25.
    if (maxValue == minValue) return 0;
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f)); }

void Slider::UpdateVisuals() {
    float t = normalizedValue();
    bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    // Index into Vec2: 0 is x, 1 is y. The other axis keeps anchors 0 to 1 and so spans the
    // parent.
    int axis = (direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft) ? 0 : 1;
    if (RectTransform* f = fillRect.get()) {
        Vec2 mn(0, 0), mx(1, 1);
        if (reversed)
            mn[axis] = 1 - t;
        else
            mx[axis] = t;
        f->anchorMin = mn;
        f->anchorMax = mx;
    }
    if (RectTransform* h = handleRect.get()) {
        Vec2 mn(0, 0), mx(1, 1);
        // Equal anchors pin the handle to one point: at t = 0.25 it sits at 0.25, or at 0.75 when
        // reversed, where the fill's moving edge is.
        mn[axis] = mx[axis] = reversed ? 1 - t : t;
        h->anchorMin = mn;
        h->anchorMax = mx;
    }
}

void Slider::SetFromPointer(Vec2 screen) {
    RectTransform* area = nullptr;
    // The fill's anchors are fractions of its parent, so the pointer is measured there; the fill's
    // own rect changes with the value.
    if (RectTransform* f = fillRect.get(); f && f->transform().parent())
        area = f->transform().parent()->gameObject().GetComponent<RectTransform>();
    if (!area) area = GetComponent<RectTransform>();
    if (!area) return;
    Vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, screen, &local)) return;
    Rect r = area->rect();
    int axis = (direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft) ? 0 : 1;
    float size = r.size()[axis];
    if (size <= 0) return;
    // Local coordinates need not start at 0: in a rect from -100 to 100, a pointer at 50 gives 150
    // / 200 = 0.75, which a reversed direction turns into 0.25.
    float t = std::clamp((local[axis] - r.min()[axis]) / size, 0.0f, 1.0f);
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) t = 1 - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    // The base call records the press for the tint; the value then jumps to the pointer without
    // waiting for a drag.
    Selectable::OnPointerDown(e);
    if (IsActive() && IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsActive() && IsInteractable()) SetFromPointer(e.position);
}

}  // namespace engine
