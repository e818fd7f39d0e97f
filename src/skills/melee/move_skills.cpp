/*
 * Runs four attacks that carry the unit along: one strikes at intervals on the way, one leaps and
 * lands by timer, one dashes into range and one charges into a single hit. Fire sets mdir and mlen
 * from the target, or from the facing and atkd() without one, then enables the component so that
 * Update takes one StepMove per frame. The first two run a routine or timer beside Update, and
 * either side may finish first. The dash and the charge complete their cast through Finish, which
 * works only after MarkCast.
 */
#include "skills/melee/move_skills.h"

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

namespace {

template <class T>
Skill* Add(Actor& a) {
    return a.gameObject()->AddComponent<T>();
}

float Dt() {
    return Engine::Get().clock().deltaTime();
}

WaitAwaiter Pause(float t) {
    return t > 0 ? seconds(t) : next_frame();
}

}  // namespace

void MovingSkill::Attach(Actor& a) {
    Skill::Attach(a);
    // Nothing is to be moved until Fire has set a direction and a distance, so the frame step
    // starts switched off.
    setEnabled(false);
}

bool MovingSkill::UnitCanMove() const {
    const Actor* a = actor.get();
    return a && !a->destroyed && !a->isDead();
}

// ---- moverot ----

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
        // The walk ends atklen short of the target, not at its centre.
        mlen = dist - atklen(a, t);
    } else {
        mdir = melee::FlatForward(a->transform());
        mlen = atkd();
    }
    if (mlen < 0) return;
    MarkCast();
    strikes = 0;
    // A routine left from an earlier cast would also raise strikes, and the two together would use
    // up the new cast's count too soon.
    StopAllRoutines();
    StopMove();
    Ref<Skill> self(this);
    Strike();
    // The hit may destroy this component, so self is tested before any member is used again. A
    // count of one or less is already served by the strike above and needs no movement.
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

