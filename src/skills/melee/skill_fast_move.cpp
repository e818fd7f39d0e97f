/*
 * Dashes along the ground until the unit is within atk_n of where its target stood when the dash
 * began. Fire fixes direction and length once, and Update spends that length frame by frame
 * without following the target. Every way out goes through Finish, so MarkCast has to come first.
 */
#include "skills/melee/skill_fast_move.h"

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

void SkillFastMove::sdata::read(const SdRecord& r) {
    mspeed = melee::Float(r, "arg1");
}
Skill* SkillFastMove::sdata::create(Actor& a) const {
    return Add<SkillFastMove>(a);
}

void SkillFastMove::Fire() {
    const sdata* d = pdata();
    Actor* a = actor.get();
    MarkCast();
    StopMove();
    if (!d || !a || !sd) {
        Finish(cmpt);
        return;
    }
    if (Actor* t = mTarget.get()) {
        const Vec3 v = melee::Flat(t->transform().position() - a->transform().position());
        const float l = glm::length(v);
        // A target already in range completes the cast without a dash.
        if (l < sd->atk_n || l < 1e-4f) {
            Finish(cmpt);
            return;
        }
        mdir = v / l;
        mlen = l - sd->atk_n;
    } else {
        mdir = melee::FlatForward(a->transform());
        mlen = atkd();
    }
    // A dash without speed would never arrive.
    if (mlen < 0 || d->mspeed < 0.01f) {
        Finish(cmpt);
        return;
    }
    StartMove();
}

void SkillFastMove::Update() {
    const sdata* d = pdata();
    Actor* a = actor.get();
    // Death or lost data ends the dash like an arrival does, so the cast is not left waiting.
    bool done = !d || !a || !UnitCanMove();
    if (!done) done = melee::StepMove(*a, mdir, d->mspeed, Dt(), mlen);
    if (!done) return;
    StopMove();
    Finish(cmpt_donext_immediately);
}

}  // namespace qv
