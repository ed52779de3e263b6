/*
 * Runs one showing of the pop-up from its checks to the saved result. ShowUI validates the offer
 * index, starts the entrance and schedules a drain in two stages, a delay and then a fill tween;
 * the lowered value reaches the record only when the tween completes. Grant and CloseBtn end the
 * showing through CloseMe, which cancels whichever stage is pending. The tween, advert and exit
 * callbacks hold an engine::Ref to the pop-up, because they can run after it is gone.
 */
#include "reward/widgets/jiangli.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/schedule/schedule.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/panel_transition.h"

namespace reward {

namespace {

std::shared_ptr<IJiangliHost>& HostSlot() {
    static std::shared_ptr<IJiangliHost> host;
    return host;
}

// The host, or null with a log line: without one the pop-up does nothing.
IJiangliHost* HostOrLog(const char* what) {
    IJiangliHost* host = HostSlot().get();
    if (!host) engine::LogWarning("reward: skill-progress pop-up has no host (", what, ")");
    return host;
}

}  // namespace

void SetJiangliHost(std::shared_ptr<IJiangliHost> host) { HostSlot() = std::move(host); }
IJiangliHost* JiangliHost() { return HostSlot().get(); }

Jiangli::Jiangli(const Jiangli& o)
    : engine::Behaviour(o), AllIcon(o.AllIcon), icon(o.icon), Bar(o.Bar), allUI(o.allUI), bg(o.bg) {
    hooks = 0;  // a copy starts with no drain of its own
}

void Jiangli::Describe(engine::TypeBuilder<Jiangli>& t) {
    t.Field("AllIcon", &Jiangli::AllIcon)
        .Field("icon", &Jiangli::icon)
        .Field("Bar", &Jiangli::Bar)
        .Field("allUI", &Jiangli::allUI)
        .Field("bg", &Jiangli::bg);
    t.Method("ShowUI", &Jiangli::ShowUI).Method("adBtn", &Jiangli::adBtn).Method("CloseBtn", &Jiangli::CloseBtn);
}

// Ends the drain at either stage. At most one of the two is set, as the delay's callback zeroes
// its ID before it starts the tween. With no current world the ID is simply dropped.
void Jiangli::CancelDrain() {
    if (drainDelay_ != 0) {
        if (auto* w = engine::World::CurrentOrNull()) w->schedule().Cancel(drainDelay_);
        drainDelay_ = 0;
    }
    if (drainTween_) {
        drainTween_->Kill();
        drainTween_.reset();
    }
}

void Jiangli::ShowUI() {
    IJiangliHost* host = HostOrLog("show");
    if (!host) return;
    host->LogShowing(kShowingValue);
    const int index = host->JiangliIndex();
    // With three offers, indices 0 to 2 can show and 3 means the list is used up. The event above
    // is logged even when this line ends the call.
    if (host->LevelIndex() < 2 || !host->LastWin() || index < 0 || index >= static_cast<int>(AllIcon.size())) return;

    gameObject().SetActive(true);
    engine::PanelEnter(allUI.get(), bg.get());
    if (auto* img = icon.get()) img->sprite = AllIcon[index].Sprite;

    // A second ShowUI during a drain restarts it, so one AddNm is taken off, not two.
    CancelDrain();
    drainDelay_ = engine::DelayDoSecond(this, 0.3f, [this] {
        drainDelay_ = 0;
        IJiangliHost* h = JiangliHost();
        const int at = h ? h->JiangliIndex() : -1;
        engine::Image* bar = Bar.get();
        // The offer is taken now and kept: a close or grant meanwhile cancels this drain.
        if (!h || !bar || at < 0 || at >= static_cast<int>(AllIcon.size())) return;
        const float from = h->JiangliValue();
        // With AddNm 0.25 a full bar goes 1, 0.75, 0.5, 0.25, 0 over four completed drains;
        // closing after the fourth moves the offer on.
        const float to = from - AllIcon[at].AddNm;
        bar->SetFillAmount(from);
        engine::Image* b = bar;
        drainTween_ =
            engine::DOFillAmount([b] { return b->fillAmount(); }, [b](const float& v) { b->SetFillAmount(v); }, to,
                                 0.2f, engine::TweenTarget::Of(*bar));
        engine::Ref<Jiangli> self(this);
        drainTween_->OnComplete([self, at, to] {
            Jiangli* me = self.get();
            IJiangliHost* hh = JiangliHost();
            if (!me || !hh) return;
            me->drainTween_.reset();
            if (hh->JiangliIndex() != at) return;  // the offer moved on meanwhile
            hh->SetJiangliValue(to);
            hh->SaveRecord();
        });
    });
}

void Jiangli::adBtn() {
    IJiangliHost* host = HostOrLog("advert");
    if (!host) return;
    engine::Ref<Jiangli> self(this);
    host->PlayRewardedAd([self] {
        if (Jiangli* me = self.get()) me->Grant();
    });
}

void Jiangli::Grant() {
    IJiangliHost* host = HostOrLog("grant");
    if (!host) return;
    CancelDrain();
    const int index = host->JiangliIndex();
    if (index < 0 || index >= static_cast<int>(AllIcon.size())) {
        engine::LogWarning("reward: skill-progress grant with no offer (index ", index, ")");
    } else {
        host->GrantSkill(AllIcon[index].ID);
        host->SetJiangliIndex(index + 1);
    }
    host->SetLastWin(false);  // the reload below must not show the pop-up again
    host->SetJiangliValue(1.0f);
    host->SaveRecord();
    CloseMe();
    host->ReloadScene();
}

void Jiangli::CloseBtn() {
    IJiangliHost* host = HostOrLog("close");
    // This cancels an unfinished drain, so the value read below is the last one committed: closing
    // before the 0.3 s delay and 0.2 s tween are over costs no fill, and a bar still at 0.25 does
    // not count as emptied.
    CloseMe();
    if (!host) return;
    const int index = host->JiangliIndex();
    if (index >= 0 && index < static_cast<int>(AllIcon.size()) && host->JiangliValue() <= 0) {
        host->SetJiangliIndex(index + 1);
        host->SetJiangliValue(1.0f);
        host->SaveRecord();
    }
}

void Jiangli::CloseMe() {
    CancelDrain();
    if (IJiangliHost* host = JiangliHost()) host->PlayClick();
    engine::Ref<Jiangli> self(this);
    engine::PanelExit(allUI.get(), bg.get(), [self] {
        if (Jiangli* me = self.get()) me->gameObject().SetActive(false);
    });
}

}  // namespace reward
