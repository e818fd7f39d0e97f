#pragma once
// SkillLaser: the laser ("laser"), a projectile kind with its data object read from the kind's
// "arg" columns.
// Lifetime: a component owned by the unit's object; its data object is owned
// by its table row, which the skill keeps alive. Threading: main thread only.
#include <string>
#include <vector>

#include "combat/actor/anchor.h"
#include "platform/core/routine.h"
#include "skills/skill.h"

namespace qv {

class SkillLaser : public Skill {
  public:
    QV_COMPONENT(SkillLaser)
    struct sdata : MSkillSD::sdata {
        std::string laserEff;
        int startpos = 0;
        float width = 0, len = 0;
        void read(const SdRecord& r) override;
        Skill* create(Actor& a) const override;
    };
    const sdata* pdata() const { return sd ? dynamic_cast<const sdata*>(sd->data.get()) : nullptr; }
    void Fire() override;
    void PlayYJEff() override;
    void PlayYJEffOne(GameObject* point);
    void PlayYJEffOne(const std::vector<GameObject*>& points);
    void _FireOne();
    void shootOne(GameObject* point);
    void shootOne(const std::vector<GameObject*>& points);

  private:
    void Beam(const Vec3& pos, const Vec3& forward);
    void Warning(const Vec3& pos, const Vec3& forward);
};

}  // namespace qv
