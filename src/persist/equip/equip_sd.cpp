/*
 * Derives a piece's main stat from its table row: the "am1" cell supplies the base value and
 * "sfactor" the gain per level. Parsing of the modifier cell is handed to the combat side when a
 * reader is installed, with a plain text split as the fallback.
 */
#include "persist/equip/equip_sd.h"

#include <cmath>
#include <limits>

#include "shell/tables/cell_parsers.h"
#include "shell/tables/number_text.h"
#include "shell/tables/table_error.h"

namespace qv {

SdTable EquipSD::table;

std::string EquipSD::safeget(int32_t sid, std::string_view key) {
    return Util::safeget(table, sid, key);
}

std::optional<EquipSD::MainModifier> EquipSD::ParseMainModifier(std::string_view cell) {
    // An installed reader has the final word: if it cannot parse the cell, the fallback is not
    // tried.
    if (ModifierCellReader* r = Seam<ModifierCellReader>::get()) return r->Read(cell);
    const size_t op = cell.find_first_of("+-*=");
    if (op == std::string_view::npos || op == 0) return std::nullopt;
    if (Util::TrimSpace(cell.substr(0, op)).empty()) return std::nullopt;
    std::optional<float> v = Util::ParseFloat(cell.substr(op + 1));
    if (!v) return std::nullopt;
    // For "atk+12.5" the operand is 12.5; the name is required but not resolved, hence attribute
    // -1.
    return MainModifier{-1, *v};
}

// The modifier is examined first, so a row without a usable "am1" returns 0 and its "sfactor" is
// never checked.
int32_t EquipSD::getAttrAdd(int32_t cid, int32_t slvl) {
    const SdRecord* row = table.Find(cid);
    if (!row) return 0;
    const std::string* am1 = row->Find("am1");
    if (!am1) return 0;
    std::optional<MainModifier> m = ParseMainModifier(*am1);
    if (!m) return 0;
    std::optional<float> f = Util::ParseFloat(row->Get("sfactor"));
    if (!f)
        throw TableError("equip", "row " + std::to_string(cid) +
                                      ": \"sfactor\" is missing or not a number: \"" +
                                      row->Get("sfactor") + "\"");
    // 32-bit float arithmetic, as the attribute values themselves.
    const float r = *f < 0.0001f ? m->v : float(slvl) * *f + m->v;
    // With v 10, factor 2.5 and level 3 the sum is 17.5, which gives 17.
    const double t = std::trunc(double(r));
    // Clamped before the cast, since converting an out-of-range floating value to an integer is
    // undefined in C++.
    if (t >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (t <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return int32_t(t);
}

std::optional<float> EquipSD::StrengthFactor(int32_t cid) {
    const SdRecord* row = table.Find(cid);
    if (!row) return std::nullopt;
    return Util::ParseFloat(row->Get("sfactor"));
}

int32_t EquipSD::getStrengthModifyAttr(int32_t cid) {
    const SdRecord* row = table.Find(cid);
    const std::string* am1 = row ? row->Find("am1") : nullptr;
    if (!am1) return -1;
    std::optional<MainModifier> m = ParseMainModifier(*am1);
    return m ? m->attri : -1;
}

}  // namespace qv
