#pragma once
// SkillKnockHit: the rush that ends in a blow ("knockhit").
// Lifetime: a component owned by the unit's object; its data object is owned
// by its table row. Threading: main thread only.
#include <string>

#include "platform/core/routine.h"
#include "skills/melee/melee_skill.h"
#include "skills/melee/moving_skill.h"

namespace qv {

class SkillKnockHit : public MovingSkill {
  public:
    QV_COMPONENT(SkillKnockHit)
    struct sdata : MSkillSD::sdata {
        int speed = 0;
        void read(const SdRecord& r) override;
        Skill* create(Actor& a) const override;
    };
    const sdata* pdata() const { return sd ? dynamic_cast<const sdata*>(sd->data.get()) : nullptr; }
    float mspeed = 0;
    SkillKnockHit() { SkillCalcAtkCmpt = true; }
    void Fire() override;
    void Update() override;

  private:
    // The blow at the end of the rush; after a wall stopped the rush it lands
    // only on a target within reach.
    void Strike(bool stoppedByWall);
};

}  // namespace qv
