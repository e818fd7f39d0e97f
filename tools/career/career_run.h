#pragma once
// One run of a career: a child process of the simulator boots the game on
// the profile in `dataDir` with the wall clock held at `utc` (the clock the
// simulator moves; nothing in the game binary can set it), spends as a free
// player (CareerSpend) and plays the chapter with the autoplay bot. The
// child's output goes to a file in `scratch`, which the parent reads back.
// Threading: the simulator's main thread; the parent must run no other
// thread while it forks.
#include <cstdint>
#include <string>

#include "career_spend.h"

namespace qv::career {

struct RunResult {
    bool started = false;  // the chapter began (stamina was enough)
    bool crashed = false;  // the child died or printed no result line
    std::string outcome;   // win, fall, breaked
    double sim = 0;        // simulated seconds of the run
    int furthest = 0;      // the last level whose outcome was printed
    bool fellAtFirst = false;
    int64_t staminaWait = 0;  // not started: seconds until enough stamina
    int coins = 0, diamonds = 0, exp = 0, pieces = 0, materials = 0;  // earned
    SpendReport spend;
    std::string tail;  // the child's last lines, for a crash
};

RunResult PlayOnce(const std::string& dataDir, const std::string& scratch, int64_t utc,
                   uint64_t seed, int chapter, int mode);

}  // namespace qv::career
