#include "progression/bag/hero_power.h"

#include <string_view>

#include "combat/actor/actor.h"
#include "combat/attri/amodifier.h"
#include "combat/attri/attri_unit.h"
#include "persist/bag/baggage_pd.h"
#include "persist/equip/db_equip.h"
#include "persist/equip/equip_sd.h"
#include "persist/profile/role.h"

namespace qv {
namespace {

// A copy of the hero's attribute blocks with the derived values kept live.
class Scratch : public AttriUnit {
  public:
    explicit Scratch(const Actor& from) {
        for (int i = 0; i < AAttri::num; ++i) {
            mBaseAttri.setv(i, from.mBaseAttri.getv(i));
            mCurAttri.setv(i, from.mCurAttri.getv(i));
        }
        AAttri::Init(*this);
    }
    AttriUnit* AttriPet(int) override { return nullptr; }
    double Power() const {
        return double(mCurAttri.getv(AAttri::atk)) * double(mCurAttri.getv(AAttri::hpmax));
    }
};

// The piece's row and strengthening on the copy, as wearing does it on the
// hero, but only the plain attribute arithmetic: granted skills, buffs and
// other effects do not enter the number.
void Apply(Scratch& s, const dbEquip& e, bool inv) {
    const SdRecord* row = EquipSD::table.Find(e.sdId);
    if (!row) return;
    const int attr = EquipSD::getStrengthModifyAttr(e.sdId);
    const std::optional<float> f = EquipSD::StrengthFactor(e.sdId);
    const float bonus = AAttri::is_slot(attr) && f && *f >= 0.0001f ? float(e.level) * *f : 0.f;
    if (inv && bonus != 0.f) s.mCurAttri.shiftv(attr, 0.f, bonus);
    for (const auto& [column, cell] : *row) {
        const std::string_view col(column);
        if (col.starts_with("am")) {
            amodifier m(-1);
            if (amodifier::parser(cell, m) == 0 && !m.for_pet && AAttri::is_slot(m.attri))
                m.affect_unit(s, inv);
        } else if (const int id = AAttri::name2int(col); AAttri::is_slot(id)) {
            amodifier::attach_cell(col, cell, s, inv);
        }
    }
    if (!inv && bonus != 0.f) s.mCurAttri.shiftv(attr, bonus);
}

}  // namespace

double HeroPower::Now() {
    const Actor* h = Actor::Hero();
    if (!h) return 0;
    return double(h->mCurAttri.getv(AAttri::atk)) * double(h->mCurAttri.getv(AAttri::hpmax));
}

double HeroPower::With(const dbEquip& piece, int* slot) {
    const Actor* h = Actor::Hero();
    if (!h || !Role::bag || !piece.known() || piece.etype == EquipSD::etype_pet) return -1;
    double best = -1;
    for (int s : Role::SlotsOf(piece.etype)) {
        Scratch copy(*h);
        if (auto worn = Role::bag->equipSlots.get(s)) {
            if (worn.get() == &piece) continue;
            Apply(copy, *worn, true);
        }
        Apply(copy, piece, false);
        if (const double p = copy.Power(); p > best) {
            best = p;
            if (slot) *slot = s;
        }
    }
    return best;
}

bool HeroPower::Raises(const dbEquip& piece) {
    if (!piece.known() || Role::EquipHasEmptySlot(piece.etype)) return false;
    if (piece.etype == EquipSD::etype_pet) {
        const int32_t worn = Role::GetEquipedAttriAddBySlotType(piece.etype);
        return worn > 0 && worn < piece.attriAdd;
    }
    const double now = Now();
    const double with = With(piece);
    // A rounding's worth above: the same piece again is no gain.
    return now > 0 && with > now * (1 + 1e-6);
}

}  // namespace qv
