#pragma once
// Game time: whole seconds since 2020-01-01 00:00:00 UTC as an unsigned 32-bit
// number. Every saved timestamp and every period of the economy uses it.
// Times before 2020 read 0; times past the 32-bit range (in 2156) read the
// largest value instead of wrapping round.
// Threading: get_game_time_sec reads the UTC clock (any thread); the rest are
// pure.
#include <cstdint>
#include <string>

namespace qv::Util {

// 2020-01-01 00:00:00 UTC in Unix seconds.
inline constexpr int64_t kGameEpochUnix = 1577836800;

// A UTC calendar date and time of day.
struct UtcDateTime {
    int year = 2020, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
};

uint32_t get_game_time_sec();
uint32_t to_game_time_sec(int64_t unixSeconds);
// Throws std::invalid_argument for a date or time of day that does not exist.
uint32_t to_game_time_sec(const UtcDateTime& utc);

// Countdown texts. "H:MM:SS" with the hours given at least two digits:
// 3725 -> "01:02:05", 90061 -> "25:01:01".
std::string GetTimeHMS(uint32_t seconds);
// Negative values are taken as their unsigned 32-bit pattern.
std::string GetTimeHMS(int32_t seconds);
// Minutes within the hour and seconds: 3725 -> "02:05".
std::string GetTimeMS(uint32_t seconds);

}  // namespace qv::Util
