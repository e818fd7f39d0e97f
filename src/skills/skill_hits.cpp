// Hits of a skill: the hit-effect rows applied to the unit hit, around it,
// in a fan, as buffs and as child projectiles, and the kill effects.
#include <algorithm>

#include "combat/actor/actor.h"
#include "combat/damage/game_logic.h"
#include "combat/damage/hurt_text_canvas.h"
#include "platform/core/engine.h"
#include "shell/effects_out.h"
#include "shell/main.h"
#include "shell/sound_out.h"
#include "skills/skill.h"
#include "skills/skill_buffs.h"
#include "skills/skill_cast_obj.h"
#include "skills/skill_effects.h"
#include "skills/skill_list.h"

namespace qv {

namespace {

// A unit whose object is only marked for destruction is still there for the
// rest of the frame: a kill's effects and bounces still see it.
std::vector<Ref<Actor>> Refs(const std::vector<Actor*>& v) {
    return std::vector<Ref<Actor>>(v.begin(), v.end());
}

// Least real time in seconds between two hurt effects on one unit. The last time is kept in the
// list of the unit hit, so all its attackers share the gap.
constexpr float kHurtEffGap = 0.3f;

}  // namespace

void Skill::OnHit(Actor* behit) {
    if (Actor::Removed(behit)) return;
    OnHit(behit, behit->apoints.getAnchorPos(AAnchor::api_hurtpos), nullptr);
}

// Hits a unit with one given row or with all rows of the skill. A given row goes straight to
// OnHitOne, past UnitTreatment, so it releases no child projectiles and brings no extras from the
// unit's SkillList.
void Skill::OnHit(Actor* behit, const Vec3& hitPos, const SkillHitAffectSD* affect) {
    if (Actor::Removed(behit) || !sd) return;
    if (affect) {
        if (!behit->isDead()) OnHitOne(*affect, behit, hitPos);
        return;
    }
    if (behit->isDead()) {
        Ref<Actor> b(behit);
        auto rows = sd->HitAffect;
        for (const auto& row : rows) {
            if (!b) break;
            DeadUnitTreatment(*row, b.get(), hitPos);
        }
        return;
    }
    DoAffect(sd->HitAffect, behit, hitPos);
}

// A hit on a point without a unit. It does nothing when a single row is given; otherwise each row
// goes through PointTreatment until the skill itself is gone.
void Skill::OnHit(const Vec3& hitPos, const SkillHitAffectSD* affect) {
    if (affect || !sd) return;
    Ref<Skill> self(this);
    auto rows = sd->HitAffect;
    for (const auto& row : rows) {
        if (!self) return;
        PointTreatment(*row, hitPos);
    }
}

// Applies the given rows, then either the kill rows of the attacker's SkillList or its extra rows
// and buffs. Any row can remove the unit or destroy this skill, so both are tested again before
// the next one.
void Skill::DoAffect(const std::vector<SkillHitAffectSD::Ptr>& rows, Actor* behit,
                     const Vec3& hitPos) {
    if (Actor::Removed(behit)) return;
    Ref<Actor> b(behit);
    Ref<Skill> self(this);
    // Taken before any row runs. When OnHitOne calls back in with the AtkDieAffect rows the unit
    // is already dead, so that inner call stops before the kill rows and the outer call runs them
    // once.
    const bool aliveBefore = !behit->isDead();
    auto copy = rows;  // rows may belong to a list a hit changes
    for (const auto& row : copy) {
        if (!self || Actor::Removed(b.get())) return;
        UnitTreatment(row, b.get(), hitPos);
    }
    if (!self || Actor::Removed(b.get())) return;
    SkillList* l = list();
    if (!l) return;
    if (b->isDead()) {
        // Kill effects run for the hit that killed, not for hits on a corpse.
        if (!aliveBefore) return;
        auto kill = l->hitd_affect;
        for (const auto& row : kill) {
            if (!self || Actor::Removed(b.get())) return;
            UnitTreatment(row, b.get(), hitPos);
        }
        return;
    }
    // Copied because modifiers can add to or erase from hit_affect while a row runs, which would
    // break a loop over the live list.
    auto extra = l->hit_affect;
    auto buffs = l->hit_buff;
    for (const auto& row : extra) {
        if (!self || Actor::Removed(b.get())) return;
        UnitTreatment(row, b.get(), hitPos);
    }
    for (const BuffSD* row : buffs) {
        if (!self || Actor::Removed(b.get())) return;
        GiveBuff(*this, *b, row);
    }
}

// Treats the unit hit in a fixed order: ground buff, effect, the action chosen by atype, child
// projectiles. The row's own buff is given directly for atype_none; in the other cases OnHitOne
// gives it after the damage.
void Skill::UnitTreatment(const SkillHitAffectSD::Ptr& rowp, Actor* behit, const Vec3& hitPos) {
    if (!rowp || Actor::Removed(behit)) return;
    const SkillHitAffectSD& row = *rowp;
    Ref<Actor> b(behit);
    Ref<Skill> self(this);
    GroundBuff(*this, row.gb, behit->transform().position());
    if (!self || Actor::Removed(b.get())) return;
    if (!row.eff.empty()) {
        Vec3 p = b->apoints.getAnchorPos(row.effpos);
        SpawnEffect(row.eff, nullptr, &p, kEffectLife);
    }
    switch (row.atype) {
        case SkillHitAffectSD::atype_none:
            GiveBuff(*this, *b, row.buff);
            break;
        case SkillHitAffectSD::atype_one:
            OnHitOne(row, b.get(), hitPos);
            break;
        case SkillHitAffectSD::atype_cycle:
            // The area is searched around hitPos, and the unit struck takes damage only if that
            // search finds it. Units found go to OnHitOne, so the row's children are released once
            // and not once per unit.
            HitAround(row, hitPos, row.arg1);
            break;
        default:
            break;  // a fan does no damage on a unit hit
    }
    if (!self) return;
    ReleaseChildren(rowp, b.get(), hitPos);
}

// The reduced treatment for a corpse: ground buff, effect and area hit still happen, while the
// row's buff, its single hit and its child projectiles are left out.
void Skill::DeadUnitTreatment(const SkillHitAffectSD& row, Actor* behit, const Vec3& hitPos) {
    Ref<Skill> self(this);
    GroundBuff(*this, row.gb, behit->transform().position());
    if (!self || Actor::Removed(behit)) return;
    if (!row.eff.empty()) {
        Vec3 p = behit->apoints.getAnchorPos(row.effpos);
        SpawnEffect(row.eff, nullptr, &p, kEffectLife);
    }
    if (row.atype == SkillHitAffectSD::atype_cycle) HitAround(row, hitPos, row.arg1);
}

void Skill::PointTreatment(const SkillHitAffectSD& row, const Vec3& hitPos) {
    Ref<Skill> self(this);
    GroundBuff(*this, row.gb, hitPos);
    if (!self) return;
    SpawnEffect(row.eff, nullptr, &hitPos, kEffectLife);
    Actor* a = actor.get();
    if (!a) return;
    // The fan is searched from pos_when_fire along dir2target_when_fire, so hitPos has no
    // influence on whom it hits.
    if (row.atype == SkillHitAffectSD::atype_fan) {
        std::vector<Actor*> found;
        Actor::searchActorsInFan(row.arg1, row.arg2, dir2target_when_fire, pos_when_fire, a->team(),
                                 found);
        // Held as Refs because hitting one unit can destroy another further down the list; its
        // entry then reads as null and is skipped.
        for (const auto& r : Refs(found)) {
            if (!self) return;
            if (Actor* u = r.get(); u && !Actor::Removed(u))
                OnHitOne(row, u, u->apoints.getAnchorPos(AAnchor::api_hurtpos));
        }
    } else if (row.atype == SkillHitAffectSD::atype_cycle) {
        HitAround(row, hitPos, row.arg1);
    }
}

void Skill::HitAround(const SkillHitAffectSD& row, const Vec3& pos, float radius) {
    Actor* a = actor.get();
    if (!a || radius <= 0) return;
    Ref<Skill> self(this);
    std::vector<Actor*> found;
    Actor::searchActors(radius, pos, a->team(), found);
    for (const auto& r : Refs(found)) {
        if (!self) return;
        if (Actor* u = r.get(); u && !Actor::Removed(u))
            OnHitOne(row, u, u->apoints.getAnchorPos(AAnchor::api_hurtpos));
    }
}

void Skill::ReleaseChildren(const SkillHitAffectSD::Ptr& row, Actor* behit, const Vec3& hitPos) {
    if (!row || row->cfly_eff.empty() || row->cfly_c <= 0) return;
    float base = 0;
    if (Main::inst)
        if (GameObject* d = Main::inst->dumyObj.get()) base = d->transform().eulerAngles().y;
    base += 180.f;
    // Example: cfly_c 4 gives a step of 90, so with a base of 180 the children face 180, 270, 360
    // and 450 degrees, a full ring without a doubled direction.
    const float step = 360.f / float(row->cfly_c);
    for (int i = 0; i < row->cfly_c; ++i) {
        SkillCastObj* p = SkillCastObj::Spawn(row->cfly_eff);
        if (!p) return;
        Transform& tf = p->transform();
        tf.setPosition(hitPos);
        tf.setRotation(QuatFromEuler(Vec3(0, base + step * float(i), 0)));
        // Both fields are set before Init so that they are in place when the flight begins. The
        // child starts at hitPos, where behit has just been struck.
        p->isAffectHit = row;
        p->IgnoreActor = behit;
        p->Init(this, row->cfly_speed);
    }
}

// Deals the damage of one row to one unit, then shows it, gives the buff and handles a kill.
// Damage comes first because the later steps depend on its result and on whether the unit is still
// there.
void Skill::OnHitOne(const SkillHitAffectSD& row, Actor* behit, const Vec3& hitPos) {
    Actor* A = actor.get();
    if (!A || Actor::Removed(behit) || !sd) return;
    Ref<Actor> b(behit);
    Ref<Skill> self(this);
    const bool wasAlive = !behit->isDead();
    damageshow d = GameLogic::CalcHurt(HitSource{A, sd->atks_add}, behit, 1.f);
    if (!self) return;
    // A result with num 0 and no type shows nothing at all; a miss shows its text but no spark.
    if (!Actor::Removed(b.get()) && !(d.num == 0 && d.type == damageshow::etype::none)) {
        if (d.type != damageshow::etype::miss)
            fx::Play(d.type == damageshow::etype::crit ? "spark_crit" : "spark", hitPos);
        HurtTextCanvas::show(b.get(), d, hitPos);
    }
    if (Actor::Removed(b.get())) return;
    if (!row.hurt_eff.empty()) {
        if (SkillList* bl = SkillList::Of(b.get())) {
            const double now = Engine::Get().clock().realtimeSinceStartup();
            // Example: after an effect at 10.0 a hit at 10.2 shows none and one at 10.4 does. A
            // skipped hit does not store its time, so steady fire cannot hold the effect back for
            // good.
            if (now - bl->lastBehitEff > kHurtEffGap) {
                bl->lastBehitEff = now;
                // A negative hurt_epos means the point of the hit; from 0 up it picks an anchor,
                // and the effect hangs under it and moves with the unit.
                if (row.hurt_epos < 0)
                    SpawnEffect(row.hurt_eff, nullptr, &hitPos, kEffectLife);
                else
                    SpawnEffect(row.hurt_eff, b->apoints.getAnchor(row.hurt_epos), nullptr,
                                kEffectLife);
            }
        }
    }
    GiveBuff(*this, *b, row.buff);
    if (!self || Actor::Removed(b.get())) return;
    // The kill branch runs once, for the hit that took the unit from alive to
    // dead: kill effects that hit the corpse again cannot start it anew.
    if (wasAlive && b->isDead()) {
        DoAffect(sd->AtkDieAffect, b.get(), hitPos);
        if (!self || Actor::Removed(b.get())) return;
        // Only a skill that is active and off cooldown is played, and at most one for each kill.
        if (SkillList* l = list())
            if (Skill* k = l->FindSkill_ActiveCDCmpt(MSkillSD::tt_killone))
                k->Play(b.get(), nullptr);
        if (!self) return;
    }
    if (SkillList* l = list()) sound::Effect(l->whs);
    if (b.get() == Actor::Hero()) Actor::heroHurt.Emit();
}

}  // namespace qv
