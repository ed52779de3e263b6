/*
 * Turns touches into cuts and shows the swipe as a line on screen. Update feeds HandleTouches,
 * which keeps the followed finger's start and last move; when that finger lifts, SetSplitObject
 * casts rays along the swipe and splits what they hit. Separately, a render system registered in
 * Awake passes the same two points to GLLine, which also records the screen size. SetSplitObject
 * divides by that size, so a swipe cuts nothing until a render has run with the component enabled.
 */
#include "meshsplit/split_input.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/render/screen_lines.h"

namespace SplitMesh {

namespace {
// Enough samples for any swipe across the screen at any sensible step; a
// bound so that a tiny step cannot stall the frame.
constexpr int kMaxSamples = 4096;
}  // namespace

SplitInput::SplitInput(const SplitInput& o)
    : engine::Behaviour(o),
      raySpace(o.raySpace),
      startPosition(o.startPosition),
      endPosition(o.endPosition),
      screenSize(o.screenSize),
      splitCamera(o.splitCamera),
      splitPlane(o.splitPlane) {}

SplitInput::~SplitInput() { engine::ScreenLines::Remove(this); }

void SplitInput::Describe(engine::TypeBuilder<SplitInput>& t) {
    t.Field("raySpace", &SplitInput::raySpace).Field("splitCamera", &SplitInput::splitCamera);
}

void SplitInput::Awake() {
    renderWorld_ = gameObject().world();
    if (!renderWorld_) return;
    // The callback holds a raw `this`, so OnDestroy must remove it from this same world; that is
    // why both the world and the id are kept.
    renderSystem_ = renderWorld_->AddSystem(
        engine::Stage::Render,
        [this](float) {
            if (isActiveAndEnabled()) GLLine({startPosition.x, startPosition.y}, {endPosition.x, endPosition.y});
        },
        "SplitInput.GLLine");
}

void SplitInput::OnDestroy() {
    if (renderWorld_ && renderSystem_) renderWorld_->RemoveSystem(renderSystem_);
    renderSystem_ = 0;
    engine::ScreenLines::Remove(this);
}

void SplitInput::Start() {
    if (!splitCamera) splitCamera = engine::Ref<engine::Camera>(GetComponent<engine::Camera>());
}

void SplitInput::Update() { HandleTouches(engine::Input::touches()); }

void SplitInput::HandleTouches(const std::vector<engine::Touch>& touches) {
    for (const engine::Touch& touch : touches) {
        const engine::Vec3 pos(touch.position, 0);
        if (followedFinger_ < 0) {
            // A finger already down when the followed one lifts stays ignored until it touches
            // down again.
            if (touch.phase != engine::TouchPhase::Began) continue;
            followedFinger_ = touch.fingerId;
            // A tap that never moves ends where it began: no swipe.
            startPosition = endPosition = pos;
            continue;
        }
        if (touch.fingerId != followedFinger_) continue;
        switch (touch.phase) {
            case engine::TouchPhase::Moved:
                endPosition = pos;
                break;
            case engine::TouchPhase::Ended:
                // Cleared before the cut, so a later touch in the same list can begin a new swipe.
                // The cut runs to the last Moved position; the Ended touch's own position is not
                // read.
                followedFinger_ = -1;
                SetSplitObject(startPosition, endPosition);
                break;
            case engine::TouchPhase::Canceled:
                followedFinger_ = -1;
                break;
            default:
                break;
        }
    }
}

void SplitInput::SetSplitObject(const engine::Vec3& start, const engine::Vec3& end) {
    splitObjects.clear();
    samples_.clear();
    engine::Camera* camera = splitCamera.get();
    if (!camera || !(raySpace > 0) || !std::isfinite(raySpace)) return;
    if (!(screenSize.x > 0) || !(screenSize.y > 0)) return;  // before the first render
    const float length = glm::length(engine::Vec2((start.x - end.x) / screenSize.x, (start.y - end.y) / screenSize.y));
    // Length is in screen fractions per axis: 960 pixels across a 1920 wide screen is 0.5. With
    // raySpace 0.2 the loop below then samples f = 0, 0.2 and 0.4, which is t = 0, 0.4 and 0.8, so
    // the swipe's end is not always sampled.
    if (!std::isfinite(length) || raySpace > length || length == 0) return;

    // The swipe's direction in the world, on the near plane. Taken from the
    // swipe being cut (not the last recorded touch), so that every caller
    // gets the plane of its own swipe.
    const float near = camera->nearClipPlane;
    const engine::Vec3 worldEnd = camera->ScreenToWorldPoint({end.x, end.y, near});
    const engine::Vec3 worldStart = camera->ScreenToWorldPoint({start.x, start.y, near});
    const engine::Vec3 swipe = worldEnd - worldStart;

    auto excluded = [&](const SplitObject* o) {
        return std::any_of(splitObjects.begin(), splitObjects.end(),
                           [&](const engine::Ref<SplitObject>& r) { return r.get() == o; });
    };
    int count = 0;
    for (float f = 0; f <= length && count < kMaxSamples; f += raySpace, ++count) {
        const float t = std::clamp(f / length, 0.0f, 1.0f);
        samples_.push_back(t);
        const engine::Vec3 screenPoint = start + (end - start) * t;
        const engine::Ray ray = camera->ScreenPointToRay(screenPoint);
        engine::RaycastHit hit;
        if (!engine::Physics::Raycast(ray, &hit)) continue;
        engine::GameObject* object = hit.gameObject();
        SplitObject* target = object ? object->GetComponent<SplitObject>() : nullptr;
        if (!target || target->IsDestroyed() || excluded(target)) continue;
        // Perpendicular to both the swipe and the ray, so the plane contains the two. If they are
        // parallel the product is near zero, and dividing by its length would give a useless
        // normal.
        const engine::Vec3 n = glm::cross(swipe, ray.direction);
        const float nl = glm::length(n);
        if (!(nl >= 1e-12f) || !std::isfinite(nl)) continue;
        splitPlane = Plane(n / nl, hit.point);
        // Listed before splitting, so an object the plane fails to split is not tried again by
        // later samples; its copies are listed for the same reason.
        splitObjects.emplace_back(target);
        for (SplitObject* c : target->Split(splitPlane)) splitObjects.emplace_back(c);
    }
}

void SplitInput::GLLine(const engine::Vec2& start, const engine::Vec2& end) {
    // Stored even when zero, which makes SetSplitObject refuse to cut.
    screenSize = {float(engine::Input::screenWidth()), float(engine::Input::screenHeight()), 0};
    if (!(screenSize.x > 0) || !(screenSize.y > 0)) return;
    const float depth = splitCamera ? splitCamera->nearClipPlane : 0;
    engine::ScreenLine line;
    line.owner = this;
    line.from = {start.x / screenSize.x, start.y / screenSize.y, depth};
    line.to = {end.x / screenSize.x, end.y / screenSize.y, depth};
    line.color = {0, 1, 0, 1};
    engine::ScreenLines::Set(line);
}

}  // namespace SplitMesh
