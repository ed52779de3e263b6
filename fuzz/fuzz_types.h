// The engine's component types, registered once, so content can name them
// and their fields are read from the input; and a walk that reads every
// object's world pose (deepest last, so a whole chain settles at once).
#pragma once

#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/object.h"
#include "engine/nav/agent.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/ui/ui.h"

namespace fuzz {

inline void RegisterEngineTypes() {
    static const bool once = [] {
        engine::RegisterAnimTypes();
        engine::RegisterAudioTypes();
        engine::RegisterNavTypes();
        engine::RegisterPhysicsTypes();
        engine::RegisterRenderTypes();
        engine::RegisterUiTypes();
        return true;
    }();
    (void)once;
}

inline void Touch(const engine::GameObject& root) {
    std::vector<const engine::Transform*> pending{&root.transform()};
    std::vector<const engine::Transform*> order;
    while (!pending.empty()) {
        const engine::Transform* t = pending.back();
        pending.pop_back();
        order.push_back(t);
        for (const engine::Transform* c : t->children()) pending.push_back(c);
    }
    for (auto it = order.rbegin(); it != order.rend(); ++it) (void)(*it)->position();
}

}  // namespace fuzz
