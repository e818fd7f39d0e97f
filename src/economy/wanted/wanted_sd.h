#pragma once
// WantedSD: the bounties, rows of the "wanted" table in file order: the
// chapter of the boss, its picture and name, the reward (coins "c" or
// diamonds "d" and a count) and the monsters it fights as in each mode.
// Lifetime: static `table`, replaced whole at each table load.
// Threading: main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shell/tables/sd_table.h"

namespace qv {

struct WantedSD {
    int32_t sid = 0, chapter = 0, lvl = 0;
    std::string icon, name, rt;
    int32_t rc = 0;
    int32_t bossid[3] = {0, 0, 0};

    static std::vector<WantedSD> table;
    // Replaces the table. A row whose chapter, level, count or boss id does
    // not parse, whose count is outside 0..kMaxAmount or whose reward type
    // is not "c" or "d" is reported and left out; the other rows load.
    static void Read(const SdTable& t);
    static const WantedSD* Find(int32_t sid);
    // The ally of bounty `sid` in mode 0, 1 or 2.
    static std::optional<int> AllyMonster(int32_t sid, int mode);
};

}  // namespace qv
