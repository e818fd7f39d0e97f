#pragma once
// Weighted rolls over table rows: DropRates (a named weight column of the
// item or equipment table) and RollBoxDropSD (the treasure-box drop table
// "tboxdrop", rows grouped by the column "dropidx").
// A roll with nothing to roll returns none (sid 0 / nullptr); it never reads
// past an empty list.
// Lifetime: DropRates are plain values owned by their table holders;
// RollBoxDropSD::alls is process-wide and replaced whole by each read.
// Threading: main thread only (rolls draw from qv::rnd).
#include <array>
#include <string>
#include <vector>

#include "shell/tables/sd_table.h"

namespace qv {

struct DropRate {
    int sid = 0;   // row key
    float fr = 0;  // cumulative share up to and including this row
    int ir = 0;    // the row's weight
};

struct DropRates {
    std::string name;  // the weight column it is built from
    std::vector<DropRate> rates;

    // Builds `rates` from the column `rates.name` of every row in order: a
    // weight that is absent, unparsable or not above 0 leaves the row out.
    static void Init(DropRates& rates, const SdTable& table);
    // The row key rolled from the first element of `list` named n; 0 when
    // there is no such element or it has no rows.
    static int Roll(const std::string& n, const std::vector<DropRates>& list);
    // The row key for a draw r in [0, 1]; 0 for an empty list.
    int Pick(float r) const;
};

// One row of "tboxdrop". The meaning of itemtype, itemid and itemcount
// belongs to the treasure boxes.
struct RollBoxDropSD {
    static constexpr int boxnum = 4;

    int sid = 0;
    int itemtype = 0, itemid = 0, itemcount = 0;
    int rate = 0;  // weight
    float fr = 0;  // cumulative share within its group

    // The rows by group, each in table order.
    static std::array<std::vector<RollBoxDropSD>, boxnum> alls;

    // Replaces alls. A row with a "dropidx" outside 0..3, a type outside 0..2
    // (diamonds, equipment, material), an equipment or material id that is
    // not in its table, a count below 1, a negative weight or a number that
    // does not parse is reported and left out; a group whose weights sum to
    // 0 refuses the whole table (TableError, previous data kept).
    static void read(const SdTable& table);
    // A row of group idx rolled by weight; nullptr for an idx outside 0..3
    // or an empty group.
    static const RollBoxDropSD* roll(int idx);
    static const RollBoxDropSD* pick(int idx, float r);
};

}  // namespace qv
