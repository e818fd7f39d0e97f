/*
 * Hits the cast's target at once in Fire, without testing the distance; a target that is gone or
 * marked destroyed is skipped.
 */
#include "skills/melee/skill_near.h"

#include <cmath>

#include "combat/actor/actor.h"
#include "platform/core/det_math.h"
#include "platform/core/engine.h"
#include "skills/skill_effects.h"

namespace qv {

using melee::Add;
using melee::Dt;
using melee::Pause;

Skill* SkillNear::sdata::create(Actor& a) const {
    return Add<SkillNear>(a);
}

void SkillNear::Fire() {
    Actor* t = mTarget.get();
    if (!t || t->destroyed) return;
    OnHit(t);
}

}  // namespace qv
