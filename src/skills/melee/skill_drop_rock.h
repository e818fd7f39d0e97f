#pragma once
// SkillDropRock: rocks falling on the target's place ("droprock").
// Lifetime: a component owned by the unit's object; its data object is owned
// by its table row. Threading: main thread only.
#include <string>

#include "platform/core/routine.h"
#include "skills/melee/melee_skill.h"

namespace qv {

class SkillDropRock : public MeleeSkill {
  public:
    QV_COMPONENT(SkillDropRock)
    struct sdata : MSkillSD::sdata {
        std::string rockEff;
        int hitCount = 0;
        float hitInterval = 0;
        void read(const SdRecord& r) override;
        Skill* create(Actor& a) const override;
    };
    const sdata* pdata() const { return sd ? dynamic_cast<const sdata*>(sd->data.get()) : nullptr; }
    Vec3 hitpos{0};
    int count = 0;
    SkillDropRock() { SkillCalcAtkCmpt = true; }
    void PlayYJEff() override;
    void Fire() override;
    void HitTime();

  private:
    Routine Strikes(Vec3 at, int n, float interval);
};

}  // namespace qv
