/*
 * Rushes the unit along a straight line fixed at the cast and strikes the target where the rush
 * ends. Fire sets mdir, mlen and mspeed, Update spends them frame by frame, and Strike decides
 * whether the blow lands. Each way out ends in Finish, unless the skill itself is gone by then.
 */
#include "skills/melee/skill_knock_hit.h"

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

void SkillKnockHit::sdata::read(const SdRecord& r) {
    speed = melee::Int(r, "arg1");
}
Skill* SkillKnockHit::sdata::create(Actor& a) const {
    return Add<SkillKnockHit>(a);
}

void SkillKnockHit::Fire() {
    const sdata* d = pdata();
    Actor* a = actor.get();
    MarkCast();
    StopMove();
    if (!d || !a) {
        Finish(cmpt);
        return;
    }
    if (Actor* t = mTarget.get()) {
        const Vec3 v = t->transform().position() - a->transform().position();
        const float dist = glm::length(v);
        if (dist < 0.01f) {
            Finish(cmpt);
            return;
        }
        mdir = v / dist;
        // The rush stops short of the target's centre by half its half depth: at distance 6 with a
        // half depth of 1 it covers 5.5.
        mlen = dist - t->bodyHalfSize.z / 2;
    } else {
        mdir = melee::FlatForward(a->transform());
        mlen = atkd();
    }
    mspeed = float(d->speed);
    // With no way to go the blow falls at once; with way left but no speed it counts as stopped,
    // so Strike tests the reach.
    if (mlen < 0.01f || mspeed < 0.01f) {
        Ref<Skill> self(this);
        Strike(mlen >= 0.01f);
        if (self) Finish(cmpt);
        return;
    }
    StartMove();
}

void SkillKnockHit::Update() {
    Actor* a = actor.get();
    if (!a || !UnitCanMove()) {
        StopMove();
        Finish(cmpt);
        return;
    }
    bool wall = false;
    if (!melee::StepMove(*a, mdir, mspeed, Dt(), mlen, true, &wall)) return;
    StopMove();
    // The hit may remove this component, so self is tested before Finish is called.
    Ref<Skill> self(this);
    Strike(wall);
    if (self) Finish(cmpt);
}

void SkillKnockHit::Strike(bool stoppedByWall) {
    Actor* a = actor.get();
    Actor* t = mTarget.get();
    if (!a || !t || t->destroyed) return;
    if (stoppedByWall) {
        const float reach = atklen(a, t);
        if (Actor::distSqrXZ(a, t) > reach * reach) return;
    }
    // The blow only hits: a walking or rolling target keeps its own action
    // (knock-back comes from projectiles and the target's own hitback).
    OnHit(t);
}

}  // namespace qv
