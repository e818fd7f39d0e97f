/*
 * Ties each melee kind's table name to a factory for its data object, whose create later adds the
 * skill component to a unit.
 */
#include "skills/melee/register_melee.h"

#include <memory>

#include "skills/melee/move_skills.h"
#include "skills/melee/skill_drag.h"
#include "skills/melee/strike_skills.h"

namespace qv {

namespace {
template <class T>
void Kind(const char* ctype) {
    // Each call builds a fresh sdata, which the caller owns.
    MSkillSD::RegisterKind(ctype, [] { return std::make_unique<typename T::sdata>(); });
}
}  // namespace

void RegisterMeleeKinds() {
    Kind<SkillNear>("near");
    Kind<SkillPengHuo>("penghuo");
    Kind<SkillMoveRotAtk>("moverot");
    Kind<SkillJumpAtk>("jumpatk");
    Kind<SkillFastMove>("fsm");
    Kind<SkillKnockHit>("knockhit");
    Kind<SkillDrag>("drag");
    Kind<SkillDropRock>("droprock");
}

}  // namespace qv
