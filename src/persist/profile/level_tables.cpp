/*
 * Turns the two experience tables into static vectors and answers level questions from them. Each
 * read parses into locals first and assigns the statics last, so a table refused with TableError
 * leaves the previous values in use. Both classes share one linear walk for the level; the account
 * table also keeps its rows for lookups by column.
 */
#include "persist/profile/level_tables.h"

#include <algorithm>
#include <climits>

#include "shell/tables/cell_parsers.h"
#include "shell/tables/number_text.h"
#include "shell/tables/table_error.h"

namespace qv {
namespace {

// "exp" of rows 1..n, in key order.
std::vector<int32_t> ReadExps(const SdTable& table, const char* name) {
    std::vector<int32_t> out;
    out.reserve(table.size());
    for (size_t i = 1; i <= table.size(); ++i) {
        // Looking up 1..size() proves the keys have no gap: keys 1, 2, 4 give size 3 and fail at
        // row 3. Callers rely on this to use index + 1 as the level.
        const SdRecord* row = table.Find(int32_t(i));
        if (!row)
            throw TableError(name, "rows must be keyed 1.." + std::to_string(table.size()) +
                                       ": row " + std::to_string(i) + " is missing");
        std::optional<int32_t> exp = Util::ParseInt32(row->Get("exp"));
        if (!exp)
            throw TableError(name, "row " + std::to_string(i) + ": \"exp\" is not an integer: \"" +
                                       row->Get("exp") + "\"");
        out.push_back(*exp);
    }
    return out;
}

}  // namespace

std::vector<int32_t> LevelUpSD::exps;
SdTable AccountLevelUpSD::table;
std::vector<int32_t> AccountLevelUpSD::exps;
int32_t AccountLevelUpSD::InbornMaxLvl = 0;

int32_t CalcLvlUpExp(const std::vector<int32_t>& exps, int32_t exp, int32_t& level) {
    if (exps.empty()) {
        level = 1;
        return 1;
    }
    for (size_t i = 0; i < exps.size(); ++i) {
        // The bound is inclusive. With exps 10, 30, 60, exp 10 gives level 1 and result 10, exp 11
        // gives level 2 and result 30, and exp 61 passes every row and gives level 4 and result
        // 60.
        if (exps[i] >= exp) {
            level = int32_t(i) + 1;
            return exps[i];
        }
    }
    level = int32_t(exps.size()) + 1;
    return exps.back();
}

void LevelUpSD::read(const SdTable& table) {
    exps = ReadExps(table, "levelup");
}

int32_t LevelUpSD::GetAndCalcLvlUpExp(int32_t exp, int32_t& level) {
    return CalcLvlUpExp(exps, exp, level);
}

void AccountLevelUpSD::read(const SdTable& t) {
    std::vector<int32_t> e = ReadExps(t, "levelup_a");
    int32_t maxLvl = 0;
    if (!t.empty()) {
        // Not null: ReadExps has already found every key up to size().
        const SdRecord* last = t.Find(int32_t(t.size()));
        std::optional<int32_t> lvl = Util::ParseInt32(last->Get("lvl"));
        if (!lvl)
            throw TableError("levelup_a", "row " + std::to_string(t.size()) +
                                              ": \"lvl\" is not an integer: \"" + last->Get("lvl") +
                                              "\"");
        maxLvl = *lvl;
    }
    exps = std::move(e);
    InbornMaxLvl = maxLvl;
    table = t;
}

int32_t AccountLevelUpSD::GetAndCalcLvlUpExp(int32_t exp, int32_t& level) {
    return CalcLvlUpExp(exps, exp, level);
}

std::string AccountLevelUpSD::safeget(int32_t level, std::string_view column) {
    // The cap is the "lvl" value of the last row, not the row count, while PointsAt caps by row
    // count. With 50 rows whose last "lvl" is 20, level 30 reads row 20 here and row 30 there.
    return Util::safeget(table, std::min(level, InbornMaxLvl), column);
}

int32_t AccountLevelUpSD::safegeti(int32_t level, std::string_view column) {
    return Util::ParseInt32(safeget(level, column)).value_or(0);
}

int32_t AccountLevelUpSD::PointsAt(int32_t level) {
    if (table.empty() || level < 1) return 0;
    const int32_t row = std::min<int32_t>(level, int32_t(table.size()));
    return Util::ParseInt32(Util::safeget(table, row, "lvl")).value_or(0);
}

}  // namespace qv
