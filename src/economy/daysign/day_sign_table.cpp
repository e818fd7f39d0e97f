/*
 * Reads the calendar rows into cells and looks them up by day. A wrong row key stops the whole
 * load, while a bad reward costs only its own slot.
 */
#include "economy/daysign/day_sign_table.h"

#include "persist/bag/item_sd.h"
#include "persist/equip/equip_sd.h"
#include "shell/tables/cell_parsers.h"
#include "shell/tables/table_check.h"
#include "shell/tables/table_error.h"

namespace qv {

DaySignTable DaySignTable::Read(const SdTable& t) {
    DaySignTable out;
    int32_t expect = 1;
    for (const auto& [key, row] : t) {
        // Find() turns a key straight into an index, so gaps cannot be allowed: keys 1, 2, 4 throw
        // at 4, where cell 3 was due.
        if (key != expect)
            throw TableError("daysign", "row " + std::to_string(key) + " should be cell " +
                                            std::to_string(expect) + " (cells count from 1)");
        ++expect;
        DaySignCell cell;
        cell.key = key;
        cell.title = row.Get("title");
        const RowCells c("daysign", key, row);
        for (int i = 0; i < 4; ++i) {
            const std::string n = "r" + std::to_string(i + 1);
            DaySignReward& r = cell.rewards[size_t(i)];
            r.t = row.Get(n + "t");
            // A slot with no type, id and count is empty; anything else must
            // be a whole reward, or it is reported and left out of the day.
            if (r.t.empty() && row.Get(n + "i").empty() && row.Get(n + "c").empty()) continue;
            try {
                if (r.t == "e")
                    r.id = c.Id(n + "i", EquipSD::table, "equipment");
                else if (r.t == "m")
                    r.id = c.Id(n + "i", ItemSD::table, "material");
                else if (r.t == "c" || r.t == "d")
                    r.id = c.IntOr(n + "i", 0, INT32_MIN, INT32_MAX);
                else
                    c.Fail(n + "t", "reward type \"" + r.t + "\" is not e, m, c or d");
                r.c = c.Int(n + "c", 1);
                // Set last, so it is true only when both id and count were read without an error.
                r.valid = true;
            } catch (const CellError& e) {
                TableProblems::Skipped(e);
                // The type and perhaps the id are already filled in by now; the slot is reset
                // whole so no half reward remains.
                r = DaySignReward{};
            }
        }
        out.cells.push_back(std::move(cell));
    }
    return out;
}

const DaySignCell* DaySignTable::Find(int32_t key) const {
    // With 7 cells, keys 1 to 7 map to places 0 to 6; 0 and 8 give null.
    if (key < 1 || size_t(key) > cells.size()) return nullptr;
    return &cells[size_t(key - 1)];
}

}  // namespace qv
