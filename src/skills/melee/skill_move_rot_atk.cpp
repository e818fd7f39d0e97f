/*
 * Strikes around the unit at intervals while it slides along a line fixed at the cast. Fire makes
 * the first strike and starts two things that run side by side: Update moves the unit, HitCout
 * repeats the strike. Arriving stops the movement but not the strikes, while the last strike also
 * stops the movement.
 */
#include "skills/melee/skill_move_rot_atk.h"

#include <cmath>

#include "combat/actor/actor.h"
#include "platform/core/engine.h"
#include "platform/nav/nav_components.h"
#include "platform/physics/physics_components.h"
#include "platform/physics/physics_world.h"
#include "shell/layers.h"
#include "shell/main.h"
#include "skills/skill_cast_obj.h"

namespace qv {

using melee::Add;
using melee::Dt;
using melee::Pause;

void SkillMoveRotAtk::sdata::read(const SdRecord& r) {
    mspeed = melee::Float(r, "arg1");
    hitCount = melee::Int(r, "arg2");
    hitInterval = melee::Float(r, "arg3");
}
Skill* SkillMoveRotAtk::sdata::create(Actor& a) const {
    return Add<SkillMoveRotAtk>(a);
}

void SkillMoveRotAtk::Fire() {
    const sdata* d = pdata();
    Actor* a = actor.get();
    if (!d || !a) return;
    if (Actor* t = mTarget.get()) {
        const Vec3 v = t->transform().position() - a->transform().position();
        const float dist = glm::length(v);
        if (dist < 0.01f) return;
        mdir = v / dist;
        // The charge ends at attack distance: 5 away with a reach of 2 leaves 3 to go. Closer than
        // the reach the length is negative, and the cast is dropped before MarkCast.
        mlen = dist - atklen(a, t);
    } else {
        mdir = melee::FlatForward(a->transform());
        mlen = atkd();
    }
    if (mlen < 0) return;
    MarkCast();
    strikes = 0;
    // A HitCout left from an earlier cast would also raise strikes, so it is stopped before the
    // new count runs.
    StopAllRoutines();
    StopMove();
    Ref<Skill> self(this);
    Strike();
    if (!self || d->hitCount <= 1) return;
    StartMove();
    StartRoutine(HitCout());
}

void SkillMoveRotAtk::Strike() {
    Actor* a = actor.get();
    if (!a) return;
    ++strikes;
    // The count goes on, but a unit that died strikes no more.
    if (a->isDead()) return;
    OnHit(a->transform().position(), nullptr);
}

Routine SkillMoveRotAtk::HitCout() {
    const sdata* d = pdata();
    if (!d) co_return;
    const int n = d->hitCount;
    const float interval = d->hitInterval;
    Ref<Skill> self(this);
    // Fire's strike is already counted: a hitCount of 4 leaves three here, each after a pause.
    while (strikes < n) {
        co_await Pause(interval);
        if (!self) co_return;
        Strike();
        if (!self) co_return;
    }
    StopMove();
}

void SkillMoveRotAtk::Update() {
    const sdata* d = pdata();
    Actor* a = actor.get();
    if (!d || !a || !UnitCanMove()) {
        StopMove();
        return;
    }
    if (melee::StepMove(*a, mdir, d->mspeed, Dt(), mlen)) StopMove();
}

}  // namespace qv
