// SplitInput: turns a finger swipe into cuts. Sits on an object with a
// Camera (its own camera is taken at start when none is set).
//
// One finger is followed at a time: the first touch that begins while none
// is followed; others are ignored until it ends. When it ends after moving,
// rays sampled every `raySpace` (in screen fractions) along the swipe find
// SplitObjects, and each one hit is cut once by the plane the swipe sweeps
// through the camera; copies made by the swipe are not cut by it again. A
// tap, a swipe shorter than one step, a zero screen size or a raySpace of 0
// or less cut nothing. After each render the swipe, from where the finger
// went down to where it is now, is set as a green line in
// engine::ScreenLines, which the window draws over the scene: it follows
// the finger while the swipe lasts, and the last swipe stays until the next
// one begins.
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "meshsplit/split_object.h"

namespace SplitMesh {

class SplitInput : public engine::Behaviour {
public:
    static constexpr float kDefaultRaySpace = 0.2f;

    float raySpace = kDefaultRaySpace;                   // step between samples, fraction of the screen; > 0
    engine::Vec3 startPosition{0, 0, 0};                 // pixels, where the followed touch began
    engine::Vec3 endPosition{0, 0, 0};                   // pixels, its last move
    engine::Vec3 screenSize{0, 0, 0};                    // pixels, recorded at each render; 0 before the first
    engine::Ref<engine::Camera> splitCamera;             // for rays and drawing
    Plane splitPlane;                                    // the last cutting plane
    std::vector<engine::Ref<SplitObject>> splitObjects;  // split (or made) by the current swipe

    SplitInput() { hooks = kUpdate; }
    SplitInput(const SplitInput& o);
    ~SplitInput() override;

    // Handles this frame's touches (Update passes Input::touches()).
    void HandleTouches(const std::vector<engine::Touch>& touches);
    // Cuts along the swipe from `start` to `end` (screen pixels).
    void SetSplitObject(const engine::Vec3& start, const engine::Vec3& end);
    // Records the screen size, then the line from start to end in normalised
    // screen coordinates at the camera's near plane depth.
    void GLLine(const engine::Vec2& start, const engine::Vec2& end);

    // The sample points of the last SetSplitObject (t along the swipe), for tests.
    const std::vector<float>& lastSamples() const { return samples_; }

    static void Describe(engine::TypeBuilder<SplitInput>& t);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    int followedFinger_ = -1;
    int renderSystem_ = 0;
    engine::World* renderWorld_ = nullptr;
    std::vector<float> samples_;
};

}  // namespace SplitMesh
