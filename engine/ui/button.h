// Selectable controls: Selectable, Button, Toggle, ToggleGroup, Slider.
//
// A Selectable reacts to the pointer only while interactable: its own flag
// and every CanvasGroup above it (IsInteractable). Its visual state
// (normal / highlighted / pressed / disabled) is exposed for the renderer as
// a tint of the target graphic (CurrentTint); the graphic's own colour is
// never changed by the state.
#pragma once

#include "engine/ui/named_enum.h"

#include <vector>

#include "engine/ui/events.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_event.h"

namespace engine {

enum class SelectionState { Normal = 0, Highlighted, Pressed, Selected, Disabled };
enum class Transition { None = 0, ColorTint = 1, SpriteSwap = 2, Animation = 3 };
HC_NAMED_ENUM(Transition, "None", "ColorTint", "SpriteSwap", "Animation");

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.784f, 0.784f, 0.784f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;  // seconds [Limit: >= 0]; kept for content: the colour of a state applies at once
};

class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    Selectable() { hooks = 0; }
    Selectable(const Selectable& o);

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;  // default: the Graphic of the same object
    // Sprite swap: sprites of the target image per state (null keeps the image's sprite).
    std::shared_ptr<Sprite> highlightedSprite, pressedSprite, disabledSprite;

    // Own flag and every CanvasGroup above.
    bool IsInteractable() const;
    bool IsActive() const { return isActiveAndEnabled(); }
    SelectionState currentSelectionState() const;
    // Tint to multiply the target graphic's colour with (white unless ColorTint).
    Color CurrentTint() const;
    // Sprite to draw instead of the target image's (null: the image's own).
    std::shared_ptr<Sprite> CurrentSprite() const;
    Graphic* graphic() const;
    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;

    static void Describe(TypeBuilder<Selectable>& t);

protected:
    void OnDisable() override;

private:
    bool pointerInside_ = false;
    bool pointerDown_ = false;
};

class Button : public Selectable, public IPointerClickHandler {
public:
    using ButtonClickedEvent = UiEvent<>;
    ButtonClickedEvent onClick;

    void OnPointerClick(PointerEventData& e) override;
    // Clicks as the pointer would, when active and interactable (tests, keyboard).
    void Press();

    static void Describe(TypeBuilder<Button>& t);
};

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    Toggle() = default;
    Toggle(const Toggle& o);

    UiEvent<bool> onValueChanged;
    Ref<Graphic> graphic;  // the checkmark: enabled exactly while isOn
    Ref<ToggleGroup> group;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);  // notifies on a change
    void SetIsOnWithoutNotify(bool on);
    void SetGroup(ToggleGroup* g);

    void OnPointerClick(PointerEventData& e) override;

    static void Describe(TypeBuilder<Toggle>& t);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void UpdateGraphic();
    bool isOn_ = false;
};

// At most one toggle of the group is on; with allowSwitchOff none may be.
class ToggleGroup : public Behaviour {
public:
    ToggleGroup() { hooks = 0; }
    ToggleGroup(const ToggleGroup& o) : Behaviour(o), allowSwitchOff(o.allowSwitchOff) {}

    bool allowSwitchOff = false;

    void RegisterToggle(Toggle* t);
    void UnregisterToggle(Toggle* t);
    void NotifyToggleOn(Toggle* t, bool notify = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool notify = true);

    static void Describe(TypeBuilder<ToggleGroup>& t);

private:
    std::vector<Ref<Toggle>> toggles_;
};

enum class SliderDirection { LeftToRight = 0, RightToLeft, BottomToTop, TopToBottom };
HC_NAMED_ENUM(SliderDirection, "LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom");

// A value between minValue and maxValue set by dragging inside the slider.
// fillRect's anchorMax (or anchorMin for reversed directions) follows the
// normalised value; handleRect's anchors sit at the value.
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    Slider() = default;
    Slider(const Slider& o);

    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect, handleRect;
    UiEvent<float> onValueChanged;

    float value() const { return value_; }
    void SetValue(float v);  // clamped (rounded with wholeNumbers); notifies on a change
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }

    static void Describe(TypeBuilder<Slider>& t);

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    void SetFromPointer(Vec2 screen);
    float value_ = 0;
};

}  // namespace engine
