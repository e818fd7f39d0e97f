#pragma once
// StrengthSD: the "strength" table, one row per level a piece is
// strengthened to (current level + 1): "coin" is the coin cost and
// "itemnum" the count of the piece's material consumed. The number of rows
// is the maximum level.
// Lifetime: static holder, replaced when the table loads. Threading: main
// thread.
#include <cstdint>
#include <optional>

#include "shell/tables/sd_table.h"

namespace qv {

struct StrengthSD {
    static SdTable table;
    // Rows are checked when the table loads: "coin" and "itemnum" must be
    // whole numbers of at least 0 (TableError otherwise, the old rows kept).
    static void Load(const SdTable& t);
    struct Cost {
        int32_t coin = 0;
        int32_t itemnum = 0;
    };
    // The cost of reaching `level`; nullopt when there is no such row.
    static std::optional<Cost> CostOf(int32_t level);
    static int32_t MaxLevel() { return int32_t(table.size()); }
};

}  // namespace qv
