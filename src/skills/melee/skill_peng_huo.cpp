/*
 * Hangs a flame effect on the unit and hits the units in a fan before it at intervals. Fire spawns
 * the flame and starts HitCout, which calls HitRound and waits in turn; OnAtkCmpt takes the flame
 * away again. The fan is searched anew each round, so units can walk in or out between rounds.
 */
#include "skills/melee/skill_peng_huo.h"

#include <cmath>

#include "combat/actor/actor.h"
#include "platform/core/det_math.h"
#include "platform/core/engine.h"
#include "skills/skill_effects.h"

namespace qv {

using melee::Add;
using melee::Dt;
using melee::Pause;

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
    // fireobj holds one flame, so the old one is destroyed before its reference is overwritten.
    if (GameObject* old = fireobj.get()) Engine::Get().Destroy(old);
    fireobj =
        SpawnEffect(d->fireEff, a->apoints.getAnchor(AAnchor::api_fpoint), nullptr, kEffectLife);
    StartRoutine(HitCout());
}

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
    // Without the anchor the fan starts at the unit's own position and heading.
    const Transform& at = apex ? apex->transform() : a->transform();
    // A row without its own range breathes as far as the unit reaches.
    const float radius = sd->atk_d >= 0.01f ? sd->atk_d : atkd();
    std::vector<Actor*> found;
    Actor::searchActorsInFan(radius, d->hurtAngle, melee::FlatForward(at), at.position(), a->team(),
                             found);
    Ref<Skill> self(this);
    // A hit may destroy units later in the list, so the raw pointers are turned into references
    // that are tested one by one.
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

}  // namespace qv
