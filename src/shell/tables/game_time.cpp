/*
 * Converts clock readings and calendar dates to game time and formats second counts as countdown
 * texts. The clock and calendar paths both end in the Unix-seconds overload, which alone applies
 * the epoch and the limits at both ends.
 */
#include "shell/tables/game_time.h"

#include <chrono>
#include <cstdio>
#include <limits>
#include <stdexcept>

#include "platform/core/clock.h"

namespace qv::Util {

uint32_t get_game_time_sec() {
    return to_game_time_sec(UtcNow());
}

uint32_t to_game_time_sec(int64_t unixSeconds) {
    // Returning here keeps the difference below positive, so the cast to unsigned cannot wrap.
    if (unixSeconds <= kGameEpochUnix) return 0;
    int64_t sec = unixSeconds - kGameEpochUnix;
    constexpr int64_t kMax = std::numeric_limits<uint32_t>::max();
    return static_cast<uint32_t>(sec > kMax ? kMax : sec);
}

uint32_t to_game_time_sec(const UtcDateTime& utc) {
    using namespace std::chrono;
    const year_month_day ymd{year{utc.year}, month{static_cast<unsigned>(utc.month)},
                             day{static_cast<unsigned>(utc.day)}};
    if (utc.month < 1 || utc.day < 1 || !ymd.ok() || utc.hour < 0 || utc.hour > 23 ||
        utc.minute < 0 || utc.minute > 59 || utc.second < 0 || utc.second > 59)
        throw std::invalid_argument("not a UTC date and time: " + std::to_string(utc.year) + "-" +
                                    std::to_string(utc.month) + "-" + std::to_string(utc.day) +
                                    " " + std::to_string(utc.hour) + ":" +
                                    std::to_string(utc.minute) + ":" + std::to_string(utc.second));
    // Days since 1970-01-01: 2020-01-02 01:00:00 is day 18263, which with the 3600 seconds of the
    // hour becomes game time 90000.
    int64_t days = sys_days(ymd).time_since_epoch().count();
    int64_t unixSec = days * 86400 + utc.hour * 3600 + utc.minute * 60 + utc.second;
    return to_game_time_sec(unixSec);
}

std::string GetTimeHMS(uint32_t seconds) {
    // The largest input gives "1193046:28:15", well within the buffer.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02u:%02u:%02u", seconds / 3600, seconds % 3600 / 60,
                  seconds % 60);
    return buf;
}

std::string GetTimeHMS(int32_t seconds) {
    // -1 becomes 4294967295 and so shows as "1193046:28:15".
    return GetTimeHMS(static_cast<uint32_t>(seconds));
}

std::string GetTimeMS(uint32_t seconds) {
    char buf[16];
    // Whole hours are dropped, so 3600 reads "00:00".
    std::snprintf(buf, sizeof buf, "%02u:%02u", seconds % 3600 / 60, seconds % 60);
    return buf;
}

}  // namespace qv::Util
