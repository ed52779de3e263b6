#include "reward/ui/mmo_host_widgets.h"

#include <algorithm>
#include <utility>

#include "engine/core/world.h"

namespace reward {

void MMOMovie::Finish() {
    if (!mPlaying) return;
    mPlaying = false;
    auto over = std::exchange(mDelOver, nullptr);
    engine::Destroy(gameObject());
    if (over) over();
}

}  // namespace reward
