/*
 * Works out the alpha and material a graphic is drawn with, the natural size of images, the area
 * an aspect-preserving image fills and the estimated extent of text. SetNativeSize asks the
 * virtual NativeSize for a size and leaves the anchor arithmetic to the RectTransform. Text is
 * measured from character classes and the font size alone, so its results are estimates and no
 * font is consulted.
 */
#include <algorithm>
#include <sstream>

#include "engine/ui/canvas.h"
#include "engine/ui/fast_cast.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace engine {

// ---------------------------------------------------------------- Graphic

Canvas* Graphic::canvas() const { return HasOwner() ? detail::GetInParent<Canvas>(gameObject()) : nullptr; }

float Graphic::EffectiveAlpha() const {
    return HasOwner() ? color.a * CanvasGroup::EffectiveAlpha(gameObject()) : color.a;
}

// Built on the first call and then handed out to every caller, so a change to it would show on all
// graphics that have no material of their own.
std::shared_ptr<Material> Graphic::DefaultUiMaterial() {
    static const std::shared_ptr<Material> shared = [] {
        auto m = std::make_shared<Material>("Default UI Material");
        m->shader = Shaders::kUiDefault;
        return m;
    }();
    return shared;
}

std::shared_ptr<Material> Graphic::materialForRendering() {
    return GetModifiedMaterial(material ? material : DefaultUiMaterial());
}

void Graphic::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Vec2 size = NativeSize();
    // Keep the anchors: the size is what the rectangle measures, whatever they stretch.
    rt->SetSizeWithCurrentAnchors(RectAxis::Horizontal, size.x);
    rt->SetSizeWithCurrentAnchors(RectAxis::Vertical, size.y);
}

// ---------------------------------------------------------------- Image

void Image::SetFillAmount(float v) {
    // std::clamp would pass NaN through, because both of its comparisons are false for NaN.
    if (!(v == v)) v = 0;  // NaN reads as empty
    fillAmount_ = std::clamp(v, 0.0f, 1.0f);
}

Vec2 Image::NativeSize() const {
    if (!sprite) return {0, 0};
    return {static_cast<float>(sprite->width), static_cast<float>(sprite->height)};
}

Rect Image::DrawRect() const {
    RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect{};
    if (!preserveAspect || !sprite || sprite->width <= 0 || sprite->height <= 0 || r.width <= 0 || r.height <= 0)
        return r;
    float spriteRatio = static_cast<float>(sprite->width) / static_cast<float>(sprite->height);
    float rectRatio = r.width / r.height;
    Vec2 pv = rt->pivot;
    // The axis with room to spare shrinks, and the pivot splits the leftover. A 200x100 sprite in
    // a 100x100 rectangle has ratio 2 against 1, so h is 50; pivot.y 0.5 puts 25 below it, while
    // pivot.y 0 would put it at the bottom edge.
    if (spriteRatio > rectRatio) {
        float h = r.width / spriteRatio;
        return {r.x, r.y + (r.height - h) * pv.y, r.width, h};
    }
    float w = r.height * spriteRatio;
    return {r.x + (r.width - w) * pv.x, r.y, w, r.height};
}

Vec2 RawImage::NativeSize() const {
    if (!texture) return {0, 0};
    // Only the part inside uvRect counts: a texture 256 wide with uvRect.width 0.5 gives 128.
    return {texture->width * uvRect.width, texture->height * uvRect.height};
}

// ---------------------------------------------------------------- Text

namespace {
// Decodes one code point; advances i. Invalid bytes count as one character.
uint32_t NextCodePoint(const std::string& s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the length; a stray continuation byte falls through to 1. A
    // sequence cut off by the end of the string also becomes 1, which keeps the loop below within
    // the string. Bytes E4 B8 AD give length 3 and code point 0x4E2D.
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    if (i + len > s.size()) len = 1;
    uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    i += len;
    return cp;
}
}  // namespace

int Text::CountCodePoints(const std::string& utf8) {
    int n = 0;
    for (size_t i = 0; i < utf8.size(); ++n) NextCodePoint(utf8, i);
    return n;
}

float Text::EstimateWidth(const std::string& line, float size) {
    float em = 0;
    for (size_t i = 0; i < line.size();) {
        uint32_t cp = NextCodePoint(line, i);
        if (cp == ' ')
            em += 0.3f;
        else if (cp >= 0x2E80)
            em += 1.0f;  // CJK and full-width forms
        else
            em += 0.55f;
    }
    // Two Latin letters, a space and one CJK character make 0.55 + 0.55 + 0.3 + 1.0 = 2.4 em, or
    // 48 at size 20.
    return em * size;
}

float Text::preferredWidth() const {
    float w = 0;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) w = std::max(w, EstimateWidth(line, fontSize));
    return w;
}

float Text::preferredHeight() const {
    if (text.empty()) return 0;
    // A trailing newline adds a line: "a\n" counts as 2, so size 20 with lineSpacing 1 gives 46.
    int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    return fontSize * 1.15f * lineSpacing * static_cast<float>(lines);
}

}  // namespace engine
