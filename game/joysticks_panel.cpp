/*
 * Turns pointer events from a relay into a stick angle and deflections, and moves three rects to
 * show them. Start measures the radius, home position and pixel-to-canvas scale that the handlers
 * rely on, then chains the handlers onto the relay's callbacks. During a drag the handle follows
 * the pointer, the knob is placed from the handle's offset, and the results go out through the
 * optional callbacks. The token alive_ decides whether chained handlers still run; Unsubscribe
 * drops it.
 */
#include "game/joysticks_panel.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "game/extend_fun.h"

namespace game {

namespace {

using Handler = void (JoysticksPanel::*)(engine::PointerEventData&);

// One handler appended to what a relay callback held before. The panel is
// called only while its token lives, so a handler left behind is inert.
struct RelayChain {
    Event_OnUIEvent::Callback prev;
    std::weak_ptr<int> token;
    JoysticksPanel* panel = nullptr;
    Handler fn = nullptr;
    void operator()(engine::PointerEventData& e) const {
        if (prev) prev(e);
        // Tested after prev has run, because an earlier handler may have destroyed the panel.
        if (!token.expired()) (panel->*fn)(e);
    }
};

void Append(Event_OnUIEvent::Callback& slot, const std::shared_ptr<int>& token, JoysticksPanel* panel, Handler fn) {
    // The chain copies slot before the assignment replaces it, so the old callback lives on inside
    // the new one.
    slot = RelayChain{slot, token, panel, fn};
}

// Takes our handler out when it is still the last one appended; a handler
// appended after ours stays, and ours inside it is inert once the token goes.
void Remove(Event_OnUIEvent::Callback& slot, const std::shared_ptr<int>& token) {
    // target gives null when the slot is empty or holds another kind of callable. The token
    // comparison tells this panel's link from one that another panel chained to the same relay.
    const RelayChain* c = slot.target<RelayChain>();
    if (c && c->token.lock() == token) {
        // Copied out first, since the assignment destroys the link that holds prev.
        Event_OnUIEvent::Callback prev = c->prev;
        slot = std::move(prev);
    }
}

engine::Vec2 Xy(const engine::Vec3& v) { return {v.x, v.y}; }

}  // namespace

// Relay and token stay with the original: with a shared token the copy's Unsubscribe could pull
// out the original's handlers. Radius, home position and scale keep their defaults until the
// copy's own Start.
JoysticksPanel::JoysticksPanel(const JoysticksPanel& o)
    : engine::Behaviour(o),
      isMove(o.isMove),
      handlerbarRect(o.handlerbarRect),
      barRect(o.barRect),
      rectTransform(o.rectTransform),
      mainCanvas(o.mainCanvas) {
    hooks = 0;
}

// Does nothing if OnDestroy has already dropped the token.
JoysticksPanel::~JoysticksPanel() { Unsubscribe(); }

// Takes acos of the normalized y for the angle from up, then mirrors it for offsets that do not
// point right: (1, 0) gives 90, (0, -1) gives 180, (-1, 0) gives 360 - 90 = 270. Offsets up to
// 1e-5 long count as zero and give 360.
float JoysticksPanel::AngleOf(engine::Vec2 d) {
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    const engine::Vec2 n = len > 1e-5f ? engine::Vec2{d.x / len, d.y / len} : engine::Vec2{0, 0};
    const double prod = std::sqrt(double(n.x) * n.x + double(n.y) * n.y);  // times |up| = 1
    double a = 0;
    // The clamp keeps a quotient that rounding pushed past 1 from turning acos into NaN.
    if (prod >= 1e-15) a = std::acos(std::clamp(double(n.y) / prod, -1.0, 1.0)) * 57.29578;
    // z of (n, 0) x (0, 1, 0) is n.x: positive when the offset points right.
    return static_cast<float>(n.x > 0 ? a : 360.0 - a);
}

void JoysticksPanel::Start() {
    auto* own = GetComponent<engine::RectTransform>();
    // Half the panel's own width, not the base's. Without a RectTransform it is 0, which pins the
    // knob to the base.
    radius = own ? 0.5f * own->rect().width : 0;
    if (own) {
        const engine::Vec2 a = own->anchoredPosition();
        homePosition = {a.x, a.y, 0};
    }
    canvasRect = mainCanvas;
    const engine::RectTransform* canvas = canvasRect.get();
    const engine::Camera* cam = engine::Camera::main();
    const float pw = cam ? static_cast<float>(cam->pixelWidth()) : 0;
    const float ph = cam ? static_cast<float>(cam->pixelHeight()) : 0;
    const engine::Rect cr = canvas ? canvas->rect() : engine::Rect{};
    // Without a sized camera or canvas, the canvas's own pixels per unit.
    const engine::RectTransform* scaleSource = canvas ? canvas : own;
    const float fallback = scaleSource && scaleSource->ScaleFactor() > 0 ? 1.0f / scaleSource->ScaleFactor() : 1.0f;
    // Canvas units per screen pixel: a canvas 960 units wide on a 1920-pixel camera gives 0.5, so
    // a pointer at x = 800 lands at 400.
    scaleX = pw > 0 && cr.width > 0 ? cr.width / pw : fallback;
    scaleY = ph > 0 && cr.height > 0 ? cr.height / ph : fallback;

    engine::GameObject* host = &gameObject();
    if (isMove) {
        engine::Transform* parent = transform().parent();
        host = parent ? &parent->gameObject() : nullptr;
    }
    // A floating panel without a parent joins no relay; alive_ stays null and Unsubscribe has
    // nothing to do.
    if (!host) return;
    Event_OnUIEvent& relay = Event_OnUIEvent::Add(*host);
    relay_ = engine::Ref<Event_OnUIEvent>(&relay);
    alive_ = std::make_shared<int>(0);
    if (isMove) {
        Append(relay.OnPointerDownEvent, alive_, this, &JoysticksPanel::TouchStart);
        Append(relay.OnPointerEventUpEvent, alive_, this, &JoysticksPanel::TouchEnd);
        Append(relay.OnBeginDragEvent, alive_, this, &JoysticksPanel::OnParentPanelPointEnter);
        Append(relay.OnDragEvent, alive_, this, &JoysticksPanel::OnDrag);
        Append(relay.OnEndDragEvent, alive_, this, &JoysticksPanel::OnEndDrag);
        Append(relay.OnPointerClickEvent, alive_, this, &JoysticksPanel::OnOnPointerClick);
    } else {
        // A fixed panel takes no pointer-down or pointer-up, so the relay never triggers its
        // OnTouchStart.
        Append(relay.OnPointerClickEvent, alive_, this, &JoysticksPanel::OnOnPointerClick);
        Append(relay.OnBeginDragEvent, alive_, this, &JoysticksPanel::OnBeginDragEvent);
        Append(relay.OnDragEvent, alive_, this, &JoysticksPanel::OnDrag);
        Append(relay.OnEndDragEvent, alive_, this, &JoysticksPanel::OnEndDrag);
    }
}

void JoysticksPanel::OnDestroy() { Unsubscribe(); }

void JoysticksPanel::Unsubscribe() {
    if (!alive_) return;
    if (auto relay = relay_.lock(); relay && !relay->IsDestroyed()) {
        Remove(relay->OnBeginDragEvent, alive_);
        Remove(relay->OnDragEvent, alive_);
        Remove(relay->OnEndDragEvent, alive_);
    }
    relay_.reset();
    alive_.reset();  // the handlers that stay become inert
}

void JoysticksPanel::TransformToUiPos(engine::RectTransform& target) {
    const engine::Vec3 mp = engine::Input::mousePosition();
    const engine::Vec2 canvasPoint{mp.x * scaleX, mp.y * scaleY};
    engine::Transform* parent = target.transform().parent();
    auto* parentRect = parent ? parent->gameObject().GetComponent<engine::RectTransform>() : nullptr;
    engine::Vec2 local;
    if (parentRect && parentRect->CanvasToLocal(canvasPoint, &local)) {
        // The canvas point in the parent's frame: the same as the anchored
        // position for a target anchored at the canvas's corner, and right
        // for any other placement too.
        const float z = target.transform().localPosition().z;
        target.transform().SetLocalPosition({local.x, local.y, z});
    } else {
        target.SetAnchoredPosition(canvasPoint);
    }
}

void JoysticksPanel::TouchStart(engine::PointerEventData&) {
    for (auto* r : {&rectTransform, &handlerbarRect, &barRect})
        if (auto* t = r->get()) TransformToUiPos(*t);
    if (OnTouchStart) OnTouchStart(true);
}

void JoysticksPanel::TouchEnd(engine::PointerEventData&) {
    if (OnTouchStart) OnTouchStart(false);
}

void JoysticksPanel::OnParentPanelPointEnter(engine::PointerEventData&) {
    if (isMove)
        if (auto* t = rectTransform.get()) TransformToUiPos(*t);
    if (BeginJoysticks) BeginJoysticks(true);
    isEnter = true;
}

void JoysticksPanel::OnBeginDragEvent(engine::PointerEventData&) {
    if (BeginJoysticks) BeginJoysticks(true);
}

void JoysticksPanel::OnOnPointerClick(engine::PointerEventData& e) {
    if (OnPointEnter) OnPointEnter(e);
}

// Changes nothing and reports nothing unless base, handle and knob are all present.
void JoysticksPanel::OnDrag(engine::PointerEventData& e) {
    engine::RectTransform* base = rectTransform.get();
    engine::RectTransform* handle = handlerbarRect.get();
    engine::RectTransform* knob = barRect.get();
    if (!base || !handle || !knob) return;
    // Must be read before the handle moves below, or the angle would no longer be that of the
    // previous event.
    const engine::Vec2 dir = Xy(handle->transform().localPosition()) - Xy(base->transform().localPosition());
    const float angle = AngleOf(dir);
    TransformToUiPos(*handle);
    const engine::Vec2 offset = handle->anchoredPosition() - base->anchoredPosition();
    // With radius 50, a previous offset of (30, 40) and a new one of (60, 80), the angle is about
    // 36.87 degrees and d = min(100, 50) = 50. The knob lands at (30, 40) from the base, giving
    // deflections 0.6 and 0.8.
    const float d = std::min(std::sqrt(offset.x * offset.x + offset.y * offset.y), radius);
    const float rad = angle * static_cast<float>(M_PI) / 180.0f;
    // The angle runs clockwise from up, so x takes the sine and y the cosine.
    knob->SetAnchoredPosition(base->anchoredPosition() + engine::Vec2{d * std::sin(rad), d * std::cos(rad)});
    angle_ = angle;
    const engine::Vec2 k = Xy(knob->transform().localPosition()) - Xy(base->transform().localPosition());
    horizontal_ = radius > 0 ? k.x / radius : 0;
    vertical_ = radius > 0 ? k.y / radius : 0;
    if (UpdateAngle) UpdateAngle(angle_);
    if (UpdateVertical) UpdateVertical(vertical_);
    if (UpdateHorizontal) UpdateHorizontal(horizontal_);
    if (UpdateDir) UpdateDir(dir);
    if (UpdateDrag) UpdateDrag(e.delta);
}

void JoysticksPanel::OnEndDrag(engine::PointerEventData&) {
    // For a floating panel the home position set below replaces this reset. The angle is neither
    // cleared nor reported, so Angle() keeps the last drag's value.
    for (auto* r : {&handlerbarRect, &barRect})
        if (auto* t = r->get()) t->transform().SetLocalPosition({0, 0, 0});
    horizontal_ = vertical_ = 0;
    if (isMove)
        for (auto* r : {&rectTransform, &handlerbarRect, &barRect})
            if (auto* t = r->get()) t->SetAnchoredPosition({homePosition.x, homePosition.y});
    isEnter = false;
    if (UpdateVertical) UpdateVertical(0);
    if (UpdateHorizontal) UpdateHorizontal(0);
    if (BeginJoysticks) BeginJoysticks(false);
}

}  // namespace game
