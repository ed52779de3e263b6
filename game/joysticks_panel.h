// JoysticksPanel: an on-screen joystick fed by the pointer-event relay
// (Event_OnUIEvent).
//
// A fixed panel reacts to drags on itself; a floating one (isMove) listens
// on its parent's area, jumps to the touch and returns home when the drag
// ends. A drag reports an angle (degrees clockwise from up, right 90, and
// 360 for straight up or no offset), horizontal and vertical deflections
// (-1..1, the knob held within `radius` of the base), the raw handle offset
// and the pointer movement, each through an optional callback.
//
// The direction of a drag event comes from the handle offset of the previous
// event; the distance from the new one. Base, handle and knob are expected
// to be siblings with the same anchors, so their local and anchored
// positions differ only by a common offset. Pointer positions are turned
// into positions of the targets' parent through the canvas scale; a camera
// or canvas of zero size falls back to the canvas's own scale factor.
//
// At destruction the panel takes its drag-begin, drag and drag-end handlers
// back out of the relay it joined (if the relay is still there); the
// handlers it leaves behind do nothing once the panel is gone.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/ui/events.h"
#include "engine/ui/rect_transform.h"

namespace game {

class Event_OnUIEvent;

class JoysticksPanel : public engine::Behaviour {
public:
    bool isMove = false;
    bool isEnter = false;
    engine::Ref<engine::RectTransform> handlerbarRect;  // the handle: follows the pointer
    engine::Ref<engine::RectTransform> barRect;         // the knob: within radius of the base
    engine::Ref<engine::RectTransform> rectTransform;   // the base
    engine::Ref<engine::RectTransform> mainCanvas;

    std::function<void(bool)> BeginJoysticks;
    std::function<void(bool)> OnTouchStart;
    std::function<void(float)> UpdateHorizontal;
    std::function<void(float)> UpdateVertical;
    std::function<void(float)> UpdateAngle;
    std::function<void(engine::Vec2)> UpdateDir;
    std::function<void(engine::Vec2)> UpdateDrag;
    std::function<void(engine::PointerEventData&)> OnPointEnter;

    float Horizontal() const { return horizontal_; }
    void SetHorizontal(float v) { horizontal_ = v; }
    float Vertical() const { return vertical_; }
    void SetVertical(float v) { vertical_ = v; }
    float Angle() const { return angle_; }
    void SetAngle(float v) { angle_ = v; }
    float radiusNow() const { return radius; }
    engine::Vec2 scaleNow() const { return {scaleX, scaleY}; }

    JoysticksPanel() { hooks = 0; }
    // Copies start unsubscribed and without callbacks (they belong to the original's owners).
    JoysticksPanel(const JoysticksPanel& o);
    ~JoysticksPanel() override;

    void TransformToUiPos(engine::RectTransform& target);
    void TouchStart(engine::PointerEventData& e);
    void TouchEnd(engine::PointerEventData& e);
    void OnParentPanelPointEnter(engine::PointerEventData& e);
    void OnBeginDragEvent(engine::PointerEventData& e);
    void OnOnPointerClick(engine::PointerEventData& e);
    void OnDrag(engine::PointerEventData& e);
    void OnEndDrag(engine::PointerEventData& e);

    // The direction (degrees clockwise from up, in (0, 360]) of an offset.
    static float AngleOf(engine::Vec2 offset);

    static void Describe(engine::TypeBuilder<JoysticksPanel>& t) {
        t.Field("isMove", &JoysticksPanel::isMove)
            .Field("handlerbarRect", &JoysticksPanel::handlerbarRect)
            .Field("barRect", &JoysticksPanel::barRect)
            .Field("rectTransform", &JoysticksPanel::rectTransform)
            .Field("mainCanvas", &JoysticksPanel::mainCanvas);
    }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Unsubscribe();

    engine::Vec3 homePosition{0, 0, 0};
    float horizontal_ = 0, vertical_ = 0, angle_ = 0;
    float radius = 0;
    engine::Ref<engine::RectTransform> canvasRect;
    float scaleY = 1, scaleX = 1;

    // The relay joined and the token its handlers check.
    engine::Ref<Event_OnUIEvent> relay_;
    std::shared_ptr<int> alive_;
};

}  // namespace game
