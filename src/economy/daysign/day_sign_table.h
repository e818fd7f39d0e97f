#pragma once
// The sign-in calendar's cells: the rows of the "daysign" table in file
// order, each with its label and up to four rewards. A slot without type, id
// and count is empty. A reward whose type is not e, m, c or d, whose
// equipment or material does not exist, or whose count is not a whole
// number within 1..kMaxAmount is reported and left out (an empty slot: not
// shown, not granted); the day stays.
// Lifetime: plain values; the loaded calendar is the static UIDaySign::table.
// Threading: main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "shell/tables/sd_table.h"

namespace qv {

struct DaySignReward {
    std::string t;  // "e" equipment, "m" material, "c" coins, "d" diamonds
    int32_t id = 0;
    int32_t c = 0;
    bool valid = false;  // id and count both parsed
};

struct DaySignCell {
    int32_t key = 0;
    std::string title;
    std::array<DaySignReward, 4> rewards;
};

struct DaySignTable {
    std::vector<DaySignCell> cells;

    // Throws TableError when a row key is not its position counted from 1
    // in file order (the calendar cannot be read without its days).
    static DaySignTable Read(const SdTable& t);
    const DaySignCell* Find(int32_t key) const;
    // The key of the last cell, or -1 for an empty calendar.
    int32_t Last() const { return cells.empty() ? -1 : cells.back().key; }
};

}  // namespace qv
