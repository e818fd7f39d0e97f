/*
 * Carries the unit through a leap to a landing point, then sends out a ring of bullets from there.
 * Fire aims, lets ChooseLanding correct mdir and mlen, and sets a speed that uses up the distance
 * in downloadTime. From then on Update moves the unit while a timer waits for OnJumpHit, which
 * covers any distance left over and spawns the bullets. A new cast has to cancel the old timer
 * first, as both share the same fields.
 */
#include "skills/melee/skill_jump_atk.h"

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

void SkillJumpAtk::ChooseLanding(Actor& a) {
    const Vec3 from = a.transform().position();
    // A target closer than its landing gap makes mlen negative; the clamp then aims at the unit's
    // own place instead of behind it.
    const Vec3 aim = from + mdir * std::max(mlen, 0.f);
    NavSystem* ns = NavSystem::Current();
    if (const INavigation* nav = ns ? ns->navigation() : nullptr) {
        // No walkable ground near the aimed point: jump on the spot.
        std::optional<Vec3> p = nav->NearestPoint(aim, kLandSnap);
        if (!p) {
            mlen = 0;
            return;
        }
        // The corrected point may lie to the side or at another height, so direction and length
        // are both taken anew from it.
        const Vec3 v = *p - from;
        const float l = glm::length(v);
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
    // With no physics or hardly any flat distance there is nothing to sweep, and mlen stays as it
    // was.
    if (!ps || fl < 0.01f) return;
    const float r = std::clamp(std::min(a.bodyHalfSize.x, a.bodyHalfSize.z), 0.05f, 2.f);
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
    CancelInvoke(kTagLand);
    StopMove();
    ChooseLanding(*a);
    // Very short times skip the flight, which also avoids dividing by zero for the speed.
    if (d->downloadTime < 0.01f) {
        // No time in the air: the unit is at once where it lands.
        if (mlen > 0) a->transform().setPosition(a->transform().position() + mdir * mlen);
        mlen = 0;
        OnJumpHit();
        return;
    }
    if (mlen >= 0.01f) {
        mspeed = mlen / d->downloadTime;
        StartMove();
    } else {
        mlen = 0;
    }
    // Landing hangs on this timer and not on Update, so the bullets also come when the unit had no
    // way to go.
    Invoke([this] { OnJumpHit(); }, d->downloadTime, kTagLand);
}

void SkillJumpAtk::Update() {
    Actor* a = actor.get();
    // A unit that dies in the air stops where it is; the timer still runs, and OnJumpHit then
    // neither moves it nor fires.
    if (!a || !UnitCanMove()) {
        StopMove();
        return;
    }
    if (melee::StepMove(*a, mdir, mspeed, Dt(), mlen, false)) StopMove();
}

void SkillJumpAtk::OnJumpHit() {
    const sdata* d = pdata();
    Actor* a = actor.get();
    if (!d || !a) return;
    if (moving()) {
        // Land exactly on the point, whatever the frame times were.
        if (UnitCanMove() && mlen > 0)
            a->transform().setPosition(a->transform().position() + mdir * mlen);
        mlen = 0;
        // Without this, Update would go on stepping after the landing.
        StopMove();
    }
    if (a->isDead() || d->bulletEff.empty() || d->bulletNum <= 0) return;
    float base = 0;
    if (Main::inst)
        if (GameObject* g = Main::inst->dumyObj.get()) base = g->transform().eulerAngles().y;
    base += 180.f;
    // With three bullets and a base of 180 the headings are 180, 300 and 420 degrees, the last
    // being the same as 60.
    const float step = 360.f / float(d->bulletNum);
    const Vec3 from = a->apoints.getAnchorPos(d->startpos);
    Ref<Skill> self(this);
    for (int i = 0; i < d->bulletNum && self; ++i) {
        SkillCastObj* p = SkillCastObj::Spawn(d->bulletEff);
        // A bullet that cannot be spawned ends the ring, since the others use the same template.
        if (!p) return;
        p->transform().setPosition(from);
        p->transform().setRotation(QuatFromEuler(Vec3(0, base + step * float(i), 0)));
        p->Init(this, float(d->speed));
    }
}

}  // namespace qv
