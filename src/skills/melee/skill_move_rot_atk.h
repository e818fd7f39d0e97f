#pragma once
// SkillMoveRotAtk: the spinning charge ("moverot").
// Lifetime: a component owned by the unit's object; its data object is owned
// by its table row. Threading: main thread only.
#include <string>

#include "platform/core/routine.h"
#include "skills/melee/melee_skill.h"
#include "skills/melee/moving_skill.h"

namespace qv {

class SkillMoveRotAtk : public MovingSkill {
  public:
    QV_COMPONENT(SkillMoveRotAtk)
    struct sdata : MSkillSD::sdata {
        float mspeed = 0;
        int hitCount = 0;
        float hitInterval = 0;
        void read(const SdRecord& r) override;
        Skill* create(Actor& a) const override;
    };
    const sdata* pdata() const { return sd ? dynamic_cast<const sdata*>(sd->data.get()) : nullptr; }
    int strikes = 0;  // strikes of the current spin
    void Fire() override;
    void Update() override;
    Routine HitCout();

  private:
    void Strike();
};

}  // namespace qv
