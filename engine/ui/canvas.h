// Canvas, CanvasScaler and CanvasGroup.
//
// A Canvas draws the UI below its object in screen-space overlay: the root
// rectangle covers the whole screen and its size in canvas units is the
// screen size divided by the scale factor. The scaler settings live on the
// Canvas (referenceResolution, matchWidthOrHeight, uiScaleMode); a separate
// CanvasScaler component on the same object, when present, overrides them.
//
// Scale with screen size (the default): the scale factor blends the width
// ratio and the height ratio in log space,
//   scale = exp(lerp(log(screenW / refW), log(screenH / refH), match)),
// so a 1080 x 1920 screen against the default 1080 x 1920 reference gives 1,
// and a 540 x 960 screen 0.5 for any match.
//
// World space of the UI: a root canvas's Transform sits at the screen centre
// (for the default pivot) scaled by the scale factor, so Transform::position()
// of a UI object is in screen pixels (bottom-left origin), as game code that
// flies objects between UI elements and the 3D scene expects.
//
// Sorting: root canvases draw and receive pointers by sortingOrder (higher
// on top; equal orders by creation, later on top). A nested Canvas with
// overrideSorting sorts on its own with its sortingOrder; without it, it is
// part of its parent canvas.
//
// CanvasGroup: alpha, interactable and blocksRaycasts for its object and
// everything below; nested groups multiply alpha and AND the flags, up to a
// group with ignoreParentGroups.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/ui/named_enum.h"
#include "engine/ui/rect_transform.h"

namespace engine {

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };
enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
HC_NAMED_ENUM(RenderMode, "ScreenSpaceOverlay", "ScreenSpaceCamera", "WorldSpace");
HC_NAMED_ENUM(ScaleMode, "ConstantPixelSize", "ScaleWithScreenSize");

struct CanvasScalerSettings {
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0;  // 0 = match width, 1 = match height
    float scaleFactor = 1;         // constant pixel size only
};

class CanvasScaler : public Component {
public:
    CanvasScalerSettings settings;
    static void Describe(TypeBuilder<CanvasScaler>& t);
};

class Canvas : public Behaviour {
public:
    Canvas() { hooks = 0; }
    Canvas(const Canvas&) = default;

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;  // others are drawn as overlay too
    int sortingOrder = 0;
    bool overrideSorting = false;  // nested canvases only
    CanvasScalerSettings scaler;

    // Screen pixels per canvas unit, from Input::screenWidth/Height.
    float scaleFactor() const;
    // Canvas size in canvas units (the screen divided by the scale factor).
    Vec2 size() const;
    // The canvas that sorts this one: itself when root or overriding, else the nearest root.
    Canvas* rootCanvas() const;
    bool isRootCanvas() const;
    Vec2 ScreenToCanvas(Vec2 pixels) const { return pixels / scaleFactor(); }
    Vec2 CanvasToScreen(Vec2 units) const { return units * scaleFactor(); }

    // Places a root canvas's Transform at the screen (pivot at pivot x screen
    // size in pixels, uniform scale = scaleFactor), so that the world positions
    // of UI objects are screen pixels. Done on Awake, every frame and whenever
    // a rectangle below is measured; nested canvases are left alone.
    void SyncRootTransform() const;

    static float ComputeScaleFactor(const CanvasScalerSettings& s, float screenW, float screenH);
    static void Describe(TypeBuilder<Canvas>& t);

    // Changes whenever a canvas is made (or copied) or freed, in any World: a list of a world's canvases in
    // object order stays right while it does not change (objects keep their relative order as others come and
    // go, and a destroyed one is only freed after the end of its frame).
    static uint64_t Changes() { return Count::changes.load(std::memory_order_relaxed); }

protected:
    void Awake() override;  // makes sure the World has an EventSystem
    void OnDestroy() override { Count::Bump(); }  // its object may be freed before the canvas is

private:
    // Bumps the change count as a canvas is made, copied or freed (templates may be read off the main thread).
    struct Count {
        Count() { Bump(); }
        Count(const Count&) { Bump(); }
        Count& operator=(const Count&) = default;
        ~Count() { Bump(); }
        static void Bump() { changes.fetch_add(1, std::memory_order_relaxed); }
        static inline std::atomic<uint64_t> changes{0};
    };
    Count count_;
};

class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // Inherited state of an object (groups on it and above).
    static float EffectiveAlpha(const GameObject& g);
    static bool EffectiveInteractable(const GameObject& g);
    static bool EffectiveBlocksRaycasts(const GameObject& g);

    static void Describe(TypeBuilder<CanvasGroup>& t);
};

}  // namespace engine
