#pragma once
// amodifier: one attribute modifier parsed from a table cell such as
// "atk+20", "hpf2*0.1" or "p_atkf2+0.5", and its application to a unit.
// Lifetime: owned by the table row it came from and shared, immutable, by
// every unit it is applied to. Threading: main thread only.
#include <string>
#include <string_view>
#include <vector>

#include "combat/attri/attri.h"

namespace qv {

class AttriUnit;

class amodifier {
  public:
    enum class etype { unknow = 0, add = 1, dec = 2, mul = 3, equal = 4 };

    amodifier() = default;
    explicit amodifier(int ai) : attri(ai) {}

    int attri = -1;           // target id; -1 until parsed
    AAttri::valuesim v;       // the operand
    etype t = etype::unknow;  // the operation
    bool for_pet = false;     // acts on the unit's pets instead of the unit

    // The operand as a whole number, truncated toward zero (ids of buffs,
    // hit effects and skills); clamped to the int range.
    int vi() const;

    // Parses cell s into am: 0 on success, 1 on failure. Failures other than a
    // cell shorter than 2 characters are written to the error log. am is left
    // untouched on failure.
    static int parser(std::string_view s, amodifier& am);
    // Splits at every '+', '-', '*' and '='; empty pieces count.
    static std::vector<std::string_view> splitKeyWords(std::string_view s);
    // add if s has '+', else dec if '-', else mul if '*', else equal if '=', else unknow.
    static etype toModifyMethod(std::string_view s);
    // Id of the attribute a cell names (lower-cased, spaces removed, first piece);
    // a pet prefix is not stripped, so a pet modifier gives -1.
    static int get_am_attrid(std::string_view s);
    // Lower-cases (ASCII) and removes every space.
    static std::string normalize(std::string_view s);

    // The number affect would store in slot attri of c (base block b) when
    // applied (inv false) or reversed (inv true). False, ret untouched, when
    // the target is not a stored slot or the operation is unknow.
    bool calc(const AAttri& c, const AAttri& b, float& ret, bool inv) const;

    // Applies the modifier to a (inv false) or reverses it (inv true). With
    // for_pet it acts on a's pet 1, then pet 2, each when present, never on a.
    void affect(AttriUnit& a, bool inv) const;

    // The same on one unit, ignoring for_pet.
    void affect_unit(AttriUnit& u, bool inv) const;

    // Applies (inv false) or reverses (inv true) a whole table row on unit a,
    // in column order: "am..." columns are modifier cells; a column named
    // after a stored attribute adds its number to a's current slot (or takes
    // it away); every other column is ignored. datas is any range of
    // (column name, cell text) pairs with .first and .second.
    template <class Record>
    static void attach(const Record& datas, AttriUnit& a, bool inv) {
        for (const auto& cell : datas) {
            attach_cell(std::string_view(cell.first), std::string_view(cell.second), a, inv);
        }
    }
    // One cell of attach.
    static void attach_cell(std::string_view column, std::string_view cell, AttriUnit& a, bool inv);
};

}  // namespace qv
