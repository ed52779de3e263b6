/*
 * Implements a drop-down choice, a single-line text field and a view scrolled by dragging. Setting
 * a choice or a text goes through one private method that normalises the value, stores it,
 * refreshes the linked graphics and only then notifies, so a listener sees finished state. Text
 * fields share one static reference to the focused field, which is kept in step with a flag on the
 * field. The scroll view stores no offset: its position is derived from the content and view
 * rectangles, and moves go through MoveContent, which writes the content's anchored position.
 */
#include "engine/ui/controls.h"

#include <algorithm>
#include <cctype>

namespace engine {

// ---------------------------------------------------------------- Dropdown

Dropdown::Dropdown(const Dropdown& o)
    : Selectable(o),
      options(o.options),
      captionText(o.captionText),
      captionImage(o.captionImage),
      onValueChanged(o.onValueChanged),
      value_(o.value_) {}

void Dropdown::SetValue(int v) { Set(v, true); }
void Dropdown::SetValueWithoutNotify(int v) { Set(v, false); }

void Dropdown::Set(int v, bool notify) {
    int n = static_cast<int>(options.size());
    // With three options 7 becomes 2 and -4 becomes 0; with none the result is -1 whatever was
    // asked.
    v = n == 0 ? -1 : std::clamp(v, 0, n - 1);
    bool changed = v != value_;
    value_ = v;
    RefreshShownValue();
    if (changed && notify) onValueChanged.Invoke(value_);
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (auto& t : texts) options.push_back({t, nullptr});
    // Leaves the "nothing to pick" state by choosing entry 0. Neither this nor ClearOptions raises
    // onValueChanged.
    if (value_ < 0 && !options.empty()) value_ = 0;
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    value_ = -1;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    // The options list is public and may have shrunk below value_; the range test then blanks the
    // caption instead of reading past the end.
    const OptionData* o = (value_ >= 0 && value_ < static_cast<int>(options.size())) ? &options[value_] : nullptr;
    if (Text* t = captionText.get()) t->text = o ? o->text : std::string();
    if (Image* i = captionImage.get()) {
        i->sprite = o ? o->image : nullptr;
        i->SetEnabled(i->sprite != nullptr);
    }
}

void Dropdown::Show() {
    // Only opening is guarded: Hide still closes the list after the control has stopped being
    // interactable.
    if (IsActive() && IsInteractable()) expanded_ = true;
}
void Dropdown::Hide() { expanded_ = false; }

void Dropdown::SelectOption(int index) {
    SetValue(index);
    Hide();
}

void Dropdown::OnPointerClick(PointerEventData& e) {
    if (e.button != InputButton::Left) return;
    if (expanded_)
        Hide();
    else
        Show();
}

// ---------------------------------------------------------------- InputField

namespace {
Ref<InputField>& FocusedField() {
    static Ref<InputField> f;
    return f;
}

// Splits UTF-8 into code points (invalid bytes stand alone).
std::vector<std::string> CodePoints(const std::string& s) {
    std::vector<std::string> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The high bits of the first byte give the length: 0xC3 >> 5 is 6, so two bytes; 0xE2 >> 4
        // is 14, so three; a stray 0x80 matches none and counts as one.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        // A sequence cut off by the end of the string is taken byte by byte, so the loop still
        // ends exactly at the size.
        if (i + len > s.size()) len = 1;
        out.push_back(s.substr(i, len));
        i += len;
    }
    return out;
}
}  // namespace

// The focus flag is not copied: a copy starts unfocused, since the shared reference can name only
// one field.
InputField::InputField(const InputField& o)
    : Selectable(o),
      characterLimit(o.characterLimit),
      contentType(o.contentType),
      readOnly(o.readOnly),
      textComponent(o.textComponent),
      placeholder(o.placeholder),
      onValueChanged(o.onValueChanged),
      onEndEdit(o.onEndEdit),
      text_(o.text_) {}

InputField* InputField::Focused() {
    InputField* f = FocusedField().get();
    // A stored field that is destroyed or no longer flagged as focused counts as no focus.
    if (f && (f->IsDestroyed() || !f->focused_)) return nullptr;
    return f;
}

