/*
 * Turns the primary pointer's state into handler calls on UI objects, with one event system
 * registered per World. Awake registers the instance and adds two world systems: Process after
 * input, and a layout rebuild in the late stage. Process raycasts the pointer against the UI draw
 * list, updates hover, then runs Move, Release and Press as the button state asks. These share one
 * PointerEventData, whose Refs carry the pressed and dragged objects from frame to frame. The
 * static pointer-over query uses the same raycast but needs no event system.
 */
#include "engine/ui/events.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/main_thread.h"
#include "engine/input/input.h"
#include "engine/ui/controls.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"

namespace engine {

namespace {
// One event system per World; entries of dead worlds read as expired.
std::map<const World*, Ref<EventSystem>>& Registry() {
    static std::map<const World*, Ref<EventSystem>> m;
    return m;
}

// Looks up without creating. A stale entry is erased on the way, so the next Awake or For can
// register a successor.
EventSystem* Registered(const World& w) {
    auto& m = Registry();
    auto it = m.find(&w);
    if (it == m.end()) return nullptr;
    EventSystem* es = it->second.get();
    // The key is a bare address, so the entry counts only if its object still belongs to this very
    // World.
    if (!es || es->IsDestroyed() || es->gameObject().world() != &w) {
        m.erase(it);
        return nullptr;
    }
    return es;
}

std::vector<RaycastResult> RaycastWorld(World& w, Vec2 screenPoint);
bool PointerOver(World& w);

GameObject* ParentObject(GameObject* g) {
    Transform* p = g->transform().parent();
    return p ? &p->gameObject() : nullptr;
}
}  // namespace

// Tries the registry, then an instance already in the world, and creates one only when both fail.
// A found instance is registered here, so later calls take the short path.
EventSystem& EventSystem::For(World& world) {
    if (EventSystem* es = Registered(world)) return *es;
    for (EventSystem* es : world.FindObjectsOfType<EventSystem>(true))
        if (!es->IsDestroyed()) {
            Registry()[&world] = Ref<EventSystem>(es);
            return *es;
        }
    GameObject& g = world.CreateObject("EventSystem");
    world.DontDestroyOnLoad(g);
    EventSystem& es = g.AddComponent<EventSystem>();
    Registry()[&world] = Ref<EventSystem>(&es);
    return es;
}

EventSystem* EventSystem::current() {
    World* w = World::CurrentOrNull();
    return w ? &For(*w) : nullptr;
}

bool EventSystem::IsPointerOverUI() {
    // No event system is created for the question: a world without UI has nothing under the pointer.
    World* w = World::CurrentOrNull();
    if (!w) return false;
    // Asked by many behaviours each frame: the answer is kept for the frame
    // and pointer position it was computed for.
    struct Memo {
        const World* world = nullptr;
        // A scene load can change the UI while frame and pointer stay the same, so the load count
        // is part of the key.
        uint64_t loads = 0;
        int64_t frame = -1;
        Vec3 pointer{0, 0, 0};
        bool over = false;
    };
    static Memo memo;
    const Vec3 pointer = Input::mousePosition();
    const int64_t frame = w->clock().frameCount();
    const auto loads = static_cast<uint64_t>(w->sceneLoadCount());
    if (memo.world == w && memo.frame == frame && memo.loads == loads && memo.pointer == pointer) return memo.over;
    memo = {w, loads, frame, pointer, PointerOver(*w)};
    return memo.over;
}

void EventSystem::Awake() {
    world_ = gameObject().world();
    if (!world_) return;
    if (EventSystem* other = Registered(*world_); other && other != this) return;  // a duplicate stays idle
    Registry()[world_] = Ref<EventSystem>(this);
    // The systems capture a Ref rather than this, so a call after the component is gone finds null
    // and does nothing.
    Ref<EventSystem> self(this);
    // After the frame's input is applied and before any hook of the frame.
    systemId_ = world_->AddSystem(
        Stage::PostInput,
        [self](float) {
            if (EventSystem* es = self.get(); es && !es->IsDestroyed()) es->Process();
        },
        "ui-events");
    lateSystemId_ = world_->AddSystem(
        Stage::Late,
        [self](float) {
            if (EventSystem* es = self.get(); es && !es->IsDestroyed() && es->world_) RebuildUiLayouts(*es->world_);
        },
        "ui-layout");
}

void EventSystem::OnDestroy() {
    if (!world_) return;
    // An idle duplicate has both ids at 0, so it removes no systems.
    if (systemId_) world_->RemoveSystem(systemId_);
    if (lateSystemId_) world_->RemoveSystem(lateSystemId_);
    systemId_ = lateSystemId_ = 0;
    auto& m = Registry();
    // Erase only its own entry: destroying a duplicate must leave the registered system in place.
    if (auto it = m.find(world_); it != m.end() && it->second.get() == this) m.erase(it);
}

// ---------------------------------------------------------------- raycasts

namespace {
// The draw list runs back to front, so walking it in reverse puts the topmost hit first.
std::vector<RaycastResult> RaycastWorld(World& w, Vec2 screenPoint) {
    std::vector<RaycastResult> hits;
    auto items = CollectUiDrawList(w);
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (!it->raycastable) continue;
        // Pixels to canvas units: at a scale factor of 2, the screen point (200, 100) becomes
        // (100, 50).
        Vec2 p = screenPoint / it->scaleFactor;
        if (it->clipped && !it->clipRect.Contains(p)) continue;
        // The walk's matrix: the 2D part inverted (the rectangle's plane is z = 0).
        const Mat4& m = it->localToCanvas;
        // glm indexes by column first, so m[1][0] is the x part of the y axis and m[3] holds the
        // translation.
        float a = m[0][0], b = m[1][0], c = m[0][1], d = m[1][1];
        float det = a * d - b * c;
        // A graphic scaled to zero on an axis has no inverse and cannot be hit; skipping it also
        // avoids dividing by zero.
        if (std::abs(det) < 1e-12f) continue;
        Vec2 q = p - Vec2(m[3][0], m[3][1]);
        // With scale 2 and translation (10, 0), det is 4; p = (30, 0) gives q = (20, 0) and local
        // = (2 * 20 / 4, 0) = (10, 0).
        Vec2 local((d * q.x - b * q.y) / det, (-c * q.x + a * q.y) / det);
        if (!it->rect.Contains(local)) continue;
        bool filtered = false;
        // Masks are given the original pixel position, not p. One refusal is enough, and the masks
        // after it are not asked.
        for (const Mask* m : it->hitFilters) filtered = filtered || !m->IsRaycastLocationValid(screenPoint, nullptr);
        if (filtered) continue;
        RaycastResult r;
        r.gameObject = Ref<GameObject>(&it->graphic->gameObject());
        r.graphic = it->graphic;
        r.screenPosition = screenPoint;
        r.sortingOrder = it->sortingOrder;
        r.depth = it->depth;
        hits.push_back(r);
    }
    return hits;
}

bool PointerOver(World& w) {
    if (Input::touchSupported() && Input::touchCount() == 0) return false;
    auto hits = RaycastWorld(w, Vec2(Input::mousePosition()));
    return !hits.empty();
}
}  // namespace

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 screenPoint) const {
    // Before Awake has set world_, the owner's World is used; with neither there are no hits.
    World* w = world_ ? world_ : (HasOwner() ? gameObject().world() : nullptr);
    if (!w) return {};
    return RaycastWorld(*w, screenPoint);
}

