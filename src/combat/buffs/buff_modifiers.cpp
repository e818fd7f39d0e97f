/*
 * Connects four modifier targets to the unit's buff list, its hit buffs, the run's skill roll
 * count and the monster projectile speed. A handler is called with inv false to apply a modifier
 * and true to reverse it. The two unit handlers do nothing when the AttriUnit is not an Actor.
 */
#include "combat/buffs/buff_modifiers.h"

#include <algorithm>

#include "combat/actor/actor.h"
#include "combat/attri/amodifier.h"
#include "combat/attri/modifier_targets.h"
#include "combat/buffs/buff_list.h"
#include "combat/damage/combat_run.h"

namespace qv {

void ConnectBuffModifiers() {
    using E = amodifier::etype;
    auto& reg = ModifierTargets::inst();
    reg.Connect(AAttri::buff, [](AttriUnit& u, const amodifier& m, bool inv) {
        auto* a = dynamic_cast<Actor*>(&u);
        if (!a) return;
        BuffList& bl = BuffList::Of(*a);
        // For add the value is a buff id, for dec it is a slot number. Reversing a dec does
        // nothing, as the removed buff is not remembered.
        if (m.t == E::add && !inv)
            bl.Add(a->skills ? a->skills->DefSource(*a) : HitSource{a, 0.f}, m.vi());
        else if (m.t == E::dec && !inv)
            bl.Rmv(m.vi());
        else if (m.t == E::add && inv)
            bl.RmvById(m.vi());
    });
    reg.Connect(AAttri::hitb, [](AttriUnit& u, const amodifier& m, bool inv) {
        auto* a = dynamic_cast<Actor*>(&u);
        const BuffSD* row = BuffSD::safeget(m.vi());
        if (!a || !a->skills || !row) return;
        auto& hb = a->skills->hit_buff;
        if (!inv) {
            hb.push_back(row);
        } else if (auto it = std::find(hb.begin(), hb.end(), row); it != hb.end()) {
            hb.erase(it);
        }
    });
    reg.Connect(AAttri::rollos, [](AttriUnit&, const amodifier&, bool inv) {
        if (CombatRun* r = run::Get()) r->SetSkillRollCountWhenBegin(inv ? 0 : 1);
    });
    reg.Connect(AAttri::spds, [](AttriUnit&, const amodifier& m, bool inv) {
        if (inv)
            ProjectileGlobals::MonsterGlobalSpeedSale = 1.f;
        else
            ProjectileGlobals::MonsterGlobalSpeedSale *= m.v.f;
    });
}

}  // namespace qv
