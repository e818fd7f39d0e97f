/*
 * Holds the item and strength tables as raw rows and parses cells when asked. StrengthSD::Load
 * checks both cost columns of every row before it replaces the table, so a throw keeps the old
 * rows.
 */
#include "persist/bag/item_sd.h"

#include "persist/bag/strength_sd.h"
#include "shell/tables/cell_parsers.h"
#include "shell/tables/number_text.h"
#include "shell/tables/table_error.h"

namespace qv {

SdTable ItemSD::table;
SdTable StrengthSD::table;

std::string ItemSD::safeget(int32_t sid, std::string_view key) {
    return Util::safeget(table, sid, key);
}

void StrengthSD::Load(const SdTable& t) {
    for (const auto& [key, row] : t)
        for (const char* column : {"coin", "itemnum"}) {
            std::optional<int32_t> v = Util::ParseInt32(row.Get(column));
            if (!v || *v < 0)
                throw TableError("strength", "level " + std::to_string(key) + ": \"" + column +
                                                 "\" is not a count: \"" + row.Get(column) + "\"");
        }
    table = t;
}

// No row for the level gives none, which callers can tell from a real cost of 0. Rows that passed
// Load always parse, so the fallback to 0 does not hide a bad cell.
std::optional<StrengthSD::Cost> StrengthSD::CostOf(int32_t level) {
    const SdRecord* row = table.Find(level);
    if (!row) return std::nullopt;
    return Cost{Util::ParseInt32(row->Get("coin")).value_or(0),
                Util::ParseInt32(row->Get("itemnum")).value_or(0)};
}

}  // namespace qv
