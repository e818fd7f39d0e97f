#pragma once
// The experience tables: LevelUpSD ("levelup", the hero's in-battle levels)
// and AccountLevelUpSD ("levelup_a", account levels, talent points and the
// coin cost of talent rolls). Rows are keyed 1, 2, 3, ...; column "exp" is
// the cumulative experience of that level.
// Lifetime: static holders, replaced when the tables load. Threading: main
// thread.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shell/tables/sd_table.h"

namespace qv {

// The walk shared by both tables: the level is the first row whose "exp" is
// at least `exp` and the result is that row's "exp"; beyond the last row the
// level is n + 1 and the result the last row's "exp"; with no rows, level 1
// and result 1.
int32_t CalcLvlUpExp(const std::vector<int32_t>& exps, int32_t exp, int32_t& level);

class LevelUpSD {
  public:
    // Takes a loaded "levelup" table. Rows must be keyed 1..n and carry an
    // integer "exp"; anything else is refused (TableError) and the previous
    // table stays.
    static void read(const SdTable& table);
    static int32_t GetAndCalcLvlUpExp(int32_t exp, int32_t& level);
    static std::vector<int32_t> exps;
};

class AccountLevelUpSD {
  public:
    // As LevelUpSD::read, and also takes InbornMaxLvl from column "lvl" of the
    // row with the largest key.
    static void read(const SdTable& table);
    static int32_t GetAndCalcLvlUpExp(int32_t exp, int32_t& level);
    // The cell of row min(level, InbornMaxLvl), or the empty text.
    static std::string safeget(int32_t level, std::string_view column);
    // The same as an integer; 0 when empty or not a number.
    static int32_t safegeti(int32_t level, std::string_view column);
    // Talent points earned at account level `level`: "lvl" of its row; past
    // the table's last row the last row holds. 0 with no rows.
    static int32_t PointsAt(int32_t level);

    static SdTable table;
    static std::vector<int32_t> exps;
    static int32_t InbornMaxLvl;
};

}  // namespace qv
