// The entrance and exit every panel shares (screens, pop-ups): one content transform that is scaled and one
// canvas group that is faded.
//
// Entrance, PanelEnter: the group's alpha goes to 1 over 0.2 s while the content grows to 1.1 over 0.2 s, then
// settles to 1 over 0.1 s. From PanelStart::Hidden it first jumps to alpha 0 and scale 0; from
// PanelStart::Current it starts from the alpha and scale the panel has.
// Exit, PanelExit: the alpha jumps to 1 and fades to 0 over 0.2 s while the content shrinks to 0 over 0.2 s;
// then `done` runs once (at once, before PanelExit returns, when there is no content to shrink).
//
// Each call first stops every tween running on the content and on the group (PanelStop), callbacks dropped: only
// the last entrance or exit writes them, so an exit that interrupts an entrance ends in the exit's state, and an
// entrance that interrupts an exit keeps the panel open (that exit's `done` never runs). The tweens run on the
// scaled game clock with the default ease and stop without callbacks once their content or group is destroyed.
// Either pointer may be null: that half is skipped. Activating or hiding the panel's object is the caller's.
// Main thread only.
#pragma once

#include <functional>

#include "engine/core/object.h"
#include "engine/ui/canvas.h"

namespace engine {

enum class PanelStart {
    Hidden,   // alpha 0 and scale 0 first: the usual entrance
    Current,  // from the alpha and scale the panel has now
};

struct PanelTiming {
    static constexpr float kFadeSeconds = 0.2f;    // seconds, entrance and exit fade
    static constexpr float kGrowSeconds = 0.2f;    // seconds, entrance to kOvershoot, and exit shrink
    static constexpr float kSettleSeconds = 0.1f;  // seconds, entrance from kOvershoot back to 1
    static constexpr float kOvershoot = 1.1f;      // local scale at the end of the growth
};

void PanelEnter(Transform* content, CanvasGroup* group, PanelStart start = PanelStart::Hidden);
void PanelExit(Transform* content, CanvasGroup* group, std::function<void()> done);
// Kills the tweens of the content and of the group without their callbacks; their values stay where they are.
void PanelStop(Transform* content, CanvasGroup* group);

}  // namespace engine
