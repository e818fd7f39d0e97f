#pragma once
// SkillNear: the blow at the target ("near").
// Lifetime: a component owned by the unit's object; its data object is owned
// by its table row. Threading: main thread only.
#include <string>

#include "platform/core/routine.h"
#include "skills/melee/melee_skill.h"

namespace qv {

class SkillNear : public MeleeSkill {
  public:
    QV_COMPONENT(SkillNear)
    struct sdata : MSkillSD::sdata {
        void read(const SdRecord&) override {}
        Skill* create(Actor& a) const override;
    };
    // The blow lands on the cast's target whenever it still exists, also
    // when it stepped away during the swing.
    void Fire() override;
};

}  // namespace qv
