// Pointer events: handler interfaces, PointerEventData and the EventSystem.
//
// A component receives pointer events by deriving from the handler
// interfaces below. An event goes to the nearest object, from the hit object
// up its parents, that has an active and enabled component implementing the
// handler; every such component on that object is called (enter and exit go
// to each object entered or left, without bubbling).
//
// The EventSystem (one per World, created with the first Canvas or by
// EventSystem::For) processes the primary pointer once per frame, after the
// input stage applied this frame's events and before any Update hook runs
// (it rides on the main-thread queue, which the World drains right after
// Input::BeginFrame). Per frame:
//   1. hover: enter/exit for the objects under the pointer (desktop: always;
//      touch platforms: while pressed, everything is left on release);
//   2. press: pointer down to the press handler; the click and drag handlers
//      are remembered; the raycast of the press is kept;
//   3. move: once the pointer moved dragThreshold pixels from the press
//      point, begin drag, then drag every frame it moves; when the drag
//      handler differs from the press handler, the press gets its pointer up
//      and no click follows (a scroll view under a button);
//   4. release: pointer up to the press handler; click when the click
//      handler under the pointer is the one pressed; end drag.
// A press and a release in the same frame make a click at that position.
//
// Hit-testing (Raycast) is in the canvas units of each canvas: graphics with
// raycastTarget on active objects, topmost first (higher canvas sorting
// order, then later in the hierarchy: later siblings and children over their
// parents), clipped by Mask / RectMask2D above them, filtered by the masks'
// IsRaycastLocationValid (mask.h) and skipped under a
// CanvasGroup that does not block raycasts.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"

namespace engine {

class Graphic;
class Canvas;

enum class InputButton { Left = 0, Right = 1, Middle = 2 };

struct RaycastResult {
    Ref<GameObject> gameObject;
    Graphic* graphic = nullptr;  // valid during the frame of the raycast only
    Vec2 screenPosition{0, 0};
    int sortingOrder = 0;
    int depth = 0;  // draw index: higher is on top
    bool isValid() const { return gameObject.get() != nullptr; }
};

class PointerEventData {
public:
    int pointerId = -1;  // -1 the mouse, else the finger id
    InputButton button = InputButton::Left;
    Vec2 position{0, 0};       // pixels, origin bottom-left
    Vec2 delta{0, 0};          // pixels since the previous frame
    Vec2 pressPosition{0, 0};  // pixels
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    Ref<GameObject> pointerEnter;     // topmost hovered object
    Ref<GameObject> pointerPress;     // object that handled the press (or holds the click handler)
    Ref<GameObject> rawPointerPress;  // object hit by the press
    Ref<GameObject> pointerDrag;      // object holding the drag handler
    std::vector<Ref<GameObject>> hovered;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    float clickTime = 0;  // unscaled seconds of the last click
    bool used = false;

