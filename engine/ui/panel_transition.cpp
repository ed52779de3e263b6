#include "engine/ui/panel_transition.h"

#include "engine/tween/manager.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/tweens.h"

namespace engine {

void PanelStop(Transform* content, CanvasGroup* group) {
    if (content) DOKill(*content);
    if (group) DOKill(*group);
}

void PanelEnter(Transform* content, CanvasGroup* group, PanelStart start) {
    PanelStop(content, group);
    if (group) {
        if (start == PanelStart::Hidden) group->alpha = 0;
        DOFade(*group, 1, PanelTiming::kFadeSeconds);
    }
    if (content) {
        if (start == PanelStart::Hidden) content->SetLocalScale({0, 0, 0});
        Ref<Transform> settling(content);
        DOScale(*content, PanelTiming::kOvershoot, PanelTiming::kGrowSeconds)->OnComplete([settling] {
            if (Transform* c = settling.get()) DOScale(*c, 1.0f, PanelTiming::kSettleSeconds);
        });
    }
}

void PanelExit(Transform* content, CanvasGroup* group, std::function<void()> done) {
    PanelStop(content, group);
    if (group) {
        group->alpha = 1;
        DOFade(*group, 0, PanelTiming::kFadeSeconds);
    }
    if (!content) {
        if (done) done();
        return;
    }
    auto shrink = DOScale(*content, 0.0f, PanelTiming::kGrowSeconds);
    if (done) shrink->OnComplete(std::move(done));
}

}  // namespace engine
