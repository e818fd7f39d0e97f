/*
 * Fires count projectiles at once, spread evenly over angle degrees around the line from the start
 * anchor to the target position. The data object is filled from the table row by read, and Fire
 * fetches it through pdata on each shot.
 */
#include "skills/skill_fan_shoot.h"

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

void SkillFanShoot::sdata::read(const SdRecord& r) {
    bulletEff = skillcell::Template(r, "arg1", MSkillSD::effpath);
    startpos = skillcell::Int(r, "arg2");
    angle = skillcell::Float(r, "arg3");
    count = skillcell::Int(r, "arg4");
    flyspeed = skillcell::Float(r, "arg5");
}
Skill* SkillFanShoot::sdata::create(Actor& a) const {
    return Add<SkillFanShoot>(a);
}

void SkillFanShoot::Fire() {
    const sdata* d = pdata();
    Actor* a = actor.get();
    // A count below 2 fires nothing, which also keeps the divisor count - 1 from being zero.
    if (!d || !a || d->bulletEff.empty() || d->count < 2) return;
    Ref<Skill> self(this);
    const Vec3 from = a->apoints.getAnchorPos(d->startpos);
    Vec3 aim = mTargetHurtPos - from;
    // With the target on the start point there is no direction to take angles from.
    if (glm::length(aim) < 1e-4f) aim = a->transform().forward();
    const Vec2 yp = YawPitch(aim);
    const float step = d->angle / float(d->count - 1);
    // Example: angle 60 and count 4 give a step of 20, so yaws of -30, -10, 10 and 30 around the
    // aim.
    for (int i = 0; i < d->count && self; ++i) {
        const float yaw = yp.x - d->angle / 2 + step * float(i);
        if (SkillCastObj* p = Launch(d->bulletEff, from, QuatFromEuler(Vec3(yp.y, yaw, 0))))
            p->Init(this, d->flyspeed);
    }
}

// ---- mshoot ----

}  // namespace qv
