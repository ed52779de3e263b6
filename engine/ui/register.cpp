// Content descriptions of every UI type and RegisterUiTypes().
#include "engine/core/json_read.h"
#include "engine/i18n/localized_text.h"
#include "engine/ui/ui.h"

namespace engine {

namespace {
// Starts from (0, 0), so when the codec leaves its output untouched the caller still gets a
// defined vector. The custom readers below use it where the value needs more handling than a plain
// assignment to a member.
template <class T>
Vec2 ReadVec2(const Json& v, FieldContext& ctx) {
    Vec2 out{0, 0};
    FieldCodec<Vec2>::Read(out, v, ctx);
    return out;
}

// Shared by the three layout groups, which are registered without a base type, so each one has to
// call this from its own Describe to get "padding" and "spacing".
template <class T>
void DescribeLayoutGroup(TypeBuilder<T>& t) {
    t.Custom("padding", [](T& g, const Json& v, FieldContext& ctx) {
        if (v.is_number()) {
            // One number applies to all four sides: 8 gives left, right, top and bottom 8.
            int p = JsonNumber<int>(v);
            g.padding = {p, p, p, p};
        } else if (v.is_object()) {
            // A side left out of the object becomes 0 and does not keep the value the group
            // already had: {"left": 4} gives left 4 and 0 for the other three.
            g.padding.left = v.value("left", 0);
            g.padding.right = v.value("right", 0);
            g.padding.top = v.value("top", 0);
            g.padding.bottom = v.value("bottom", 0);
        } else {
            // The group's padding stays as it was after this error.
            ctx.Error("padding expects a number or {left, right, top, bottom}");
        }
    });
    // The member belongs to LayoutGroup, so &LayoutGroup::spacing is a pointer into that class.
    // The cast turns it into a pointer to member of T, the type this builder describes.
    t.Field("spacing", static_cast<float T::*>(&LayoutGroup::spacing));
}
}  // namespace

void RectTransform::Describe(TypeBuilder<RectTransform>& t) {
    t.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("sizeDelta", &RectTransform::sizeDelta);
    // Not a plain field because two flags must change along with the value. Clearing synced_ makes
    // the rectangle count as not yet synced, and anchoredPending_ marks the value as still to be
    // carried to the Transform; without them the number would be stored with nothing to tell it
    // from an old one.
    t.Custom("anchoredPosition", [](RectTransform& r, const Json& v, FieldContext& ctx) {
        r.anchored_ = ReadVec2<RectTransform>(v, ctx);
        r.anchoredPending_ = true;
        r.synced_ = false;
    });
    // Only stored here. Turning a corner offset into a size and position needs the anchors, pivot
    // and sizeDelta, and in name order "pivot" and "sizeDelta" come after both offsets. The
    // optional also tells an offset of (0, 0) given in content from one that was not given.
    t.Custom("offsetMin", [](RectTransform& r, const Json& v, FieldContext& ctx) {
        r.contentOffsetMin_ = ReadVec2<RectTransform>(v, ctx);
    });
    t.Custom("offsetMax", [](RectTransform& r, const Json& v, FieldContext& ctx) {
        r.contentOffsetMax_ = ReadVec2<RectTransform>(v, ctx);
    });
}

namespace {
// Reads one scaler setting, picked by its key, for both Canvas and CanvasScaler. A key without a
// branch here changes nothing and reports nothing, so a new setting needs a branch here as well as
// an entry in the key lists of both Describe functions.
void ReadScaler(CanvasScalerSettings& s, const std::string& key, const Json& v, FieldContext& ctx) {
    if (key == "uiScaleMode")
        FieldCodec<ScaleMode>::Read(s.uiScaleMode, v, ctx);
    else if (key == "referenceResolution")
        FieldCodec<Vec2>::Read(s.referenceResolution, v, ctx);
    else if (key == "matchWidthOrHeight")
        s.matchWidthOrHeight = JsonNumber<float>(v);
    else if (key == "scaleFactor")
        s.scaleFactor = JsonNumber<float>(v);
}
}  // namespace

void CanvasScaler::Describe(TypeBuilder<CanvasScaler>& t) {
    for (const char* k : {"uiScaleMode", "referenceResolution", "matchWidthOrHeight", "scaleFactor"}) {
        // The reader runs after this loop has ended, so it captures its own copy of the string; a
        // reference to key would dangle once the iteration is over.
        std::string key = k;
        t.Custom(key,
                 [key](CanvasScaler& c, const Json& v, FieldContext& ctx) { ReadScaler(c.settings, key, v, ctx); });
    }
}

// Accepts the same four scaling keys as CanvasScaler, stored in the canvas's own scaler member. A
// node can therefore give them on either component, and each keeps its own copy of the settings.
void Canvas::Describe(TypeBuilder<Canvas>& t) {
    t.Field("renderMode", &Canvas::renderMode)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("overrideSorting", &Canvas::overrideSorting);
    for (const char* k : {"uiScaleMode", "referenceResolution", "matchWidthOrHeight", "scaleFactor"}) {
        std::string key = k;
        t.Custom(key, [key](Canvas& c, const Json& v, FieldContext& ctx) { ReadScaler(c.scaler, key, v, ctx); });
    }
}

void CanvasGroup::Describe(TypeBuilder<CanvasGroup>& t) {
    t.Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

// Image, RawImage and Text name Graphic as their base in RegisterUiTypes, which is why their own
// descriptions do not list these members again.
void Graphic::Describe(TypeBuilder<Graphic>& t) {
    t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget).Field("material", &Graphic::material);
    t.Field("maskable", &Graphic::maskable);
    t.Method("SetNativeSize", &Graphic::SetNativeSize).Method("SetAlpha", &Graphic::SetAlpha);
}

void Image::Describe(TypeBuilder<Image>& t) {
    t.Field("sprite", &Image::sprite)
        // "type" in a content file names the component, so the image type is "imageType".
        .Field("imageType", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("fillCenter", &Image::fillCenter)
        .Field("preserveAspect", &Image::preserveAspect);
    // Goes through SetFillAmount, the same path that the method below and the DOFillAmount tween
    // take, so content cannot store an amount the setter would have changed.
    t.Custom("fillAmount", [](Image& i, const Json& v, FieldContext&) { i.SetFillAmount(JsonNumber<float>(v)); });
    t.Method("SetFillAmount", &Image::SetFillAmount);
}

void RawImage::Describe(TypeBuilder<RawImage>& t) {
    t.Field("texture", &RawImage::texture);
    // Expects a list of four numbers, which fill uvRect's members in their declared order. Entries
    // after the fourth are not looked at.
    t.Custom("uvRect", [](RawImage& r, const Json& v, FieldContext&) {
        r.uvRect = {JsonNumber<float>(v.at(0)), JsonNumber<float>(v.at(1)), JsonNumber<float>(v.at(2)),
                    JsonNumber<float>(v.at(3))};
    });
}

// Each key maps straight to a public member, so a key left out keeps the default from the class,
// such as fontSize 14 or alignment UpperLeft. Nothing is measured while reading; preferredWidth
// and preferredHeight work from these members when called.
void Text::Describe(TypeBuilder<Text>& t) {
    t.Field("text", &Text::text)
        .Field("font", &Text::font)
        .Field("fontSize", &Text::fontSize)
        .Field("fontStyle", &Text::fontStyle)
        .Field("alignment", &Text::alignment)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("supportRichText", &Text::supportRichText)
        .Field("resizeTextForBestFit", &Text::resizeTextForBestFit)
        .Field("resizeTextMinSize", &Text::resizeTextMinSize)
        .Field("resizeTextMaxSize", &Text::resizeTextMaxSize)
        .Field("horizontalOverflow", &Text::horizontalOverflow)
        .Field("verticalOverflow", &Text::verticalOverflow);
}

void Selectable::Describe(TypeBuilder<Selectable>& t) {
    t.Field("interactable", &Selectable::interactable)
        .Field("transition", &Selectable::transition)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("highlightedSprite", &Selectable::highlightedSprite)
        .Field("pressedSprite", &Selectable::pressedSprite)
        .Field("disabledSprite", &Selectable::disabledSprite);
    // Merges into the present colours and does not replace the whole block: {"pressedColor": ...}
    // changes that one colour and leaves the other four, the multiplier and the fade time alone. A
    // value that is not an object reports an error and changes nothing.
    t.Custom("colors", [](Selectable& s, const Json& v, FieldContext& ctx) {
        if (!v.is_object()) {
            ctx.Error("colors expects an object");
            return;
        }
        auto color = [&](const char* k, Color& c) {
            // The presence check has to come first, because v is const and indexing it cannot
            // create a missing key.
            if (v.contains(k)) FieldCodec<Color>::Read(c, v[k], ctx);
        };
        color("normalColor", s.colors.normalColor);
        color("highlightedColor", s.colors.highlightedColor);
        color("pressedColor", s.colors.pressedColor);
        color("selectedColor", s.colors.selectedColor);
        color("disabledColor", s.colors.disabledColor);
        // The current value is passed as the fallback, so a missing key writes back what was
        // there.
        s.colors.colorMultiplier = v.value("colorMultiplier", s.colors.colorMultiplier);
        s.colors.fadeDuration = v.value("fadeDuration", s.colors.fadeDuration);
    });
}

void Button::Describe(TypeBuilder<Button>& t) {
    t.Field("onClick", &Button::onClick);
    t.Method("Press", &Button::Press);
}

void Toggle::Describe(TypeBuilder<Toggle>& t) {
    t.Field("onValueChanged", &Toggle::onValueChanged)
        .Field("graphic", &Toggle::graphic)
        .Field("group", &Toggle::group);
    // Writes the member directly, not through SetIsOn, so reading a node runs none of the setter's
    // code and the assignment itself calls no onValueChanged listener. Code that switches a live
    // toggle should use SetIsOn.
    t.Custom("isOn", [](Toggle& g, const Json& v, FieldContext&) { g.isOn_ = v.get<bool>(); });
    t.Method("SetIsOn", &Toggle::SetIsOn);
}

void ToggleGroup::Describe(TypeBuilder<ToggleGroup>& t) { t.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff); }

// The starting value goes straight into value_ and bypasses SetValue. Reading it therefore does
// not depend on wholeNumbers, which follows "value" in name order.
void Slider::Describe(TypeBuilder<Slider>& t) {
    t.Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("direction", &Slider::direction)
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("onValueChanged", &Slider::onValueChanged);
    // Applied as read: content lists "value" after the range by name order (maxValue, minValue, value).
    t.Custom("value", [](Slider& s, const Json& v, FieldContext&) { s.value_ = JsonNumber<float>(v); });
    t.Method("SetValue", &Slider::SetValue);
}

void Dropdown::Describe(TypeBuilder<Dropdown>& t) {
    t.Field("captionText", &Dropdown::captionText)
        .Field("captionImage", &Dropdown::captionImage)
        .Field("onValueChanged", &Dropdown::onValueChanged);
    t.Custom("options", [](Dropdown& d, const Json& v, FieldContext& ctx) {
        // Content replaces the list, so options already present, for example from a copied object,
        // are not kept or doubled. The clearing comes before the type check, so a value that is
        // not a list leaves the dropdown empty.
        d.options.clear();
        if (!v.is_array()) {
            ctx.Error("options expects a list of texts or {\"text\", \"image\"}");
            return;
        }
        for (const Json& o : v) {
            OptionData od;
            if (o.is_string()) {
                od.text = o.get<std::string>();
            } else if (o.is_object()) {
                od.text = o.value("text", std::string());
                if (o.contains("image")) FieldCodec<std::shared_ptr<Sprite>>::Read(od.image, o["image"], ctx);
            }
            // Runs for every entry, even one that is neither text nor object, so an option's index
            // equals its position in content: ["A", 5, {"text": "B"}] gives three options, with B
            // at index 2.
            d.options.push_back(std::move(od));
        }
    });
    // Set directly, as for Toggle and Slider, without a check against the number of options.
    t.Custom("value", [](Dropdown& d, const Json& v, FieldContext&) { d.value_ = JsonNumber<int>(v); });
    t.Method("SetValue", &Dropdown::SetValue).Method("Show", &Dropdown::Show).Method("Hide", &Dropdown::Hide);
}

void InputField::Describe(TypeBuilder<InputField>& t) {
    t.Field("characterLimit", &InputField::characterLimit)
        .Field("contentType", &InputField::contentType)
        .Field("readOnly", &InputField::readOnly)
        .Field("textComponent", &InputField::textComponent)
        .Field("placeholder", &InputField::placeholder)
        .Field("onValueChanged", &InputField::onValueChanged)
        .Field("onEndEdit", &InputField::onEndEdit);
    // Also bypasses the editing path: the assignment calls neither onValueChanged nor onEndEdit.
    t.Custom("text", [](InputField& f, const Json& v, FieldContext&) { f.text_ = v.get<std::string>(); });
    t.Method("ActivateInputField", &InputField::ActivateInputField)
        .Method("DeactivateInputField", &InputField::DeactivateInputField);
}

void ScrollRect::Describe(TypeBuilder<ScrollRect>& t) {
    t.Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("movementType", &ScrollRect::movementType)
        .Field("scrollSensitivity", &ScrollRect::scrollSensitivity)
        .Field("onValueChanged", &ScrollRect::onValueChanged);
}

void Mask::Describe(TypeBuilder<Mask>& t) {
    t.Field("showMaskGraphic", &Mask::showMaskGraphic).Field("maskGraphicHits", &Mask::maskGraphicHits);
}
// Has no settings of its own to read from content, but is still registered below so that it has a
// name there.
void RectMask2D::Describe(TypeBuilder<RectMask2D>&) {}
void LayoutElement::Describe(TypeBuilder<LayoutElement>& t) { t.Field("ignoreLayout", &LayoutElement::ignoreLayout); }
void HorizontalLayoutGroup::Describe(TypeBuilder<HorizontalLayoutGroup>& t) { DescribeLayoutGroup(t); }
void VerticalLayoutGroup::Describe(TypeBuilder<VerticalLayoutGroup>& t) { DescribeLayoutGroup(t); }
void GridLayoutGroup::Describe(TypeBuilder<GridLayoutGroup>& t) {
    DescribeLayoutGroup(t);
    // "gridSpacing" is separate from the "spacing" number added by the shared helper; a grid
    // accepts both keys, and each fills its own member.
    t.Field("cellSize", &GridLayoutGroup::cellSize)
        .Field("gridSpacing", &GridLayoutGroup::gridSpacing)
        .Field("constraintCount", &GridLayoutGroup::constraintCount);
}

void EventSystem::Describe(TypeBuilder<EventSystem>& t) {
    t.Field("pixelDragThreshold", &EventSystem::pixelDragThreshold);
}

// Gives each UI component the name content uses for it, so it has to run before content with these
// names is loaded. The second template argument names the base type, and Graphic and Selectable
// are registered ahead of the types that build on them. LocalizedText comes from the i18n module
// but is registered here too.
void RegisterUiTypes() {
    auto& r = TypeRegistry::Get();
    r.Register<RectTransform>("RectTransform");
    r.Register<Canvas>("Canvas");
    r.Register<CanvasScaler>("CanvasScaler");
    r.Register<CanvasGroup>("CanvasGroup");
    r.Register<Graphic>("Graphic");
    r.Register<Image, Graphic>("Image");
    r.Register<RawImage, Graphic>("RawImage");
    r.Register<Text, Graphic>("Text");
    r.Register<Selectable>("Selectable");
    r.Register<Button, Selectable>("Button");
    r.Register<Toggle, Selectable>("Toggle");
    r.Register<ToggleGroup>("ToggleGroup");
    r.Register<Slider, Selectable>("Slider");
    r.Register<Dropdown, Selectable>("Dropdown");
    r.Register<InputField, Selectable>("InputField");
    r.Register<ScrollRect>("ScrollRect");
    r.Register<Mask>("Mask");
    r.Register<RectMask2D>("RectMask2D");
    r.Register<LayoutElement>("LayoutElement");
    r.Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    r.Register<VerticalLayoutGroup>("VerticalLayoutGroup");
    r.Register<GridLayoutGroup>("GridLayoutGroup");
    r.Register<EventSystem>("EventSystem");
    r.Register<LocalizedText>("LocalizedText");
}

}  // namespace engine
