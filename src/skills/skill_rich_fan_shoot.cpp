/*
 * Fires fans of projectiles around the direction to the target point, with spread, count, speed
 * and pauses drawn at random from ranges in the row. Fire passes the target position by value to
 * the Fires routine, which starts one RichFire routine per round, so later rounds keep the
 * original aim even if the target moves. Spread and count are drawn once per round; jitter, speed
 * and pause are drawn again for each shot.
 */
#include "skills/skill_rich_fan_shoot.h"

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

void SkillRichFanShoot::sdata::read(const SdRecord& r) {
    bulletEff = skillcell::Template(r, "arg1", MSkillSD::effpath);
    startpos = skillcell::Int(r, "arg2");
    angle = skillcell::Pair(r, "arg3");
    Vec2i c(0);
    Util::parser(c, "arg4", r);
    count = c;
    flyspeed = skillcell::Pair(r, "arg5");
    delay = skillcell::Pair(r, "arg6");
    aio = skillcell::Pair(r, "arg7");
    rounds = skillcell::Pair(r, "arg8");
}
Skill* SkillRichFanShoot::sdata::create(Actor& a) const {
    return Add<SkillRichFanShoot>(a);
}

void SkillRichFanShoot::Fire() {
    const sdata* d = pdata();
    if (!d || d->bulletEff.empty()) return;
    StartRoutine(Fires(mTargetHurtPos));
}

Routine SkillRichFanShoot::Fires(Vec3 aimAt) {
    const sdata* d = pdata();
    if (!d) co_return;
    if (d->rounds.x > 1) {
        const int n = Whole(d->rounds.x);
        for (int i = 0; i < n; ++i) {
            // The round is started, not awaited, so rounds.y is the gap between starts and a slow
            // fan can overlap the next. With rounds (3, 0.5) the fans start at about 0, 0.5 and 1
            // second, with no wait after the last.
            StartRoutine(RichFire(aimAt));
            if (i + 1 < n && d->rounds.y > 0) co_await seconds(d->rounds.y);
        }
    } else {
        StartRoutine(RichFire(aimAt));
    }
}

Routine SkillRichFanShoot::RichFire(Vec3 aimAt) {
    const sdata* d = pdata();
    Actor* a = actor.get();
    if (!d || !a) co_return;
    const float A = rnd::Range(d->angle.x, d->angle.y);
    const int N = d->count.x == d->count.y ? d->count.x : rnd::RangeInt(d->count.x, d->count.y);
    // A fan needs at least two shots: one or none ends the round without firing, which also keeps
    // the division by N - 1 below valid.
    if (N <= 1) co_return;
    const Vec3 from = a->apoints.getAnchorPos(d->startpos);
    Vec3 aim = aimAt - from;
    // A target point on top of the muzzle gives no usable direction, so the unit's facing stands
    // in.
    if (glm::length(aim) < 1e-4f) aim = a->transform().forward();
    const Vec2 yp = YawPitch(aim);
    const float base = yp.x - A / 2;
    for (int i = 0; i < N; ++i) {
        const float j = rnd::Range(d->aio.x, d->aio.y);
        // With A 60, N 4 and no jitter the step is 20, so the shots leave at -30, -10, 10 and 30
        // from the aim. Jitter is multiplied by the index: j 2 on the last shot gives 36 instead
        // of 30, while the first shot never shifts.
        const float yaw = base + (j + A / float(N - 1)) * float(i);
        const float speed = rnd::Range(d->flyspeed.x, d->flyspeed.y);
        if (SkillCastObj* p = Launch(d->bulletEff, from, QuatFromEuler(Vec3(yp.y, yaw, 0))))
            p->Init(this, speed);
        const float pause = rnd::Range(d->delay.x, d->delay.y);
        // Pauses of 0.03 or less are skipped, so such shots leave without suspending the routine.
        if (pause > 0.03f) co_await seconds(pause);
    }
}

// ---- laser ----

}  // namespace qv
