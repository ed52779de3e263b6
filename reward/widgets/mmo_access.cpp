/*
 * Keeps one process-wide pair of callbacks and asks them at each query, so a changed answer shows
 * at once.
 */
#include "reward/widgets/mmo_access.h"

#include "reward/mmo_user_data.h"

namespace reward {

namespace {
MMOAccess& Current() {
    static MMOAccess access;
    return access;
}
}  // namespace

// Replaces both answers together: one left null goes back to its default.
void SetMMOAccess(MMOAccess access) { Current() = std::move(access); }

bool MMOIsAccessible() { return Current().IsAccessible && Current().IsAccessible(); }

bool MMOHasRegistered() {
    if (Current().HasRegistered) return Current().HasRegistered();
    return MMOUserData::Instance().HasRegistered();
}

}  // namespace reward
