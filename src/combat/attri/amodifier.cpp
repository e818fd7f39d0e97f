/*
 * Turns table cells into attribute modifiers and applies them to a unit or takes them back. In a
 * row, "am" columns go through parser to affect, which picks the unit or its pets, and affect_unit
 * then hands the modifier to ModifierTargets or changes a slot of the current block; columns named
 * after a stored attribute shift that slot directly. Change holds the arithmetic for both calc and
 * affect_unit, so a preview and the real change use the same delta. Reversing a multiplier cancels
 * it only if the base number is the same as when it was applied.
 */
#include "combat/attri/amodifier.h"

#include <cmath>
#include <limits>

#include "combat/attri/attri_unit.h"
#include "combat/attri/cell_number.h"
#include "combat/attri/modifier_targets.h"
#include "platform/core/log.h"

namespace qv {
namespace {

bool IsOp(char c) {
    return c == '+' || c == '-' || c == '*' || c == '=';
}

void Fail(std::string_view what, const std::string& cell) {
    std::string msg(what);
    msg += cell;
    log::Error(msg);
}

}  // namespace

int amodifier::vi() const {
    const float f = std::trunc(v.f);
    // The negated test also catches NaN, which gives the int minimum.
    if (!(f > float(std::numeric_limits<int>::min()))) return std::numeric_limits<int>::min();
    // The int maximum rounds up to 2^31 as a float, so that number itself must be clamped; casting
    // it would be undefined.
    if (!(f < float(std::numeric_limits<int>::max()))) return std::numeric_limits<int>::max();
    return static_cast<int>(f);
}

std::string amodifier::normalize(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        if (c == ' ') continue;
        out.push_back(c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c);
    }
    return out;
}

// The pieces are views into s, so s must outlive them. There is at least one piece, even for empty
// text.
std::vector<std::string_view> amodifier::splitKeyWords(std::string_view s) {
    std::vector<std::string_view> pieces;
    std::size_t from = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (!IsOp(s[i])) continue;
        pieces.push_back(s.substr(from, i - from));
        from = i + 1;
    }
    pieces.push_back(s.substr(from));
    return pieces;
}

amodifier::etype amodifier::toModifyMethod(std::string_view s) {
    // Precedence decides here, not position: "a=b+c" gives add.
    if (s.find('+') != std::string_view::npos) return etype::add;
    if (s.find('-') != std::string_view::npos) return etype::dec;
    if (s.find('*') != std::string_view::npos) return etype::mul;
    if (s.find('=') != std::string_view::npos) return etype::equal;
    return etype::unknow;
}

int amodifier::get_am_attrid(std::string_view s) {
    const std::string n = normalize(s);
    return AAttri::name2int(splitKeyWords(n).front());
}

int amodifier::parser(std::string_view s, amodifier& am) {
    if (s.size() < 2) return 1;
    const std::string cell = normalize(s);
    std::string_view body = cell;
    amodifier m(-1);
    if (body.starts_with("p_")) {
        // Cuts the two prefix characters, so "p_atkf2+0.5" goes on as "atkf2+0.5" with for_pet
        // set.
        body.remove_prefix(body.find('_') + 1);
        m.for_pet = true;
    }
    const std::vector<std::string_view> pieces = splitKeyWords(body);
    // Exactly one operator is allowed. A signed operand fails too: "atk+-20" splits into "atk", an
    // empty piece and "20".
    if (pieces.size() != 2) {
        Fail("attribute modifier semantic error:=", cell);
        return 1;
    }
    m.t = toModifyMethod(body);
    if (m.t == etype::unknow) {
        Fail("attribute modifier method error:=", cell);
        return 1;
    }
    m.attri = AAttri::name2int(pieces[0]);
    if (m.attri == -1) {
        Fail("attribute modifier attri name error:=", cell);
        return 1;
    }
    if (!ReadCellFloat(pieces[1], m.v.f)) {
        Fail("parse modifier semantic error:=", cell);
        return 1;
    }
    // Copied only once all checks have passed, which is what keeps am untouched on failure.
    am = m;
    return 0;
}

