// Dropdown, InputField and ScrollRect.
#pragma once

#include "engine/ui/named_enum.h"

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace engine {

// A choice among options. A click opens or closes the list (isExpanded);
// the renderer draws the open list from `options` below the control, and a
// pick goes through SetValue (or SelectOption, which also closes the list).
class Dropdown : public Selectable, public IPointerClickHandler {
public:
    struct OptionData {
        std::string text;
        std::shared_ptr<Sprite> image;
    };

    Dropdown() = default;
    Dropdown(const Dropdown& o);

    std::vector<OptionData> options;
    Ref<Text> captionText;
    Ref<Image> captionImage;
    UiEvent<int> onValueChanged;

    int value() const { return value_; }
    // Clamped to the options (-1 when there are none); refreshes the caption; notifies on a change.
    void SetValue(int v);
    void SetValueWithoutNotify(int v);
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();
    void RefreshShownValue();

    bool isExpanded() const { return expanded_; }
    void Show();
    void Hide();
    void SelectOption(int index);  // SetValue then Hide

    void OnPointerClick(PointerEventData& e) override;

    static void Describe(TypeBuilder<Dropdown>& t);

private:
    void Set(int v, bool notify);
    int value_ = 0;
    bool expanded_ = false;
};

enum class ContentType { Standard = 0, IntegerNumber, DecimalNumber, Alphanumeric, Name, EmailAddress, Password, Pin };
HC_NAMED_ENUM(ContentType, "Standard", "IntegerNumber", "DecimalNumber", "Alphanumeric", "Name", "EmailAddress",
              "Password", "Pin");

// A text field. A click focuses it; typed text arrives through the text API
// (the window forwards SDL text input to the focused field, tests call it
// directly). characterLimit counts code points (0 = no limit); content types
// filter characters. onValueChanged fires for every change of the text,
// onEndEdit when editing ends (Submit, DeactivateInputField, or a press elsewhere).
class InputField : public Selectable, public IPointerClickHandler {
public:
    InputField() = default;
    InputField(const InputField& o);

    int characterLimit = 0;
    ContentType contentType = ContentType::Standard;
    bool readOnly = false;
    Ref<Text> textComponent;   // shows the text (masked for Password/Pin)
    Ref<Graphic> placeholder;  // enabled exactly while the text is empty
    UiEvent<std::string> onValueChanged;
    UiEvent<std::string> onEndEdit;

    const std::string& text() const { return text_; }
    // Filtered and cut to the limit; notifies on a change.
    void SetText(const std::string& t);
    void SetTextWithoutNotify(const std::string& t);

    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();  // ends editing (onEndEdit) when focused

    // Typing (while focused and not read-only): appends what passes the filter and the limit.
    void TypeText(const std::string& utf8);
    void Backspace();
    void Submit();  // end of editing (return key)

    // The field that has the keyboard in the current World, if any.
    static InputField* Focused();

    void OnPointerClick(PointerEventData& e) override;

    static void Describe(TypeBuilder<InputField>& t);

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    std::string Filter(const std::string& in, const std::string& existing) const;
    void Apply(std::string t, bool notify);
    void UpdateLabel();
    std::string text_;
    bool focused_ = false;
};

enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };
HC_NAMED_ENUM(MovementType, "Unrestricted", "Elastic", "Clamped");

// Scrolls `content` inside `viewport` (default: its own rectangle) by
// dragging. Content that fits the viewport does not move on that axis. With
// Clamped and Elastic the content stays inside the bounds (Elastic springs
// back at the end of the drag, with no over-drag in between).
// normalizedPosition: (0, 0) bottom-left of the content in view, (1, 1) top-right.
class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    ScrollRect() { hooks = 0; }
    ScrollRect(const ScrollRect& o);

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    // Canvas units per wheel notch [Limit: >= 0]; kept for content: no input scrolls by wheel yet.
    float scrollSensitivity = 1;
    UiEvent<Vec2> onValueChanged;

    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 p);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float x);
    void SetVerticalNormalizedPosition(float y);
    bool isDragging() const { return dragging_; }
    void StopMovement() {}

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

    static void Describe(TypeBuilder<ScrollRect>& t);

private:
    RectTransform* View() const;
    // Content and view rectangles in the view's local units.
    bool Bounds(Rect* contentRect, Rect* viewRect) const;
    void MoveContent(Vec2 deltaViewUnits, bool clamp);
    bool dragging_ = false;
};

}  // namespace engine
