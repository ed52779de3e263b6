// LevelBar: progress through a cycle of five levels. BarValue (saved) runs
// 0, 0.25, 0.5, 0.75, 1.0 over the cycle's wins; the fifth win wraps it to
// 0 and raises BarNumber (the level number of the fifth node) by 5.
#pragma once

#include <memory>

#include "engine/assets/sprite.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

class UserData;

class LevelBar : public engine::Behaviour {
public:
    engine::Ref<engine::Image> One, Two, Three, For, Five;
    engine::Ref<engine::Text> OneTex, TwoTex, ThreeTex, ForTex;
    engine::Ref<engine::Image> Bar;
    std::shared_ptr<engine::Sprite> LS;    // a passed node
    std::shared_ptr<engine::Sprite> HS;    // not used
    std::shared_ptr<engine::Sprite> Draw;  // the current node

    LevelBar() { hooks = 0; }
    LevelBar(const LevelBar&) = default;

    // A win: the fill animates from the saved value to the next over 0.3 s,
    // then the passed node turns LS. The record's BarValue and BarNumber take
    // their new values at once (saved by the caller's next save).
    void InsBar();
    // One step of the bar value up (+1) or down (-1) with the cycle's wrap:
    // past 1.0 up -> 0 and BarNumber + 5; below 0 down -> 1.0 and
    // BarNumber - 5 (never below 5).
    static void StepBarValue(UserData& data, int direction);

    static void Describe(engine::TypeBuilder<LevelBar>& t);

protected:
    void Start() override;
};

}  // namespace game
