#include "reward/ui/mmo_host_widgets.h"

#include <algorithm>
#include <utility>

#include "engine/core/world.h"

namespace reward {

void MMOLevelBar::InitBar(int pLevel, int pSpan, int pDelta) {
    mLevel = pLevel;
    mSpan = std::max(1, pSpan);
    mDelta = std::max(1, pDelta);
}

void MMOLevelBar::PassLevel(int pLevel, const std::function<void(bool)>& pDelReached) {
    mLevel = pLevel;
    if (pDelReached) pDelReached(pLevel > 0 && pLevel % mDelta == 0);
}

void MMOMovie::Finish() {
    if (!mPlaying) return;
    mPlaying = false;
    auto over = std::exchange(mDelOver, nullptr);
    engine::Destroy(gameObject());
    if (over) over();
}

}  // namespace reward