RaycastResult EventSystem::Raycast(Vec2 screenPoint) const {
    auto hits = RaycastAll(screenPoint);
    return hits.empty() ? RaycastResult{} : hits.front();
}

bool EventSystem::IsPointerOverGameObject(int) const {
    World* w = world_ ? world_ : (HasOwner() ? gameObject().world() : nullptr);
    return w && PointerOver(*w);
}

// ---------------------------------------------------------------- processing

void EventSystem::ResetPointer() {
    // Only the pointer id survives, so the click count restarts too. The selection and the last
    // position are separate fields and stay.
    PointerEventData fresh;
    fresh.pointerId = pointer_.pointerId;
    pointer_ = fresh;
    pressActive_ = false;
}

void EventSystem::Process() {
    if (!isActiveAndEnabled()) return;
    const Vec2 pos(Input::mousePosition());
    const bool pressed = Input::GetMouseButtonDown(0);
    const bool released = Input::GetMouseButtonUp(0);
    const bool held = Input::GetMouseButton(0);
    const bool touch = Input::touchSupported();
    PointerEventData& e = pointer_;
    e.pointerId = touch ? 0 : -1;
    e.button = InputButton::Left;
    // Zero on the first frame and on a press: a new finger may land far from the last position,
    // and that jump is not a movement.
    e.delta = havePos_ && !pressed ? pos - lastPos_ : Vec2(0, 0);
    e.position = pos;

    e.pointerCurrentRaycast = Raycast(pos);
    if (!touch || held || pressed) UpdateHover(e.pointerCurrentRaycast.gameObject.get());

    if (pressActive_ && released) {
        // Move comes first so that the last stretch of movement can still start a drag, which may
        // cancel the click.
        Move(pos);
        Release(pos);
    }
    if (pressed) {
        // A new press while the last one never saw its release (the system was
        // off at the time): end the old one first, without a click.
        if (pressActive_) {
            e.eligibleForClick = false;
            Release(pos);
        }
        Press(pos);
        if (!held) {
            // Down and up in one frame: a tap at this position.
            e.pointerCurrentRaycast = Raycast(pos);
            Release(pos);
        }
    } else if (pressActive_) {
        Move(pos);
    }

    if (touch && !held) UpdateHover(nullptr);  // a lifted finger hovers nothing
    lastPos_ = pos;
    havePos_ = true;
}

