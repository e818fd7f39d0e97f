/*
 * Turns the "daysign" rows into calendar cells and finds them by number. Read insists that keys
 * run 1, 2, 3 and so on without a gap, and Find depends on that to index the vector directly. A
 * bad row throws while the result is still a local value, so a caller assigning it keeps its old
 * table.
 */
#include "economy/daysign/day_sign_table.h"

#include "shell/tables/cell_parsers.h"
#include "shell/tables/table_error.h"

namespace qv {

DaySignTable DaySignTable::Read(const SdTable& t) {
    DaySignTable out;
    int32_t expect = 1;
    for (const auto& [key, row] : t) {
        if (key != expect)
            throw TableError("daysign", "row " + std::to_string(key) + " should be cell " +
                                            std::to_string(expect) + " (cells count from 1)");
        ++expect;
        DaySignCell cell;
        cell.key = key;
        cell.title = row.Get("title");
        for (int i = 0; i < 4; ++i) {
            const std::string n = "r" + std::to_string(i + 1);
            DaySignReward& r = cell.rewards[size_t(i)];
            r.t = row.Get(n + "t");
            // An empty id or count is tested before parsing, so a blank slot skips the type and
            // sign checks below.
            r.valid = !row.Get(n + "i").empty() && !row.Get(n + "c").empty() &&
                      Util::parser(r.id, n + "i", row) && Util::parser(r.c, n + "c", row);
            if (r.valid && r.t != "e" && r.t != "m" && r.t != "c" && r.t != "d")
                throw TableError("daysign", "row " + std::to_string(key) + ": reward type \"" +
                                                r.t + "\" is not e, m, c or d");
            if (r.valid && r.c < 0)
                throw TableError("daysign",
                                 "row " + std::to_string(key) + ": a reward count is negative");
        }
        out.cells.push_back(std::move(cell));
    }
    return out;
}

// Key 1 is element 0; keys below 1 or past the end give null.
const DaySignCell* DaySignTable::Find(int32_t key) const {
    if (key < 1 || size_t(key) > cells.size()) return nullptr;
    return &cells[size_t(key - 1)];
}

}  // namespace qv
