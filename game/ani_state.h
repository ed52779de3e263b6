// aniState: an animation-event relay. Call() runs AniCall when one is set.
#pragma once

#include <functional>

#include "engine/anim/animator.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"

namespace game {

// Nothing in the game assigns AniCall; templates may still raise Call.
class aniState : public engine::Behaviour {
public:
    std::function<void()> AniCall;
    engine::Ref<engine::Animator> anitor;  // not read

    aniState() { hooks = 0; }
    aniState(const aniState& o) : engine::Behaviour(o) { hooks = 0; }  // copies start without an action
    void Call() {
        if (AniCall) AniCall();
    }
    static void Describe(engine::TypeBuilder<aniState>& t) {
        t.Field("anitor", &aniState::anitor).Method("Call", &aniState::Call);
    }
};

}  // namespace game