void EventSystem::UpdateHover(GameObject* over) {
    PointerEventData& e = pointer_;
    // A null target with a non-empty hovered list goes on, so that parents still get their exit
    // when the hovered object itself was destroyed.
    if (over == e.pointerEnter.get() && (over || e.hovered.empty())) return;
    std::vector<GameObject*> chain;
    for (GameObject* g = over; g; g = ParentObject(g)) chain.push_back(g);
    // Compares the old chain with the new one, each running from the hit object up to the root.
    // Objects in both get no event, so moving between two children of a panel does not exit the
    // panel. Exits are sent before enters.
    auto old = e.hovered;
    for (auto& r : old) {
        GameObject* g = r.get();
        if (!g || std::find(chain.begin(), chain.end(), g) != chain.end()) continue;
        ExecuteEvents::Execute<IPointerExitHandler>(*g, e, &IPointerExitHandler::OnPointerExit);
    }
    e.pointerEnter = Ref<GameObject>(over);
    std::vector<Ref<GameObject>> now;
    for (GameObject* g : chain) {
        now.emplace_back(g);
        bool was = std::any_of(old.begin(), old.end(), [g](const Ref<GameObject>& r) { return r.get() == g; });
        if (!was) ExecuteEvents::Execute<IPointerEnterHandler>(*g, e, &IPointerEnterHandler::OnPointerEnter);
    }
    e.hovered = std::move(now);
}

