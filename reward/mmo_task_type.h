// The module's task kinds (stored as 32-bit values in the save file).
#pragma once

#include <cstdint>

namespace reward {

enum class MMOTaskType : int32_t {
    DailyReward = -1,
    InviteUsers = -2,
    Unknown = 0,
    GetDiamond = 1,
    PassLevel = 2,
    WatchRV = 3,
    DailyLevel = 4,
    DailyAds = 5,
    RiseRank = 6,
    Final = 7,
    ServerRank = 8,
};

}  // namespace reward
