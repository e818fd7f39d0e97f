#pragma once
// SkillFanShoot: a fixed fan ("fanshoot"), a projectile kind with its data object read from the
// kind's "arg" columns. Lifetime: a component owned by the unit's object; its data object is owned
// by its table row, which the skill keeps alive. Threading: main thread only.
#include <string>
#include <vector>

#include "combat/actor/anchor.h"
#include "platform/core/routine.h"
#include "skills/skill.h"

namespace qv {

class SkillFanShoot : public Skill {
  public:
    QV_COMPONENT(SkillFanShoot)
    struct sdata : MSkillSD::sdata {
        std::string bulletEff;
        int startpos = 0;
        float angle = 0;
        int count = 0;
        float flyspeed = 0;
        void read(const SdRecord& r) override;
        Skill* create(Actor& a) const override;
    };
    const sdata* pdata() const { return sd ? dynamic_cast<const sdata*>(sd->data.get()) : nullptr; }
    void Fire() override;
};

}  // namespace qv
