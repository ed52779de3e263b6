// What the module places in the host's screens and over them: the entry
// buttons and the level bar (reward/widgets) and the intro movie overlay.
#pragma once

#include <functional>

#include "engine/core/object.h"
#include "reward/widgets/mmo_btns.h"
#include "reward/widgets/mmo_level_bar.h"

namespace reward {

// The intro movie overlay. Init starts it; Finish (its end or its skip) runs
// mDelOver once and removes the overlay.
class MMOMovie : public engine::Behaviour {
public:
    std::function<void()> mDelOver;
    void Init() { mPlaying = true; }
    void Finish();
    bool Playing() const { return mPlaying; }
    MMOMovie() { hooks = 0; }

private:
    bool mPlaying = false;
};

}  // namespace reward
