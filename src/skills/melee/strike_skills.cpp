/*
 * Carries out three attacks that leave the unit where it stands: a direct hit on the target,
 * repeated hits in a fan, and repeated hits on a fixed spot. Each starts in Fire; the two repeated
 * ones hand over to a routine that strikes and waits in turn. The effects run beside the damage
 * and do not trigger it. A hit may remove the skill, so the routines hold a reference to it and
 * test it after each strike.
 */
#include "skills/melee/strike_skills.h"

#include <cmath>

#include "combat/actor/actor.h"
#include "platform/core/det_math.h"
#include "platform/core/engine.h"
#include "skills/skill_effects.h"

namespace qv {

namespace {

template <class T>
Skill* Add(Actor& a) {
    return a.gameObject()->AddComponent<T>();
}

// Waits `t` seconds of game time, or one frame when t is not above 0.
WaitAwaiter Pause(float t) {
    return t > 0 ? seconds(t) : next_frame();
}

}  // namespace

// ---- near ----

Skill* SkillNear::sdata::create(Actor& a) const {
    return Add<SkillNear>(a);
}

// No distance is tested here; a target that is gone or marked destroyed takes no blow.
void SkillNear::Fire() {
    Actor* t = mTarget.get();
    if (!t || t->destroyed) return;
    OnHit(t);
}

// ---- penghuo ----

void SkillPengHuo::sdata::read(const SdRecord& r) {
    fireEff = melee::Template(r, "arg1");
    hurtAngle = melee::Float(r, "arg3");
    hitCount = melee::Int(r, "arg4");
    hitInterval = melee::Float(r, "arg5");
}
Skill* SkillPengHuo::sdata::create(Actor& a) const {
    return Add<SkillPengHuo>(a);
}

void SkillPengHuo::Fire() {
    const sdata* d = pdata();
    Actor* a = actor.get();
    if (!d || !a) return;
    MarkCast();
    // Casting again replaces the flame: without this step the old one would burn on with no
    // reference left to remove it.
    if (GameObject* old = fireobj.get()) Engine::Get().Destroy(old);
    fireobj =
        SpawnEffect(d->fireEff, a->apoints.getAnchor(AAnchor::api_fpoint), nullptr, kEffectLife);
    StartRoutine(HitCout());
}

// Takes the flame away as the attack completes, without waiting for kEffectLife; one that is
// already gone is passed over.
void SkillPengHuo::OnAtkCmpt(AtkCmptType t) {
    if (GameObject* e = fireobj.get()) Engine::Get().Destroy(e);
    fireobj.reset();
    Skill::OnAtkCmpt(t);
}

void SkillPengHuo::HitRound() {
    const sdata* d = pdata();
    Actor* a = actor.get();
    // A unit that died breathes no more.
    if (!d || !a || !sd || a->isDead()) return;
    GameObject* apex = a->apoints.getAnchor(AAnchor::api_fpoint);
    const Transform& at = apex ? apex->transform() : a->transform();
    // A row without its own range breathes as far as the unit reaches.
    const float radius = sd->atk_d >= 0.01f ? sd->atk_d : atkd();
    std::vector<Actor*> found;
    Actor::searchActorsInFan(radius, d->hurtAngle, melee::FlatForward(at), at.position(), a->team(),
                             found);
    Ref<Skill> self(this);
    // Hits can destroy units further down the list, so each is looked up through a reference when
    // its turn comes.
    std::vector<Ref<Actor>> refs(found.begin(), found.end());
    for (const auto& r : refs) {
        if (!self) return;
        if (Actor* u = r.get(); u && !u->destroyed)
            OnHit(u, u->apoints.getAnchorPos(AAnchor::api_hurtpos), nullptr);
    }
}

Routine SkillPengHuo::HitCout() {
    const sdata* d = pdata();
    if (!d) co_return;
    const int rounds = d->hitCount;
    const float interval = d->hitInterval;
    Ref<Skill> self(this);
    for (int i = 1; i < rounds; ++i) {
        HitRound();
        if (!self) co_return;
        co_await Pause(interval);
    }
}

// ---- droprock ----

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
    // A hitCount of 0 still gives one strike. The spot is passed by value, so the routine keeps
    // its own copy.
    StartRoutine(Strikes(hitpos, std::max(d->hitCount, 1), d->hitInterval));
}

void SkillDropRock::HitTime() {
    ++count;
    OnHit(hitpos, nullptr);
}

Routine SkillDropRock::Strikes(Vec3 at, int n, float interval) {
    Ref<Skill> self(this);
    for (int i = 0; i < n; ++i) {
        // HitTime reads hitpos, which a later cast can overwrite, so it is set back to this
        // routine's spot before each strike.
        hitpos = at;
        HitTime();
        if (!self) co_return;
        // No wait follows the last strike: three strikes take two pauses, then Finish.
        if (i + 1 < n) co_await Pause(interval);
        if (!self) co_return;
    }
    Finish(cmpt);
}

}  // namespace qv
