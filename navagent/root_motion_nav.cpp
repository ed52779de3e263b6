// The per-frame part of RootMotionNav: the right click and the speed parameter.
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "navagent/root_motion_nav_mesh_agent.h"

namespace navagent {

// The speed is set before the click is read, so a new target changes it from the next frame on. A
// click whose ray hits nothing within 100 units keeps the old target, and so does a missing main
// camera.
void RootMotionNav::Update() {
    const float d = glm::length(navTarget - transform().position());
    if (engine::Animator* anim = navAnimator.get()) anim->SetFloat(kSpeedParam, SpeedForDistance(d));
    if (!engine::Input::GetMouseButtonDown(1)) return;
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    const engine::Ray ray = cam->ScreenPointToRay(engine::Input::mousePosition());
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(ray.origin, ray.direction, 100.0f, engine::Physics::kAllLayers, &hit))
        SetTarget(hit.point);
}

}  // namespace navagent
