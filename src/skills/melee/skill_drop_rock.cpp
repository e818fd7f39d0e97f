#include "skills/melee/skill_drop_rock.h"

#include <cmath>

#include "combat/actor/actor.h"
#include "platform/core/det_math.h"
#include "platform/core/engine.h"
#include "skills/skill_effects.h"

namespace qv {

using melee::Add;
using melee::Dt;
using melee::Pause;

void SkillDropRock::sdata::read(const SdRecord& r) {
    rockEff = melee::Template(r, "arg1");
    hitCount = melee::Int(r, "arg2");
    hitInterval = melee::Float(r, "arg3");
}
Skill* SkillDropRock::sdata::create(Actor& a) const {
    return Add<SkillDropRock>(a);
}

void SkillDropRock::PlayYJEff() {
    // The warning marks the spot the rocks will land on.
    if (!sd || sd->yj_tx.empty() || !mTarget.get()) return;
    SpawnEffect(sd->yj_tx, nullptr, &mTargetFootPos, sd->yj_time);
}

void SkillDropRock::Fire() {
    const sdata* d = pdata();
    MarkCast();
    // The spot is where the target stood when the cast began; without a
    // target there is nothing to drop on.
    if (!d || !actor.get() || !targeted()) {
        Finish(cmpt);
        return;
    }
    hitpos = mTargetFootPos;
    count = 0;
    SpawnEffect(d->rockEff, nullptr, &hitpos, kEffectLife);
    StartRoutine(Strikes(hitpos, std::max(d->hitCount, 1), d->hitInterval));
}

void SkillDropRock::HitTime() {
    ++count;
    OnHit(hitpos, nullptr);
}

Routine SkillDropRock::Strikes(Vec3 at, int n, float interval) {
    Ref<Skill> self(this);
    for (int i = 0; i < n; ++i) {
        hitpos = at;
        HitTime();
        if (!self) co_return;
        if (i + 1 < n) co_await Pause(interval);
        if (!self) co_return;
    }
    Finish(cmpt);
}

}  // namespace qv
