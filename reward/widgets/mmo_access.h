// What the widgets a host places in its own screens (the level bar, the entry buttons) ask of the module: is
// the module open to this player, and has the player registered a name. The module core installs its answers
// when it starts (SetMMOAccess); until then the module reads as not accessible, and registration is read from
// the saved user data. Main thread only.
#pragma once

#include <functional>

namespace reward {

struct MMOAccess {
    std::function<bool()> IsAccessible = nullptr;   // null: false
    std::function<bool()> HasRegistered = nullptr;  // null: MMOUserData::HasRegistered
};

void SetMMOAccess(MMOAccess access);
bool MMOIsAccessible();
bool MMOHasRegistered();

}  // namespace reward
