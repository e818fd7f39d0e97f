#pragma once
// SkillRichFanShoot: a randomized fan in volleys ("rfs"), a projectile kind with its data object
// read from the kind's "arg" columns. Lifetime: a component owned by the unit's object; its data
// object is owned by its table row, which the skill keeps alive. Threading: main thread only.
#include <string>
#include <vector>

#include "combat/actor/anchor.h"
#include "platform/core/routine.h"
#include "skills/skill.h"

namespace qv {

class SkillRichFanShoot : public Skill {
  public:
    QV_COMPONENT(SkillRichFanShoot)
    struct sdata : MSkillSD::sdata {
        std::string bulletEff;
        int startpos = 0;
        Vec2 angle{0}, flyspeed{0}, delay{0}, aio{0}, rounds{0};
        Vec2i count{0};
        void read(const SdRecord& r) override;
        Skill* create(Actor& a) const override;
    };
    const sdata* pdata() const { return sd ? dynamic_cast<const sdata*>(sd->data.get()) : nullptr; }
    void Fire() override;
    Routine Fires(Vec3 aimAt);
    Routine RichFire(Vec3 aimAt);
};

}  // namespace qv