void EventSystem::Press(Vec2 pos) {
    PointerEventData& e = pointer_;
    pressActive_ = true;
    e.position = pos;
    e.pressPosition = pos;
    e.delta = Vec2(0, 0);
    e.eligibleForClick = true;
    e.useDragThreshold = true;
    e.dragging = false;
    e.used = false;
    e.pointerPressRaycast = e.pointerCurrentRaycast;
    GameObject* over = e.pointerCurrentRaycast.gameObject.get();

    GameObject* press =
        ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(over, e, &IPointerDownHandler::OnPointerDown);
    // An object with a click handler but no pointer-down handler still becomes the press target;
    // otherwise Release would never click it.
    if (!press) press = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    e.pointerPress = Ref<GameObject>(press);
    e.rawPointerPress = Ref<GameObject>(over);

    // A press elsewhere ends editing of a focused field.
    if (InputField* f = InputField::Focused(); f && (!press || &f->gameObject() != press)) f->DeactivateInputField();
    // Pressing anything without a Selectable, or empty space, clears the selection.
    selected_ = Ref<GameObject>(press && press->GetComponent<Selectable>() ? press : nullptr);

    // Searched separately from the press, so a button inside a scroll view can take the press
    // while the scroll view takes the drag.
    GameObject* drag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
    e.pointerDrag = Ref<GameObject>(drag);
    if (drag)
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            *drag, e, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
}

void EventSystem::Move(Vec2 pos) {
    PointerEventData& e = pointer_;
    e.position = pos;
    GameObject* drag = e.pointerDrag.get();
    if (!drag) return;
    if (!e.dragging) {
        Vec2 d = pos - e.pressPosition;
        float t = static_cast<float>(pixelDragThreshold);
        // Squared lengths avoid a root. With a threshold of 10, a move of (6, 7) gives 85 < 100
        // and waits, while (6, 8) gives 100 and begins the drag. Press sets useDragThreshold
        // before OnInitializePotentialDrag, so that handler can switch it off.
        if (e.useDragThreshold && d.x * d.x + d.y * d.y < t * t) return;
        ExecuteEvents::Execute<IBeginDragHandler>(*drag, e, &IBeginDragHandler::OnBeginDrag);
        e.dragging = true;
        if (GameObject* press = e.pointerPress.get(); press != drag) {
            // The drag takes the pointer: the press ends without a click.
            if (press) ExecuteEvents::Execute<IPointerUpHandler>(*press, e, &IPointerUpHandler::OnPointerUp);
            e.eligibleForClick = false;
            e.pointerPress.reset();
            e.rawPointerPress.reset();
        }
    }
    // The drag object is fetched again because OnBeginDrag or OnPointerUp may have destroyed it.
    if (e.dragging && e.IsPointerMoving())
        if (GameObject* g = e.pointerDrag.get()) ExecuteEvents::Execute<IDragHandler>(*g, e, &IDragHandler::OnDrag);
}

void EventSystem::Release(Vec2 pos) {
    PointerEventData& e = pointer_;
    e.position = pos;
    GameObject* over = e.pointerCurrentRaycast.gameObject.get();
    GameObject* press = e.pointerPress.get();
    if (press) ExecuteEvents::Execute<IPointerUpHandler>(*press, e, &IPointerUpHandler::OnPointerUp);
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    // A click needs the same handler under the pointer as at the press; sliding off before letting
    // go gives only the pointer up.
    if (press && press == clickHandler && e.eligibleForClick) {
        float now = world_ ? static_cast<float>(world_->clock().unscaledTime()) : 0;
        // Clicks at 1.0, 1.2 and 1.6 seconds count 1, 2, 1: the gap of 0.2 continues the run, the
        // gap of 0.4 restarts it.
        e.clickCount = (e.clickCount > 0 && now - e.clickTime < 0.3f) ? e.clickCount + 1 : 1;
        e.clickTime = now;
        ExecuteEvents::Execute<IPointerClickHandler>(*press, e, &IPointerClickHandler::OnPointerClick);
    }
    // End drag follows any click, and goes only to a drag that really began.
    if (GameObject* drag = e.pointerDrag.get(); drag && e.dragging)
        ExecuteEvents::Execute<IEndDragHandler>(*drag, e, &IEndDragHandler::OnEndDrag);
    // Cleared after the handlers, which can therefore still read the press and drag objects. The
    // click count and time stay for the next click.
    e.eligibleForClick = false;
    e.pointerPress.reset();
    e.rawPointerPress.reset();
    e.pointerDrag.reset();
    e.dragging = false;
    pressActive_ = false;
}

}  // namespace engine
