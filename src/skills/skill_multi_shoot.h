#pragma once
// SkillMultiShoot: the multi-shot from the unit's fire points ("mshoot"), a projectile kind with
// its data object read from the kind's "arg" columns. Lifetime: a component owned by the unit's
// object; its data object is owned by its table row, which the skill keeps alive. Threading: main
// thread only.
#include <set>
#include <string>
#include <vector>

#include "combat/actor/anchor.h"
#include "platform/core/routine.h"
#include "skills/skill.h"

namespace qv {

class AAttri;

// The fire points a volley uses for the unit's arrow attributes.
std::vector<GameObject*> MultiShootPoints(const HeroFirePointConfig& c, const AAttri& at);

class SkillMultiShoot : public Skill {
  public:
    QV_COMPONENT(SkillMultiShoot)
    struct sdata : MSkillSD::sdata {
        std::string bulletEff;
        // Kinds of unit (object names) development mode has warned about for
        // having no fire points: once each while this table row is loaded.
        mutable std::set<std::string> toldNoFirePoints;
        void read(const SdRecord& r) override;
        Skill* create(Actor& a) const override;
    };
    const sdata* pdata() const { return sd ? dynamic_cast<const sdata*>(sd->data.get()) : nullptr; }
    void Fire() override;
    void _FireOne();
    void shootOne(GameObject* point);
    void shootOne(const std::vector<GameObject*>& points);
};

}  // namespace qv
