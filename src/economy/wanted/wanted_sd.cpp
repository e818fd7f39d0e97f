/*
 * Parses bounty rows into a local list that replaces the shared one at the end, and answers
 * lookups by scanning that list, so a pointer from Find holds only until the next Read.
 */
#include "economy/wanted/wanted_sd.h"

#include "shell/tables/cell_parsers.h"
#include "shell/tables/table_check.h"

namespace qv {

std::vector<WantedSD> WantedSD::table;

void WantedSD::Read(const SdTable& t) {
    std::vector<WantedSD> rows;
    for (const auto& [key, row] : t) {
        try {
            const RowCells c("wanted", key, row);
            WantedSD w;
            w.sid = key;
            w.chapter = c.Int("chapter", INT32_MIN, INT32_MAX);
            w.lvl = c.Int("lvl", INT32_MIN, INT32_MAX);
            w.rt = c.Text("rt");
            if (w.rt != "c" && w.rt != "d")
                c.Fail("rt", "reward type \"" + w.rt + "\" is not c or d");
            w.rc = c.Int("rc");
            w.bossid[0] = c.Int("bossid", INT32_MIN, INT32_MAX);
            w.bossid[1] = c.Int("bossid2", INT32_MIN, INT32_MAX);
            w.bossid[2] = c.Int("bossid3", INT32_MIN, INT32_MAX);
            w.icon = row.Get("icon");
            w.name = row.Get("name");
            // Reached only when no cell of the row threw, so a half-filled bounty never enters the
            // list.
            rows.push_back(std::move(w));
        } catch (const CellError& e) {
            TableProblems::Skipped(e);  // the bounty is left out, the others stay
        }
    }
    table = std::move(rows);
}

const WantedSD* WantedSD::Find(int32_t sid) {
    for (const WantedSD& w : table)
        if (w.sid == sid) return &w;
    return nullptr;
}

std::optional<int> WantedSD::AllyMonster(int32_t sid, int mode) {
    const WantedSD* w = Find(sid);
    // A boss id of 0 stands for no ally in that mode and gives the same nullopt as an unknown
    // bounty or a mode outside 0..2.
    if (!w || mode < 0 || mode > 2 || w->bossid[mode] == 0) return std::nullopt;
    return w->bossid[mode];
}

}  // namespace qv
