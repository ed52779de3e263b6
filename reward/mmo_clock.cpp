/*
 * Gives the current date from a replaceable source, else from local time.
 */
#include "reward/mmo_clock.h"

#include <ctime>

namespace reward {

namespace {
std::function<MMODate()>& Source() {
    static std::function<MMODate()> source;
    return source;
}
}  // namespace

MMODate MMOClock::Today() {
    if (Source()) return Source()();
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    // tm counts years from 1900 and days from 0: 124, 0 becomes 2024, 1.
    return {tm.tm_year + 1900, tm.tm_yday + 1};
}

void MMOClock::SetSource(std::function<MMODate()> source) { Source() = std::move(source); }

}  // namespace reward