namespace {

// The change one modifier makes to a stored slot: a delta (exact, so that
// applying and reversing cancel) or an absolute number.
struct SlotChange {
    bool absolute = false;
    float delta = 0.f;  // added when not absolute
    float to = 0.f;     // stored when absolute
};

// With base 200 and operand 0.5, mul gives a delta of +100 when applied and -100 when reversed,
// whatever the current number is.
bool Change(const amodifier& m, const AAttri& b, bool inv, SlotChange& out) {
    using etype = amodifier::etype;
    const float sign = inv ? -1.f : 1.f;
    switch (m.t) {
        case etype::add:
            out = {false, sign * m.v.f, 0.f};
            return true;
        case etype::dec:
            out = {false, -sign * m.v.f, 0.f};
            return true;
        case etype::mul:
            // A fraction of the base number: several add up, none compounds.
            out = {false, sign * (b.getv(m.attri) * m.v.f), 0.f};
            return true;
        case etype::equal:
            // Reversal writes 0, not the number held before.
            out = {true, 0.f, inv ? 0.f : m.v.f};
            return true;
        case etype::unknow:
            break;
    }
    return false;
}

}  // namespace

bool amodifier::calc(const AAttri& c, const AAttri& b, float& ret, bool inv) const {
    if (!AAttri::is_slot(attri)) return false;
    SlotChange ch;
    if (!Change(*this, b, inv, ch)) return false;
    // Runs no listeners, so for hp this is the number before the ceiling cuts it.
    ret = ch.absolute ? ch.to : c.shiftedv(attri, ch.delta);
    return true;
}

void amodifier::affect(AttriUnit& a, bool inv) const {
    if (!for_pet) return affect_unit(a, inv);
    for (int n : {1, 2}) {
        if (AttriUnit* pet = a.AttriPet(n)) affect_unit(*pet, inv);
    }
}

void amodifier::affect_unit(AttriUnit& u, bool inv) const {
    // Asked before the slot test, so an id that is a target as well as a slot number is
    // dispatched, not stored.
    if (ModifierTargets::IsTarget(attri)) {
        // rhp as a modifier is a one-off heal: taking it back does nothing.
        if (attri == AAttri::rhp && inv) return;
        ModifierTargets::inst().Dispatch(attri, u, *this, inv);
        return;
    }
    if (!AAttri::is_slot(attri)) {
        log::Error("attribute modifier without a target: " + std::to_string(attri));
        return;
    }
    SlotChange ch;
    if (!Change(*this, u.mBaseAttri, inv, ch)) {
        // Only a modifier built by hand can get here; it changes nothing.
        log::Error("attribute modifier method error:=" + std::string(AAttri::int2name(attri)));
        return;
    }
    if (ch.absolute) {
        u.mCurAttri.setv(attri, ch.to);
    } else {
        // Goes through the slot's exact shift, so reversing the same delta later cancels it, and
        // the listeners refresh derived attributes.
        u.mCurAttri.shiftv(attri, ch.delta);
    }
}

void amodifier::attach_cell(std::string_view column, std::string_view cell, AttriUnit& a,
                            bool inv) {
    // No name in the attribute table starts with "am", so this test hides no stored attribute's
    // column.
    if (column.starts_with("am")) {
        amodifier m(-1);
        if (parser(cell, m) == 0) m.affect(a, inv);
        return;
    }
    const int id = AAttri::name2int(column);
    if (id == -1) return;
    while (!cell.empty() && cell.front() == ' ') cell.remove_prefix(1);
    while (!cell.empty() && cell.back() == ' ') cell.remove_suffix(1);
    if (cell.empty()) return;
    std::string where(column);
    where += ':';
    where += cell;
    // Names such as "buff" are known but have ids from 100 up, with no slot to add a number to.
    if (!AAttri::is_slot(id)) {
        log::Error("attribute column is not a stored attribute:=" + where);
        return;
    }
    float x = 0.f;
    if (!ReadCellFloat(cell, x)) {
        log::Error("attribute column is not a number:=" + where);
        return;
    }
    a.mCurAttri.shiftv(id, inv ? -x : x);
}

}  // namespace qv
