/*
 * Fills the starting bag from the "borth" row, with the start of each column's name choosing
 * between a bag piece, a worn piece and a material stack. Bad equipment ids throw, and pieces
 * added before that stay in the bag. Worn pieces are only placed here, not attached.
 */
#include <cmath>

#include "persist/bag/baggage_pd.h"
#include "platform/core/log.h"
#include "shell/static_data_mgr.h"
#include "shell/tables/cell_parsers.h"
#include "shell/tables/number_text.h"
#include "shell/tables/table_error.h"

namespace qv {
namespace {

int32_t EquipId(const std::string& column, const std::string& cell) {
    std::optional<int32_t> id = Util::ParseInt32(cell);
    if (!id)
        throw TableError("borth",
                         "column \"" + column + "\": \"" + cell + "\" is not an equipment id");
    return *id;
}

// Cuts toward zero and clamps, because converting an out-of-range value to an integer is
// undefined: 2.9 gives 2, and 3e9 gives 2147483647.
int32_t Truncated(float v) {
    const double t = std::trunc(double(v));
    if (t >= 2147483647.0) return INT32_MAX;
    if (t <= -2147483648.0) return INT32_MIN;
    return int32_t(t);
}

}  // namespace

void Role::InitBagFromBD() {
    const SdRecord* row = StaticDataMgr::GetBorthSD();
    if (!row) throw TableError("borth", "the table has no row");
    baggage_pd& b = *bag;
    for (const auto& [column, cell] : *row) {
        if (column.starts_with("bag_equip")) {
            auto piece = std::make_shared<dbEquip>(EquipId(column, cell), 0);
            b.Add2bag(std::move(piece));
        } else if (column.starts_with("equip")) {
            auto piece = std::make_shared<dbEquip>(EquipId(column, cell), 0);
            b.Add2Equip(std::move(piece));
        } else if (column.starts_with("bag_item")) {
            Vec2 v(0, 0);
            Util::parser(v, column, *row);
            // The cell holds an id and a count: 101 and 5 add five of material 101. An id of 0
            // adds nothing.
            const int32_t id = Truncated(v.x);
            if (id != 0) b.AddItem2bag(id, Truncated(v.y));
        }
    }
}

}  // namespace qv
