// Graphics: Graphic (the base of everything drawn and hit by the pointer),
// Image and RawImage.
//
// A Graphic is drawn over its object's RectTransform (GetWorldCorners) by the
// Canvas above it, tinted by `color` and faded by the CanvasGroups above it.
// With raycastTarget it is hit by pointers inside its rectangle (alpha does
// not matter: a fully transparent image still blocks). A disabled Graphic,
// or one on an inactive object, is neither drawn nor hit.
//
// The material a renderer draws with is materialForRendering(): the graphic's
// own material (or the shared default UI material) passed through
// GetModifiedMaterial, where a derived graphic sets a stencil rule of its own
// (the stencil depth it may use is worked out by MaskUtilities, mask.h).
#pragma once

#include <memory>

#include "engine/assets/sprite.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/render/material.h"
#include "engine/ui/named_enum.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Canvas;

class Graphic : public Behaviour {
public:
    Graphic() { hooks = 0; }
    Graphic(const Graphic&) = default;

    Color color{1, 1, 1, 1};
    bool raycastTarget = true;
    bool maskable = true;  // masks above it count for its stencil depth
    // None: the default look. A material whose shader is Shaders::kUiGreyscale
    // draws the graphic in grey (the window's UI pass); headless it changes nothing.
    std::shared_ptr<Material> material;

    RectTransform* rectTransform() const { return GetComponent<RectTransform>(); }
    Canvas* canvas() const;
    // color.a times the alpha of the CanvasGroups above.
    float EffectiveAlpha() const;
    // Size the graphic would have at its content's natural size (the sprite's pixels, the text's extent).
    virtual Vec2 NativeSize() const { return {0, 0}; }
    // Sets sizeDelta to NativeSize() (keeps anchors and pivot).
    void SetNativeSize();
    // Instant colour set used by fades (alpha only).
    void SetAlpha(float a) { color.a = a; }
    // Says the material (or its properties) changed; renderers that cache a
    // graphic's look by material compare materialVersion().
    void SetMaterialDirty() { ++materialVersion_; }
    uint64_t materialVersion() const { return materialVersion_; }

    // GetModifiedMaterial(material, or DefaultUiMaterial() without one).
    std::shared_ptr<Material> materialForRendering();
    // The base material as this graphic draws it; the base graphic draws it unchanged.
    virtual std::shared_ptr<Material> GetModifiedMaterial(const std::shared_ptr<Material>& baseMaterial) {
        return baseMaterial;
    }
    // The shared "UI/Default" material of graphics without one (never modify it: copy it).
    static std::shared_ptr<Material> DefaultUiMaterial();
    // The masks above may have changed: the stencil depth is worked out again at the next draw. Runs when the
    // graphic is enabled and when a mask above it is enabled or disabled.
    void RecalculateMasking() {
        shouldRecalculateStencil_ = true;
        SetMaterialDirty();
    }

    static void Describe(TypeBuilder<Graphic>& t);

protected:
    void OnEnable() override { RecalculateMasking(); }

    bool shouldRecalculateStencil_ = true;
    int stencilValue_ = 0;  // masks between the graphic and its sorting canvas, as last worked out

private:
    uint64_t materialVersion_ = 0;
};

enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
HC_NAMED_ENUM(ImageType, "Simple", "Sliced", "Tiled", "Filled");
HC_NAMED_ENUM(FillMethod, "Horizontal", "Vertical", "Radial90", "Radial180", "Radial360");
// fillOrigin values: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
// radial: 0 bottom, 1 right, 2 top, 3 left (Radial90: 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right).

class Image : public Graphic {
public:
    Image() = default;
    Image(const Image&) = default;

    std::shared_ptr<Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool fillCenter = true;
    bool preserveAspect = false;

    // 0..1; writes are clamped (a fill above 1 shows a full bar).
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float v);

    // The sprite's size in pixels (one canvas unit per pixel); zero without a sprite.
    Vec2 NativeSize() const override;
    // The part of the rectangle that shows the sprite with preserveAspect (centred, letterboxed);
    // the whole rectangle otherwise. Local, pivot-relative units.
    Rect DrawRect() const;

    static void Describe(TypeBuilder<Image>& t);

private:
    float fillAmount_ = 1;
};

// An image from any texture: here a sprite drawn with a UV sub-rectangle.
class RawImage : public Graphic {
public:
    std::shared_ptr<Sprite> texture;
    Rect uvRect{0, 0, 1, 1};
    Vec2 NativeSize() const override;
    static void Describe(TypeBuilder<RawImage>& t);
};

}  // namespace engine