// The existing text is what the input will be appended to, so the leading minus and the single dot
// are judged across both. For a decimal field holding "3", the input "-1.5." yields "1.5".
std::string InputField::Filter(const std::string& in, const std::string& existing) const {
    std::string out;
    bool hasDot = existing.find('.') != std::string::npos;
    bool empty = existing.empty();
    for (const std::string& cp : CodePoints(in)) {
        if (cp == "\n" || cp == "\r") continue;  // single-line field
        unsigned char c = static_cast<unsigned char>(cp[0]);
        bool ascii = cp.size() == 1;
        bool ok = true;
        switch (contentType) {
            case ContentType::IntegerNumber:
                ok = ascii && (std::isdigit(c) || (c == '-' && empty && out.empty()));
                break;
            case ContentType::DecimalNumber:
                ok = ascii && (std::isdigit(c) || (c == '-' && empty && out.empty()) || (c == '.' && !hasDot));
                if (c == '.') hasDot = true;
                break;
            case ContentType::Pin:
                ok = ascii && std::isdigit(c);
                break;
            case ContentType::Alphanumeric:
                ok = ascii && std::isalnum(c);
                break;
            default:
                // Standard, Name, EmailAddress and Password all land here: control characters are
                // dropped and multi-byte characters pass.
                ok = ascii ? (c >= 0x20 && c != 0x7F) : true;
                break;
        }
        if (ok) out += cp;
    }
    return out;
}

void InputField::Apply(std::string t, bool notify) {
    if (characterLimit > 0) {
        auto cps = CodePoints(t);
        // Cutting by code points never splits a multi-byte character, which a cut by bytes could
        // do.
        if (static_cast<int>(cps.size()) > characterLimit) {
            t.clear();
            for (int i = 0; i < characterLimit; ++i) t += cps[static_cast<size_t>(i)];
        }
    }
    bool changed = t != text_;
    text_ = std::move(t);
    UpdateLabel();
    if (changed && notify) onValueChanged.Invoke(text_);
}

// The whole text is replaced, so it is filtered against an empty prefix and may start with a
// minus. Unlike typing, this needs no focus and ignores readOnly.
void InputField::SetText(const std::string& t) { Apply(Filter(t, ""), true); }
void InputField::SetTextWithoutNotify(const std::string& t) { Apply(Filter(t, ""), false); }

void InputField::UpdateLabel() {
    if (Text* label = textComponent.get()) {
        // One star per code point, so a two-byte letter does not show as two stars.
        if (contentType == ContentType::Password || contentType == ContentType::Pin)
            label->text = std::string(CodePoints(text_).size(), '*');
        else
            label->text = text_;
    }
    if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
    if (!IsActive() || !IsInteractable()) return;
    // The previous field ends its editing, with its onEndEdit, before this one takes focus.
    // Activating the field that already has focus raises nothing.
    if (InputField* other = Focused(); other && other != this) other->DeactivateInputField();
    focused_ = true;
    FocusedField() = Ref<InputField>(this);
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    focused_ = false;
    // Focus is released before the event, so a listener that calls this again returns at once and
    // onEndEdit is not raised twice.
    if (FocusedField().get() == this) FocusedField().reset();
    onEndEdit.Invoke(text_);
}

void InputField::TypeText(const std::string& utf8) {
    if (!focused_ || readOnly) return;
    Apply(text_ + Filter(utf8, text_), true);
}

void InputField::Backspace() {
    if (!focused_ || readOnly || text_.empty()) return;
    auto cps = CodePoints(text_);
    // Drops a whole code point; removing one byte could leave a broken sequence behind.
    cps.pop_back();
    std::string t;
    for (auto& c : cps) t += c;
    Apply(t, true);
}

void InputField::Submit() { DeactivateInputField(); }

void InputField::OnPointerClick(PointerEventData& e) {
    if (e.button == InputButton::Left) ActivateInputField();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    // Disabling a focused field counts as the end of editing and raises onEndEdit, whereas
    // OnDestroy drops the focus silently.
    DeactivateInputField();
}

void InputField::OnDestroy() {
    focused_ = false;
    if (FocusedField().get() == this) FocusedField().reset();
}

// ---------------------------------------------------------------- ScrollRect

ScrollRect::ScrollRect(const ScrollRect& o)
    : Behaviour(o),
      content(o.content),
      viewport(o.viewport),
      horizontal(o.horizontal),
      vertical(o.vertical),
      movementType(o.movementType),
      scrollSensitivity(o.scrollSensitivity),
      onValueChanged(o.onValueChanged) {
    hooks = 0;
}

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.get()) return v;
    return GetComponent<RectTransform>();
}

