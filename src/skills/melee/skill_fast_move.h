#pragma once
// SkillFastMove: the dash that closes the distance ("fsm").
// Lifetime: a component owned by the unit's object; its data object is owned
// by its table row. Threading: main thread only.
#include <string>

#include "platform/core/routine.h"
#include "skills/melee/melee_skill.h"
#include "skills/melee/moving_skill.h"

namespace qv {

class SkillFastMove : public MovingSkill {
  public:
    QV_COMPONENT(SkillFastMove)
    struct sdata : MSkillSD::sdata {
        float mspeed = 0;
        void read(const SdRecord& r) override;
        Skill* create(Actor& a) const override;
    };
    const sdata* pdata() const { return sd ? dynamic_cast<const sdata*>(sd->data.get()) : nullptr; }
    SkillFastMove() { SkillCalcAtkCmpt = true; }
    void Fire() override;
    void Update() override;
};

}  // namespace qv
