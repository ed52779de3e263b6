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
//
// A PanelMotion changes the timings and easings of both for panels of another family (the reward module's
// pop-ups grow straight to 1 with a back-out ease and shrink with back-in, PanelMotion::Pop()); the default
// motion is the one above. Main thread only.
#pragma once

#include <functional>

#include "engine/core/object.h"
#include "engine/tween/ease.h"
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

struct PanelMotion {
    float fadeSeconds = PanelTiming::kFadeSeconds;      // seconds, entrance and exit fade [Limit: >= 0]
    float growSeconds = PanelTiming::kGrowSeconds;      // seconds, entrance growth to growTo [Limit: >= 0]
    float growTo = PanelTiming::kOvershoot;             // local scale at the end of the growth
    Ease growEase = kDefaultEase;
    float settleSeconds = PanelTiming::kSettleSeconds;  // seconds, growTo back to 1; 0: no settle
    float shrinkSeconds = PanelTiming::kGrowSeconds;    // seconds, exit shrink to 0 [Limit: >= 0]
    Ease shrinkEase = kDefaultEase;
    bool exitFromOpaque = true;  // the exit's fade starts at alpha 1 (false: from the current alpha)

    // Fade 0.3 s; growth to 1 over 0.3 s with back-out, no settle; shrink over 0.3 s with back-in, fading from
    // where the alpha stands.
    static PanelMotion Pop();
};

void PanelEnter(Transform* content, CanvasGroup* group, PanelStart start = PanelStart::Hidden,
                const PanelMotion& motion = {});
void PanelExit(Transform* content, CanvasGroup* group, std::function<void()> done, const PanelMotion& motion = {});
// Kills the tweens of the content and of the group without their callbacks; their values stay where they are.
void PanelStop(Transform* content, CanvasGroup* group);

}  // namespace engine