bool ScrollRect::Bounds(Rect* contentRect, Rect* viewRect) const {
    RectTransform* c = content.get();
    RectTransform* v = View();
    if (!c || !v) return false;
    *viewRect = v->rect();
    // Starts inverted so that the first corner sets both ends. The minimum and maximum over all
    // corners give an upright box even when the content is rotated against the view.
    Vec2 mn(1e30f), mx(-1e30f);
    for (Vec2 p : c->GetWorldCorners()) {
        Vec2 l;
        if (!v->CanvasToLocal(p, &l)) return false;
        mn = glm::min(mn, l);
        mx = glm::max(mx, l);
    }
    *contentRect = Rect::MinMax(mn, mx);
    return true;
}

Vec2 ScrollRect::normalizedPosition() const {
    Rect cr, vr;
    if (!Bounds(&cr, &vr)) return {0, 0};
    Vec2 out;
    for (int a = 0; a < 2; ++a) {
        float range = cr.size()[a] - vr.size()[a];
        // Content 300 wide in a view of 100 has a range of 200; with its min edge 50 before the
        // view's, the result is 0.25. Content that fits reports 0.
        out[a] = range <= 0 ? 0.0f : (vr.min()[a] - cr.min()[a]) / range;
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
    Rect cr, vr;
    if (!Bounds(&cr, &vr)) return;
    Vec2 delta(0, 0);
    for (int a = 0; a < 2; ++a) {
        float range = cr.size()[a] - vr.size()[a];
        if (range <= 0) continue;
        // The inverse of normalizedPosition: 0.25 with a range of 200 puts the content's min edge
        // 50 before the view's.
        float wantMin = vr.min()[a] - std::clamp(p[a], 0.0f, 1.0f) * range;
        delta[a] = wantMin - cr.min()[a];
    }
    // The target is already within range, so no clamp is asked for; MoveContent still drops an
    // axis that is switched off.
    MoveContent(delta, false);
}

void ScrollRect::SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, normalizedPosition().y}); }
void ScrollRect::SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({normalizedPosition().x, y}); }

void ScrollRect::MoveContent(Vec2 delta, bool clamp) {
    RectTransform* c = content.get();
    RectTransform* v = View();
    if (!c || !v) return;
    Rect cr, vr;
    if (!Bounds(&cr, &vr)) return;
    if (!horizontal) delta.x = 0;
    if (!vertical) delta.y = 0;
    if (clamp && movementType != MovementType::Unrestricted) {
        for (int a = 0; a < 2; ++a) {
            float range = cr.size()[a] - vr.size()[a];
            float mn = cr.min()[a] + delta[a];
            if (range <= 0) {
                delta[a] = 0;  // fits the view: stays put
                continue;
            }
            // The content's min edge may go from vr.min - range up to vr.min.
            mn = std::clamp(mn, vr.min()[a] - range, vr.min()[a]);
            // With the view's min at 0, a range of 200 and the content's min at -190, a delta of
            // -30 aims at -220, is held at -200 and shrinks to -10.
            delta[a] = mn - cr.min()[a];
        }
    }
    // A drag pushing against an edge ends here, so onValueChanged is not raised without a move.
    if (delta == Vec2(0, 0)) return;
    // View units to the content's parent units: through the canvas.
    Transform* parent = c->transform().parent();
    RectTransform* prt = parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
    // The delta is used unconverted when the parent has no rectangle or a conversion fails.
    Vec2 moved = delta;
    if (prt) {
        // A delta is not a point: converting both of its ends and subtracting cancels the offset
        // between the two spaces and keeps only scale and rotation.
        Vec2 a0 = v->LocalToCanvas({0, 0}), a1 = v->LocalToCanvas(delta);
        Vec2 b0, b1;
        if (prt->CanvasToLocal(a0, &b0) && prt->CanvasToLocal(a1, &b1)) moved = b1 - b0;
    }
    c->SetAnchoredPosition(c->anchoredPosition() + moved);
    onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (e.button != InputButton::Left || !isActiveAndEnabled()) return;
    // OnDrag relies on this flag, so a drag begun with another button or while disabled does not
    // scroll.
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !isActiveAndEnabled()) return;
    RectTransform* v = View();
    if (!v) return;
    // Screen pixels to view units.
    Vec2 a, b;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*v, e.position - e.delta, &a) ||
        !RectTransformUtility::ScreenPointToLocalPointInRectangle(*v, e.position, &b))
        return;
    // The difference of two points in the same view is the pointer's travel in view units: at a
    // canvas scale of 2, with no other scaling, 20 pixels move the content by 10.
    MoveContent(b - a, true);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
    // A zero move still passes through the clamp, which pulls back content that is out of bounds
    // and larger than the view.
    if (movementType == MovementType::Elastic) MoveContent({0, 0}, true);
}

}  // namespace engine