// Delivers the strikes after the first, which Fire has already made: with hitCount 3 it waits
// twice. Count and interval are copied before the first wait, so the loop does not read the data
// object again. The last strike also ends the movement, even when distance is left.
Routine SkillMoveRotAtk::HitCout() {
    const sdata* d = pdata();
    if (!d) co_return;
    const int n = d->hitCount;
    const float interval = d->hitInterval;
    Ref<Skill> self(this);
    while (strikes < n) {
        co_await Pause(interval);
        if (!self) co_return;
        Strike();
        // Strike can destroy the skill just as the wait can, so both are followed by a test before
        // strikes is read again.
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
    // Arriving or meeting a wall ends only the movement; the strike routine is not stopped here.
    if (melee::StepMove(*a, mdir, d->mspeed, Dt(), mlen)) StopMove();
}

// ---- jumpatk ----

void SkillJumpAtk::sdata::read(const SdRecord& r) {
    bulletEff = melee::Template(r, "arg1");
    startpos = melee::Int(r, "arg2");
    speed = melee::Int(r, "arg3");
    bulletNum = melee::Int(r, "arg4");
    downloadTime = melee::Float(r, "arg5");
}
Skill* SkillJumpAtk::sdata::create(Actor& a) const {
    return Add<SkillJumpAtk>(a);
}

float SkillJumpAtk::LandingGap(const Actor&, const Actor& t) {
    // The jump lands half the target's half depth short of its centre.
    return t.bodyHalfSize.z / 2;
}

// Rewrites mdir and mlen so that together they lead to the landing point. With a navigation mesh
// both may change, height included; with the wall sweep only the length shrinks. A length of 0
// means a jump on the spot.
void SkillJumpAtk::ChooseLanding(Actor& a) {
    const Vec3 from = a.transform().position();
    const Vec3 aim = from + mdir * std::max(mlen, 0.f);
    NavSystem* ns = NavSystem::Current();
    if (const INavigation* nav = ns ? ns->navigation() : nullptr) {
        // No walkable ground near the aimed point: jump on the spot.
        std::optional<Vec3> p = nav->NearestPoint(aim, kLandSnap);
        if (!p) {
            mlen = 0;
            return;
        }
        const Vec3 v = *p - from;
        const float l = glm::length(v);
        // Too short a vector has no usable direction, and dividing by its length could give NaN.
        if (l < 0.01f) {
            mlen = 0;
            return;
        }
        mdir = v / l;
        mlen = l;
        return;
    }
    // Without a walk mesh the landing stays on this side of walls.
    PhysicsSystem* ps = PhysicsSystem::Current();
    const Vec3 flat = melee::Flat(mdir * mlen);
    const float fl = glm::length(flat);
    if (!ps || fl < 0.01f) return;
    const float r = std::clamp(std::min(a.bodyHalfSize.x, a.bodyHalfSize.z), 0.05f, 2.f);
    // The sweep is flat while mdir may slope, so mlen is scaled by the share of the flat way that
    // is free. A flat way of 4 with a wall at 2.5 gives 2.48 / 4, which keeps 0.62 of the jump.
    if (auto hit = ps->world().CircleCast(from, flat / fl, fl, r,
                                          QueryFilter(MaskOf(layer::Wall, layer::Obstacle))))
        mlen *= std::max(hit->distance - 0.02f, 0.f) / fl;
}

void SkillJumpAtk::Fire() {
    const sdata* d = pdata();
    Actor* a = actor.get();
    if (!d || !a) return;
    if (Actor* t = mTarget.get()) {
        const Vec3 v = t->transform().position() - a->transform().position();
        const float dist = glm::length(v);
        if (dist < 0.01f) return;
        mdir = v / dist;
        mlen = dist - LandingGap(*a, *t);
    } else {
        mdir = melee::FlatForward(a->transform());
        mlen = atkd();
    }
    MarkCast();
    // A landing still pending from an earlier jump would otherwise go off in the middle of this
    // one.
    CancelInvoke(kTagLand);
    StopMove();
    ChooseLanding(*a);
    // This branch also keeps a zero time out of the division below.
    if (d->downloadTime < 0.01f) {
        // No time in the air: the unit is at once where it lands.
        if (mlen > 0) a->transform().setPosition(a->transform().position() + mdir * mlen);
        mlen = 0;
        OnJumpHit();
        return;
    }
    if (mlen >= 0.01f) {
        // The speed is chosen so that flight and timer end together: 6 units in 0.5 seconds gives
        // 12 per second.
        mspeed = mlen / d->downloadTime;
        StartMove();
    } else {
        mlen = 0;
    }
    // The landing is timed even when the unit does not move, so a jump on the spot takes as long
    // as any other.
    Invoke([this] { OnJumpHit(); }, d->downloadTime, kTagLand);
}

void SkillJumpAtk::Update() {
    Actor* a = actor.get();
    if (!a || !UnitCanMove()) {
        StopMove();
        return;
    }
    // Walls are ignored in flight because ChooseLanding has already settled where the jump may
    // end.
    if (melee::StepMove(*a, mdir, mspeed, Dt(), mlen, false)) StopMove();
}

void SkillJumpAtk::OnJumpHit() {
    const sdata* d = pdata();
    Actor* a = actor.get();
    if (!d || !a) return;
    // Still moving means the timer came before the last frame step. If Update arrived first, the
    // unit already stands on the point.
    if (moving()) {
        // Land exactly on the point, whatever the frame times were.
        if (UnitCanMove() && mlen > 0)
            a->transform().setPosition(a->transform().position() + mdir * mlen);
        mlen = 0;
        StopMove();
    }
    if (a->isDead() || d->bulletEff.empty() || d->bulletNum <= 0) return;
    float base = 0;
    if (Main::inst)
        if (GameObject* g = Main::inst->dumyObj.get()) base = g->transform().eulerAngles().y;
    base += 180.f;
    // Bullets are spread evenly over the full circle: four of them stand 90 degrees apart,
    // starting at base. The check above keeps bulletNum from being zero here.
    const float step = 360.f / float(d->bulletNum);
    const Vec3 from = a->apoints.getAnchorPos(d->startpos);
    Ref<Skill> self(this);
    // Starting a bullet may destroy this skill, so self is tested before each one.
    for (int i = 0; i < d->bulletNum && self; ++i) {
        SkillCastObj* p = SkillCastObj::Spawn(d->bulletEff);
        if (!p) return;
        p->transform().setPosition(from);
        p->transform().setRotation(QuatFromEuler(Vec3(0, base + step * float(i), 0)));
        p->Init(this, float(d->speed));
    }
}

// ---- fsm ----

void SkillFastMove::sdata::read(const SdRecord& r) {
    mspeed = melee::Float(r, "arg1");
}
Skill* SkillFastMove::sdata::create(Actor& a) const {
    return Add<SkillFastMove>(a);
}

void SkillFastMove::Fire() {
    const sdata* d = pdata();
    Actor* a = actor.get();
    // Marked before the early exits, since Finish does nothing for a cast that was not marked.
    MarkCast();
    StopMove();
    if (!d || !a || !sd) {
        Finish(cmpt);
        return;
    }
    if (Actor* t = mTarget.get()) {
        const Vec3 v = melee::Flat(t->transform().position() - a->transform().position());
        const float l = glm::length(v);
        // Already within atk_n there is nothing to close. The second test protects the division
        // when atk_n is zero.
        if (l < sd->atk_n || l < 1e-4f) {
            Finish(cmpt);
            return;
        }
        mdir = v / l;
        // The dash stops at range atk_n: a target 5 away with atk_n 2 gives a run of 3.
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
    // Lost data, a dead unit, arrival and a wall all leave by the same path, so the cast is
    // completed whichever comes first.
    bool done = !d || !a || !UnitCanMove();
    if (!done) done = melee::StepMove(*a, mdir, d->mspeed, Dt(), mlen);
    if (!done) return;
    StopMove();
    Finish(cmpt_donext_immediately);
}

// ---- knockhit ----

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
        // The charge stops half the target's half depth before its centre: distance 5 with a half
        // depth of 1 gives 4.5.
        mlen = dist - t->bodyHalfSize.z / 2;
    } else {
        mdir = melee::FlatForward(a->transform());
        mlen = atkd();
    }
    mspeed = float(d->speed);
    if (mlen < 0.01f || mspeed < 0.01f) {
        Ref<Skill> self(this);
        // With enough distance left, it was the speed that was missing. The unit has not closed
        // in, so the blow must pass the same reach test as after a wall.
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
    // The blow may destroy this skill, and Finish must not run on it then.
    Ref<Skill> self(this);
    Strike(wall);
    if (self) Finish(cmpt);
}

// Hits the target if it is still there. A charge that ran its full length needs no distance test,
// while one cut short by a wall hits only within atklen, measured on the ground and compared as
// squares to avoid a root.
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
