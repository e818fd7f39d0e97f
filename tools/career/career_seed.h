#pragma once
// One career: a new profile in its own data folder, played from day 0 by
// the schedule and policy until the days are over or hard 14 is cleared.
// Every run (and every session cut short by stamina) is one JSON line of the
// career's log, read back by the report.
// Threading: a process of its own (the simulator forks one per career).
#include <cstdint>
#include <string>

namespace qv::career {

struct CareerOptions {
    int seeds = 16;
    std::string schedule = "sessions";  // sessions | hourly | always
    std::string policy = "push";        // push | farm
    double days = 45;
    int jobs = 6;
    std::string out;   // where career.md and career.svg go
    std::string work;  // the careers' data folders and logs
};

// Day 0 starts at this UTC time (a Monday, 00:00).
constexpr int64_t kCareerStart = 1798934400;  // 2027-01-04 00:00 UTC
constexpr int kChapters = 14;

// Plays career `seed` and writes its log to `log`; 0 on success.
int RunCareer(const CareerOptions& o, int seed, const std::string& dir, const std::string& log);

}  // namespace qv::career
