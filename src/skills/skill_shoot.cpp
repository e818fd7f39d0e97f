/*
 * Launches a single projectile from the row's anchor at the current target, if there is one that
 * the unit may attack. The projectile starts with the unit's rotation, and Init hands it the
 * target's hurt position together with the fcast and mspeed values of the row.
 */
#include "skills/skill_shoot.h"

#include <cmath>
#include <set>
#include <string>

#include "combat/actor/actor.h"
#include "combat/damage/game_logic.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/random.h"
#include "platform/physics/physics_components.h"
#include "shell/main.h"
#include "shell/tables/cell_parsers.h"
#include "shell/timers.h"
#include "shell/util_objects.h"
#include "skills/effect_components.h"
#include "skills/projectile_common.h"
#include "skills/skill_cast_obj.h"
#include "skills/skill_cells.h"
#include "skills/skill_effects.h"
#include "skills/skill_laser_obj.h"
#include "skills/skill_list.h"

namespace qv {

using projectile::Add;
using projectile::Launch;
using projectile::YawPitch;

void SkillShoot::sdata::read(const SdRecord& r) {
    bulletEff = skillcell::Template(r, "arg1", MSkillSD::effpath);
    startpos = skillcell::Int(r, "arg2");
    fcast = skillcell::Float(r, "arg3");
    mspeed = skillcell::Float(r, "arg4");
}
Skill* SkillShoot::sdata::create(Actor& a) const {
    return Add<SkillShoot>(a);
}

void SkillShoot::Fire() {
    const sdata* d = pdata();
    Actor* a = actor.get();
    Actor* t = mTarget.get();
    // The target is checked again at the moment of firing, because it may have gone since the cast
    // began. The null checks stand before CanAtk so that it is only asked about two existing
    // units; on any failure nothing is launched.
    if (!d || !a || d->bulletEff.empty() || !t || !GameLogic::CanAtk(a, t)) return;
    Vec3 from = a->apoints.getAnchorPos(d->startpos);
    SkillCastObj* p = Launch(d->bulletEff, from, a->transform().rotation());
    if (p) p->Init(this, mTargetHurtPos, d->fcast, d->mspeed);
}

// ---- fanshoot ----

}  // namespace qv
