// Shared helpers: delayed actions owned by a component, object copies,
// a cubic Bezier path tween, a pointer-event relay and small components.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/tween/tween.h"
#include "engine/ui/events.h"

namespace game {

// A reusable wait of a fixed number of game-time seconds.
struct WaitForSeconds {
    float seconds = 0;
};

struct ExtendFun {
    // Delays by value, each made once and shared by every delay of that length.
    static std::map<float, std::shared_ptr<WaitForSeconds>>& WaitCache();

    // Runs `fun` once after `delay` seconds of game time. Owned by `owner`:
    // never runs once the owner is deactivated or destroyed before then (not
    // even when it is activated again).
    static uint64_t DelayDoSecond(engine::Component* owner, float delay, std::function<void()> fun);
    // Runs `fun` on the `delay`-th frame after this call; at once when
    // `delay` <= 0. Owned by `owner` in the same way.
    static uint64_t DelayDoFrame(engine::Component* owner, int delay, std::function<void()> fun);

    // A copy of `go` at its world pose under the same parent, with its local scale.
    static engine::GameObject& Clone(engine::GameObject& go);
    template <class T>
    static T* Clone(engine::GameObject& go) {
        return Clone(go).GetComponent<T>();
    }
    template <class T>
    static T& Get2AddCompont(engine::GameObject& go) {
        if (T* t = go.GetComponent<T>()) return *t;
        return go.AddComponent<T>();
    }
    // Re-parents keeping the world position; with `init`, then resets the local pose.
    static void SetParent(engine::Transform& tf, engine::Transform* parent, bool init);
};

// Points along cubic Bezier curves through control points.
struct EXDOBezier {
    struct BezierPath {
        std::vector<engine::Vec3> pathPoints;
        int curveCount = 0;
        int segmentCount = 50;

        // One curve per 4 points (sharing ends: 0-3, 3-6, ...); trailing points
        // that make no full curve are ignored; fewer than 4 make no points.
        void CreateCurve(const std::vector<engine::Vec3>& controlPoints);
        static engine::Vec3 BezierPathCalculation(engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2, engine::Vec3 p3,
                                                  float t);
        void DeletePath() { pathPoints.clear(); }
    };
    // A path tween of `t` through the sampled curve over `duration` seconds.
    static engine::TweenPtr DOBezier(engine::Transform& t, const std::vector<engine::Vec3>& points, float duration);
};

// Relays the engine's pointer and drag events on its object to assignable
// callbacks; an unset callback ignores its event.
class Event_OnUIEvent : public engine::Behaviour,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler,
                        public engine::IPointerEnterHandler,
                        public engine::IPointerExitHandler,
                        public engine::IBeginDragHandler,
                        public engine::IPointerClickHandler,
                        public engine::IDragHandler,
                        public engine::IEndDragHandler {
public:
    using Callback = std::function<void(engine::PointerEventData&)>;
    Callback OnPointerDownEvent, OnPointerEventUpEvent, OnPointerEnterEvent, OnPointerEventExitEvent, OnBeginDragEvent,
        OnPointerClickEvent, OnDragEvent, OnEndDragEvent;

    Event_OnUIEvent() { hooks = 0; }
    // Copies (template instances) start without callbacks: they capture the original's owners.
    Event_OnUIEvent(const Event_OnUIEvent& o) : engine::Behaviour(o) { hooks = 0; }

    // The relay of `go`, added when it has none.
    static Event_OnUIEvent& Add(engine::GameObject& go);

    void OnPointerDown(engine::PointerEventData& e) override { Call(OnPointerDownEvent, e); }
    void OnPointerUp(engine::PointerEventData& e) override { Call(OnPointerEventUpEvent, e); }
    void OnPointerEnter(engine::PointerEventData& e) override { Call(OnPointerEnterEvent, e); }
    void OnPointerExit(engine::PointerEventData& e) override { Call(OnPointerEventExitEvent, e); }
    void OnBeginDrag(engine::PointerEventData& e) override { Call(OnBeginDragEvent, e); }
    void OnPointerClick(engine::PointerEventData& e) override { Call(OnPointerClickEvent, e); }
    void OnDrag(engine::PointerEventData& e) override { Call(OnDragEvent, e); }
    void OnEndDrag(engine::PointerEventData& e) override { Call(OnEndDragEvent, e); }

private:
    static void Call(const Callback& c, engine::PointerEventData& e) {
        if (c) c(e);
    }
};

// Destroys its object `time` seconds of game time after its creation hook.
class AutoDestroy : public engine::Behaviour {
public:
    float time = 0;
    AutoDestroy() { hooks = 0; }
    AutoDestroy(const AutoDestroy&) = default;
    static void Describe(engine::TypeBuilder<AutoDestroy>& t) { t.Field("time", &AutoDestroy::time); }

protected:
    void Awake() override;
};

// Frames per second over half-second intervals of real time, drawn by the
// GUI pass as a black label at the top right: its box starts kRightInset
// pixels left of the screen's right edge, at the top (headless runs only
// collect it, engine/ui/gui.h).
class GameFps : public engine::Behaviour {
public:
    static constexpr int kFontSize = 40;      // screen pixels
    static constexpr float kRightInset = 60;  // screen pixels
    static constexpr float kBoxSize = 200;    // screen pixels, width and height
    static constexpr engine::Color kColour{0, 0, 0, 1};

    float nextUpdate = 0.5f;
    int fps = 0;
    float frameCount = 0;
    std::string label;  // what the GUI pass draws

    GameFps() { hooks = kUpdate | kGUI; }
    GameFps(const GameFps&) = default;
    static void Describe(engine::TypeBuilder<GameFps>&) {}

protected:
    void Update() override;
    void OnGUI() override;
};

// Advert-button components: each reports itself once to analytics at start.
class Ad : public engine::Behaviour {
public:
    Ad() { hooks = 0; }
    Ad(const Ad&) = default;

protected:
    void Start() override;
};
class Ad2 : public engine::Behaviour {
public:
    Ad2() { hooks = 0; }
    Ad2(const Ad2&) = default;

protected:
    void Start() override;
};

}  // namespace game
