/*
 * Shows progress through a cycle of five levels as a fill bar with five slot images and number
 * labels. The state lives in the player record: BarValue moves in quarters from 0 to 1, and
 * BarNumber is the level that ends the cycle. Start draws that state, StepBarValue moves it one
 * level either way, and InsBar steps it forward and animates the bar from the old value.
 */
#include "game/level_bar.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/tween/shortcuts.h"
#include "game/game_set.h"
#include "game/user_data.h"

namespace game {

namespace {

bool Is(float v, float target) { return std::fabs(v - target) < 1e-4f; }

void SetSprite(engine::Ref<engine::Image>& img, const std::shared_ptr<engine::Sprite>& s) {
    if (auto* i = img.get()) i->sprite = s;
}

void SetLabel(engine::Ref<engine::Text>& label, int value) {
    if (auto* t = label.get()) t->text = std::to_string(value);
}

}  // namespace

void LevelBar::Describe(engine::TypeBuilder<LevelBar>& t) {
    t.Field("One", &LevelBar::One)
        .Field("Two", &LevelBar::Two)
        .Field("Three", &LevelBar::Three)
        .Field("For", &LevelBar::For)
        .Field("Five", &LevelBar::Five)
        .Field("OneTex", &LevelBar::OneTex)
        .Field("TwoTex", &LevelBar::TwoTex)
        .Field("ThreeTex", &LevelBar::ThreeTex)
        .Field("ForTex", &LevelBar::ForTex)
        .Field("Bar", &LevelBar::Bar)
        .Field("LS", &LevelBar::LS)
        .Field("HS", &LevelBar::HS)
        .Field("Draw", &LevelBar::Draw);
}

void LevelBar::Start() {
    const UserData& data = GameSet::instance().userData;
    const float v = data.BarValue;
    if (auto* b = Bar.get()) b->SetFillAmount(v);
    // Slots before the current one get LS and the current one gets Draw: at 0.5, One and Two are
    // LS and Three is Draw. A value that matches no quarter leaves the sprites as they were.
    if (v <= 0) {
        SetSprite(One, Draw);
    } else if (Is(v, 0.25f)) {
        SetSprite(One, LS);
        SetSprite(Two, Draw);
    } else if (Is(v, 0.5f)) {
        SetSprite(One, LS);
        SetSprite(Two, LS);
        SetSprite(Three, Draw);
    } else if (Is(v, 0.75f)) {
        SetSprite(One, LS);
        SetSprite(Two, LS);
        SetSprite(Three, LS);
        SetSprite(For, Draw);
    } else if (Is(v, 1.0f)) {
        SetSprite(One, LS);
        SetSprite(Two, LS);
        SetSprite(Three, LS);
        SetSprite(For, LS);
        SetSprite(Five, Draw);
    }
    // With BarNumber 10 the labels read 9, 8, 7 and 6, from For down to One.
    SetLabel(ForTex, data.BarNumber - 1);
    SetLabel(ThreeTex, data.BarNumber - 2);
    SetLabel(TwoTex, data.BarNumber - 3);
    SetLabel(OneTex, data.BarNumber - 4);
    engine::LogDebug("level bar: value ", v);
}

// Works on the record passed in and touches no widget. Forward from 1.0 with BarNumber 5 gives 0
// and 10; backward from there gives 1.0 and 5 again. BarNumber does not fall below 5.
void LevelBar::StepBarValue(UserData& data, int direction) {
    if (direction >= 0) {
        data.BarValue += 0.25f;
        if (data.BarValue > 1.0f + 1e-4f) {
            data.BarValue = 0;
            data.BarNumber = SaturatingAdd(data.BarNumber, 5);
        }
    } else {
        data.BarValue -= 0.25f;
        if (data.BarValue < -1e-4f) {
            data.BarValue = 1.0f;
            data.BarNumber = std::max(5, data.BarNumber - 5);
        }
    }
}

void LevelBar::InsBar() {
    UserData& data = GameSet::instance().userData;
    const float from = data.BarValue;
    // Not wrapped, unlike the record: from 1.0 the record goes to 0 while to is 1.25, the value
    // that marks the fifth slot below.
    const float to = from + 0.25f;
    StepBarValue(data, +1);
    engine::LogDebug("level bar: ", from, " -> ", data.BarValue, ", cycle ends at level ", data.BarNumber);
    engine::Image* bar = Bar.get();
    // The record has already advanced by now, so a missing image costs only the animation.
    if (!bar) return;
    bar->SetFillAmount(from);
    engine::Ref<LevelBar> self(this);
    engine::DOFillAmount([bar] { return bar->fillAmount(); }, [bar](const float& v) { bar->SetFillAmount(v); }, to,
                         0.3f, engine::TweenTarget::Of(*bar))
        ->OnComplete([self, to] {
            LevelBar* lb = self.get();
            if (!lb) return;
            // The end value names the slot just finished: 0.25 is One, 1.25 is Five. The next
            // slot's Draw sprite is set only by Start.
            if (Is(to, 0.25f))
                SetSprite(lb->One, lb->LS);
            else if (Is(to, 0.5f))
                SetSprite(lb->Two, lb->LS);
            else if (Is(to, 0.75f))
                SetSprite(lb->Three, lb->LS);
            else if (Is(to, 1.0f))
                SetSprite(lb->For, lb->LS);
            else if (Is(to, 1.25f))
                SetSprite(lb->Five, lb->LS);
        });
}

}  // namespace game
