#pragma once
// Skill: one attack of a unit, a component on the unit's object made from a
// monster-skill row. The base runs the cast (warning, cast effects,
// animation, firing after the attack delay, completion, interruption), the
// choice rules and the hits; each kind implements Fire().
//
// Cast steps are engine timers on game time owned by the skill (tags below);
// Break cancels the cast's own steps but not the volleys a kind schedules
// for itself. Cooldowns count real time.
// Lifetime: owned by the unit's object; everything else keeps Ref<Skill>.
// Projectiles keep the skill and read its unit on every contact.
// Threading: main thread only. A hit can run the whole death chain of the
// unit hit (and of units around it) before it returns.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "combat/actor/actor_skills.h"
#include "combat/attri/attri.h"
#include "platform/core/field_visitor.h"
#include "skills/skill_tables.h"

namespace qv {

class Actor;
class SkillList;

class Skill : public Component, public ActorSkill {
  public:
    QV_COMPONENT(Skill)

    // Completion types of a cast (SkillList::AtkCmptType).
    using AtkCmptType = int;
    static constexpr int cmpt = ActorSkillList::cmpt, breaked = ActorSkillList::breaked,
                         cmpt_donext_immediately = ActorSkillList::cmpt_donext_immediately;
    using AtkResult = std::function<void(int)>;

    MSkillSD::Ptr sd;
    Ref<Actor> actor;
    double playTime = -1000;
    Ref<Actor> mTarget;
    Vec3 mTargetHurtPos{0}, mTargetFootPos{0};
    float aniLen = 0;
    Ref<Actor> ForceActor;
    float mAtkDelay = 0;
    bool SkillCalcAtkCmpt = false;
    Vec3 dir2target_when_fire{0, 0, 1}, pos_when_fire{0};
    bool IsActive = true;
    AtkResult mCmptCB;
    bool cmpt_ = true;  // no cast running
    Ref<GameObject> DestroyWhenAniCmpt;

    ~Skill() override;

    virtual void Attach(Actor& a);
    virtual void Detach();
    Actor* SearchTarget(float dist) override;
    virtual bool CanPlay();
    void Break() override;
    void Play(Actor* target, AtkResult cmptCB) override;
    virtual void PlayYJEff() {}
    virtual void OnAtkCmpt(AtkCmptType t);
    virtual void Fire() {}

    void OnDestroy() override;

    // ActorSkill.
    float AtkRange() const override { return atkd(); }
    Actor* ForceTarget() const override { return ForceActor.get(); }
    HitSource Source() const override;

    void AsDefSkill();
    float atkd() const;
    Actor* FindNearnestEnemyInViewer() const;
    bool IfCDCmpt() const;
    bool isCasting() const { return !cmpt_; }
    SkillList* list() const;

    // Hits reported by kinds and projectiles (see skill_hits.cpp).
    void OnHit(Actor* behit);
    void OnHit(Actor* behit, const Vec3& hitPos, const SkillHitAffectSD* affect);
    void OnHit(const Vec3& hitPos, const SkillHitAffectSD* affect);
    void DoAffect(const std::vector<SkillHitAffectSD::Ptr>& rows, Actor* behit, const Vec3& hitPos);
    void OnHitOne(const SkillHitAffectSD& row, Actor* behit, const Vec3& hitPos);

    // Melee reach: the attacker's atk_d plus the target's half depth.
    static float atklen(const Actor* atker, const Actor* behit);
    // Seconds between attacks of a unit: 1 / max(atksd, 0.1), at least 0.05.
    static float AtkInterval(const Actor* a);

    // Timer tags of the cast.
    static constexpr int kTagYJ = 4101, kTagFire = 4102, kTagCmpt = 4103, kTagVolley = 4104;

  protected:
    void YJCmpt();
    void _Fire();
    // The unit treatment and point treatment of one hit-effect row.
    void UnitTreatment(const SkillHitAffectSD::Ptr& row, Actor* behit, const Vec3& hitPos);
    void DeadUnitTreatment(const SkillHitAffectSD& row, Actor* behit, const Vec3& hitPos);
    void PointTreatment(const SkillHitAffectSD& row, const Vec3& hitPos);
    void ReleaseChildren(const SkillHitAffectSD::Ptr& row, Actor* behit, const Vec3& hitPos);
    // Every enemy of the attacker within radius of pos takes one hit of row.
    void HitAround(const SkillHitAffectSD& row, const Vec3& pos, float radius);

  private:
    float aniFullLen_ = 0;  // the clip's own length
    bool isDefault_ = false;
    AAttri::MlToken atksdToken_;
    Ref<Actor> listenOn_;
    bool cmptAfterFire_ = false;
};

}  // namespace qv
