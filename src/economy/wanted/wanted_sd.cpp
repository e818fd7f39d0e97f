#include "economy/wanted/wanted_sd.h"

#include "shell/tables/cell_parsers.h"
#include "shell/tables/table_error.h"

namespace qv {

std::vector<WantedSD> WantedSD::table;

void WantedSD::Read(const SdTable& t) {
    std::vector<WantedSD> rows;
    for (const SdTable::Row& entry : t) {
        // Named references, not a structured binding: the lambdas below
        // capture them (the browser build's compiler cannot capture bindings).
        const int32_t key = entry.first;
        const SdRecord& row = entry.second;
        WantedSD w;
        w.sid = key;
        auto need = [&](const char* col, int32_t& out) {
            if (row.Get(col).empty() || !Util::parser(out, col, row))
                throw TableError("wanted", "row " + std::to_string(key) + ": \"" + col +
                                               "\" is not a whole number");
        };
        need("chapter", w.chapter);
        need("lvl", w.lvl);
        need("rc", w.rc);
        need("bossid", w.bossid[0]);
        need("bossid2", w.bossid[1]);
        need("bossid3", w.bossid[2]);
        w.rt = row.Get("rt");
        if (w.rt != "c" && w.rt != "d")
            throw TableError("wanted", "row " + std::to_string(key) + ": reward type \"" + w.rt +
                                           "\" is not c or d");
        if (w.rc < 0) throw TableError("wanted", "row " + std::to_string(key) + ": negative count");
        w.icon = row.Get("icon");
        w.name = row.Get("name");
        rows.push_back(std::move(w));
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
    if (!w || mode < 0 || mode > 2 || w->bossid[mode] == 0) return std::nullopt;
    return w->bossid[mode];
}

}  // namespace qv
