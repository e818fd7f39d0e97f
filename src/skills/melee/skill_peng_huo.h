#pragma once
// SkillPengHuo: the breath of fire in front of the unit ("penghuo").
// Lifetime: a component owned by the unit's object; its data object is owned
// by its table row. Threading: main thread only.
#include <string>

#include "platform/core/routine.h"
#include "skills/melee/melee_skill.h"

namespace qv {

class SkillPengHuo : public MeleeSkill {
  public:
    QV_COMPONENT(SkillPengHuo)
    struct sdata : MSkillSD::sdata {
        std::string fireEff;
        float hurtAngle = 0;
        int hitCount = 0;
        float hitInterval = 0;
        void read(const SdRecord& r) override;
        Skill* create(Actor& a) const override;
    };
    const sdata* pdata() const { return sd ? dynamic_cast<const sdata*>(sd->data.get()) : nullptr; }
    Ref<GameObject> fireobj;
    void Fire() override;
    void OnAtkCmpt(AtkCmptType t) override;
    Routine HitCout();

  private:
    void HitRound();
};

}  // namespace qv
