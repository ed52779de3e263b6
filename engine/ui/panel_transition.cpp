/*
 * Starts the fade and scale tweens that open and close a panel. Both directions stop the running
 * tweens before writing any start value, so an older tween cannot overwrite the new motion. The
 * completion callback hangs on the scale tween, never on the fade.
 */
#include "engine/ui/panel_transition.h"

#include "engine/tween/manager.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/tweens.h"

namespace engine {

void PanelStop(Transform* content, CanvasGroup* group) {
    if (content) DOKill(*content);
    if (group) DOKill(*group);
}

PanelMotion PanelMotion::Pop() {
    PanelMotion m;
    m.fadeSeconds = 0.3f;
    m.growSeconds = 0.3f;
    m.growTo = 1;
    m.growEase = Ease::OutBack;
    m.settleSeconds = 0;
    m.shrinkSeconds = 0.3f;
    m.shrinkEase = Ease::InBack;
    m.exitFromOpaque = false;
    return m;
}

void PanelEnter(Transform* content, CanvasGroup* group, PanelStart start, const PanelMotion& motion) {
    PanelStop(content, group);
    if (group) {
        if (start == PanelStart::Hidden) group->alpha = 0;
        DOFade(*group, 1, motion.fadeSeconds);
    }
    if (content) {
        if (start == PanelStart::Hidden) content->SetLocalScale({0, 0, 0});
        auto grow = DOScale(*content, motion.growTo, motion.growSeconds);
        grow->SetEase(motion.growEase);
        if (motion.settleSeconds > 0) {
            // The settle starts only when the growth completes, so the callback keeps a Ref and
            // looks the content up again at that moment.
            Ref<Transform> settling(content);
            const float settle = motion.settleSeconds;
            grow->OnComplete([settling, settle] {
                if (Transform* c = settling.get()) DOScale(*c, 1.0f, settle);
            });
        }
    }
}

void PanelExit(Transform* content, CanvasGroup* group, std::function<void()> done, const PanelMotion& motion) {
    PanelStop(content, group);
    if (group) {
        if (motion.exitFromOpaque) group->alpha = 1;
        DOFade(*group, 0, motion.fadeSeconds);
    }
    // With no shrink to wait for, done runs here even though the group's fade has only just
    // started.
    if (!content) {
        if (done) done();
        return;
    }
    // The shrink alone decides when done runs; a motion whose fade lasts longer than its shrink
    // would still be fading then.
    auto shrink = DOScale(*content, 0.0f, motion.shrinkSeconds);
    shrink->SetEase(motion.shrinkEase);
    if (done) shrink->OnComplete(std::move(done));
}

}  // namespace engine
