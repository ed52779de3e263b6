// The local calendar date the module's daily tasks run on. Tests and hosts
// may replace the source (null restores the system's local time).
#pragma once

#include <functional>

namespace reward {

struct MMODate {
    int year = 1970;      // local calendar year
    int dayOfYear = 1;    // local day of the year [Limit: 1..366]
    bool operator==(const MMODate&) const = default;
};

class MMOClock {
public:
    static MMODate Today();
    static void SetSource(std::function<MMODate()> source);
};

}  // namespace reward
