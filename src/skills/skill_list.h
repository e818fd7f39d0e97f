#pragma once
// SkillList: a unit's skills in order (earlier ones have priority, the last
// is the default skill) and what every hit of the unit carries: the worn
// weapon's bullet and sounds, the repeat delay of the multi-shot, and the
// buffs and hit effects added by modifiers. Installed as the unit's skill
// list through ActorSkillList::factory.
// Lifetime: owned by its unit. Threading: main thread only.
#include <string>
#include <vector>

#include "combat/actor/actor_skills.h"
#include "platform/core/ref.h"
#include "skills/skill.h"

namespace qv {

// Makes a SkillList for every new unit (provided by the composition root).
class SkillListFactory : public SkillListMaker {
  public:
    std::unique_ptr<ActorSkillList> Make() override;
};

class SkillList : public ActorSkillList {
  public:
    using AtkCmptType = Skill::AtkCmptType;
    using AtkResult = Skill::AtkResult;

    double lastBehitEff = -1000;
    std::string wbm, wfs, whs;
    float fastatk = 0;
    std::vector<Ref<Skill>> skills;
    std::vector<SkillHitAffectSD::Ptr> hit_affect, hitd_affect;
    Ref<Actor> actor;

    // The list of a unit, or nullptr when it has none of this kind.
    static SkillList* Of(const Actor* a);

    bool IsEmpty() const;
    Skill* SelectSkill() override;
    // First skill with trigger tt.
    Skill* Find(int tt) const;
    Skill* FindSkill_ActiveCDCmpt(int tt) const;
    float atk_interval() const;
    Skill* GetDefSkill() const;
    void ActiveSkill(bool bactive, int skillid);
    Skill* At(int index) const;
    int IndexOf(const Skill* s) const;

    // ActorSkillList.
    bool Attach(Actor& owner, int mskillId) override;
    int Count() const override { return int(skills.size()); }
    int SkillId(int index) const override;
    bool IsActive(int index) const override;
    void SetActive(int index, bool on) override;
    void AsDefSkill(int index) override;
    bool CastDeathSkill(Actor& owner, std::function<void()> done) override;
    HitSource DefSource(Actor& owner) override;
};

}  // namespace qv
