/*
 * Turns the talent table into a grid by kind and level, and puts the modifiers of chosen levels on
 * an AttriUnit or takes them off. read must fill the grid first; attach and detach then share
 * Apply, which looks rows up through At. A detach undoes an attach only with the same levels and
 * the same table.
 */
#include "progression/talents/inborn_sd.h"

#include "combat/attri/modifier_cells.h"
#include "shell/tables/number_text.h"
#include "shell/tables/table_error.h"

namespace qv {

std::array<std::array<InbornSD::Ptr, InbornSD::lvl_c>, InbornSD::type_c> InbornSD::all;

// Builds a separate grid and swaps it in at the end, so a bad row throws and leaves the old grid
// whole.
void InbornSD::read(const SdTable& t) {
    std::array<std::array<Ptr, lvl_c>, type_c> out;
    for (const SdTable::Row& entry : t) {
        // Named references, not a structured binding: the lambdas below
        // capture them (the browser build's compiler cannot capture bindings).
        const int32_t key = entry.first;
        const SdRecord& row = entry.second;
        auto bad = [key = key](const std::string& why) {
            return TableError("inborn", "row " + std::to_string(key) + ": " + why);
        };
        const std::string lvlCell = row.Get("lvl");
        int32_t lvl = 0;
        if (!lvlCell.empty()) {
            std::optional<int32_t> v = Util::ParseInt32(lvlCell);
            if (!v) throw bad("\"lvl\" is not a number: \"" + lvlCell + "\"");
            lvl = *v;
        }
        // A row with an empty or zero level is skipped before its kind is checked.
        if (lvl == 0) continue;
        if (lvl < 0 || lvl > lvl_c) throw bad("\"lvl\" is outside 1..10");
        std::optional<int32_t> type = Util::ParseInt32(row.Get("type"));
        if (!type || *type < 1 || *type > type_c) throw bad("\"type\" is outside 1..9");
        auto r = std::make_shared<InbornSD>();
        r->name = row.Get("name");
        r->desc = row.Get("desc");
        r->type = *type;
        r->lvl = lvl;
        ParseModifiers(r->ams, "am", row);
        // An empty cell keeps the field's default; other text must be a number.
        auto num = [&](const char* column, float& into) {
            const std::string c = row.Get(column);
            if (c.empty()) return;
            std::optional<float> f = Util::ParseFloat(c);
            if (!f) throw bad(std::string("\"") + column + "\" is not a number: \"" + c + "\"");
            into = *f;
        };
        num("offlc", r->offlc);
        num("offli", r->offli);
        if (const std::string c = row.Get("openlvl"); !c.empty()) {
            std::optional<int32_t> v = Util::ParseInt32(c);
            if (!v) throw bad("\"openlvl\" is not a number: \"" + c + "\"");
            r->openlvl = *v;
        }
        // Kind 3 at level 10 goes to out[2][9].
        Ptr& slot = out[size_t(*type - 1)][size_t(lvl - 1)];
        // Two rows for one slot stop the read, so neither silently replaces the other.
        if (slot)
            throw bad("a second row for kind " + std::to_string(*type) + " level " +
                      std::to_string(lvl));
        slot = std::move(r);
    }
    all = std::move(out);
}

// The kind counts from 0 here but the level from 1: At(2, 10) finds kind 3, level 10. Null when
// out of range or when the table had no such row.
const InbornSD* InbornSD::At(int i, int l) {
    if (i < 0 || i >= type_c || l < 1 || l > lvl_c) return nullptr;
    return all[size_t(i)][size_t(l - 1)].get();
}

namespace {
// Entry i is the level of kind i + 1, and 0 means none. Only that level's own row is applied, not
// those below it, and surplus entries are ignored.
void Apply(AttriUnit& a, const std::vector<uint32_t>& lvls, bool inv) {
    for (size_t i = 0; i < lvls.size() && i < size_t(InbornSD::type_c); ++i) {
        if (lvls[i] == 0) continue;
        const InbornSD* r = InbornSD::At(int(i), int(lvls[i]));
        if (!r) continue;
        for (const amodifier& m : r->ams) m.affect(a, inv);
    }
}
}  // namespace

void InbornSD::attach(AttriUnit& a, const std::vector<uint32_t>& lvls) {
    Apply(a, lvls, false);
}

void InbornSD::detach(AttriUnit& a, const std::vector<uint32_t>& lvls) {
    Apply(a, lvls, true);
}

}  // namespace qv
