/*
 * Makes an rhp modifier heal its unit at once through GameLogic::SkillAddHp.
 */
#include "combat/damage/skill_heal.h"

#include "combat/actor/actor.h"
#include "combat/attri/amodifier.h"
#include "combat/attri/modifier_targets.h"
#include "combat/damage/game_logic.h"

namespace qv {

void ConnectSkillHeal() {
    ModifierTargets::inst().Connect(AAttri::rhp, [](AttriUnit& u, const amodifier& m, bool inv) {
        if (inv) return;  // a heal is not taken back
        // A unit that is not an Actor fails the cast and is not healed.
        if (auto* a = dynamic_cast<Actor*>(&u)) GameLogic::SkillAddHp(a, m.v.f);
    });
}

}  // namespace qv