    void Use() { used = true; }
    bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
};

struct IEventSystemHandler {
    virtual ~IEventSystemHandler() = default;
};
struct IPointerDownHandler : virtual IEventSystemHandler {
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler : virtual IEventSystemHandler {
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct IPointerClickHandler : virtual IEventSystemHandler {
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct IPointerEnterHandler : virtual IEventSystemHandler {
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
struct IPointerExitHandler : virtual IEventSystemHandler {
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
struct IInitializePotentialDragHandler : virtual IEventSystemHandler {
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
struct IBeginDragHandler : virtual IEventSystemHandler {
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler : virtual IEventSystemHandler {
    virtual void OnDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler : virtual IEventSystemHandler {
    virtual void OnEndDrag(PointerEventData& e) = 0;
};

// Sending events by hand (tests, relays).
struct ExecuteEvents {
    // Whether `g` has a component (active and enabled, when a behaviour) implementing H.
    template <class H>
    static bool CanHandle(const GameObject& g);
    // Nearest object from `start` up its parents that can handle H; null if none.
    template <class H>
    static GameObject* GetEventHandler(GameObject* start);
    // Calls `fn` on every handler of H on `g`; false when there is none.
    template <class H>
    static bool Execute(GameObject& g, PointerEventData& e, void (H::*fn)(PointerEventData&));
    // Execute on the nearest handler up the parents; that object, or null.
    template <class H>
    static GameObject* ExecuteHierarchy(GameObject* start, PointerEventData& e, void (H::*fn)(PointerEventData&));
};

class EventSystem : public Behaviour {
public:
    EventSystem() { hooks = 0; }
    EventSystem(const EventSystem& o) : Behaviour(o), pixelDragThreshold(o.pixelDragThreshold) {}

    // Pixels the pointer must move from the press point before a drag begins.
    int pixelDragThreshold = 10;

    // The World's event system, created on first use (an object named
    // "EventSystem" that survives scene loads).
    static EventSystem& For(World& world);
    // The current World's; null without a World.
    static EventSystem* current();

    // Whether the pointer is over a UI graphic that receives raycasts. The
    // id is accepted for the familiar call shape (-1 mouse, finger id on
    // touch); there is one pointer. On touch platforms, false while no
    // finger is down (except in the frame of its release).
    bool IsPointerOverGameObject(int pointerId = -1) const;
    // The same for the current World (false without one); creates no event system.
    static bool IsPointerOverUI();

    // All hits under a screen point (pixels), topmost first.
    std::vector<RaycastResult> RaycastAll(Vec2 screenPoint) const;
    // The topmost hit; invalid when none.
    RaycastResult Raycast(Vec2 screenPoint) const;

    // This frame's pointer processing (see above). The World calls it; tests may too.
    void Process();
    // Forget the pressed, dragged and hovered objects (exits are not sent).
    void ResetPointer();

    const PointerEventData& pointer() const { return pointer_; }
    // Set on the first press on the object; cleared when that object goes.
    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    void SetSelectedGameObject(GameObject* g) { selected_ = Ref<GameObject>(g); }

    static void Describe(TypeBuilder<EventSystem>& t);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Press(Vec2 pos);
    void Move(Vec2 pos);
    void Release(Vec2 pos);
    void UpdateHover(GameObject* over);

    PointerEventData pointer_;
    bool pressActive_ = false;
    bool havePos_ = false;
    Vec2 lastPos_{0, 0};
    Ref<GameObject> selected_;
    int systemId_ = 0;
    int lateSystemId_ = 0;
    World* world_ = nullptr;
};

// ---- template definitions ----

template <class H>
bool ExecuteEvents::CanHandle(const GameObject& g) {
    if (g.IsDestroyed() || !g.activeInHierarchy()) return false;
    for (auto& c : g.components()) {
        if (c->IsDestroyed() || !dynamic_cast<H*>(c.get())) continue;
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->isActiveAndEnabled()) continue;
        return true;
    }
    return false;
}

template <class H>
GameObject* ExecuteEvents::GetEventHandler(GameObject* start) {
    for (GameObject* g = start; g; g = g->transform().parent() ? &g->transform().parent()->gameObject() : nullptr)
        if (CanHandle<H>(*g)) return g;
    return nullptr;
}

template <class H>
bool ExecuteEvents::Execute(GameObject& g, PointerEventData& e, void (H::*fn)(PointerEventData&)) {
    if (g.IsDestroyed() || !g.activeInHierarchy()) return false;
    // A snapshot with ownership: a handler may add or destroy components.
    auto comps = g.components();
    bool any = false;
    for (auto& c : comps) {
        if (c->IsDestroyed()) continue;
        H* h = dynamic_cast<H*>(c.get());
        if (!h) continue;
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->isActiveAndEnabled()) continue;
        (h->*fn)(e);
        any = true;
    }
    return any;
}

template <class H>
GameObject* ExecuteEvents::ExecuteHierarchy(GameObject* start, PointerEventData& e, void (H::*fn)(PointerEventData&)) {
    GameObject* g = GetEventHandler<H>(start);
    if (g) Execute<H>(*g, e, fn);
    return g;
}

}  // namespace engine
