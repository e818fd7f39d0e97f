#include "skills/projectile_skills.h"

#include <memory>

#include "combat/actor/actor.h"

namespace qv {

void RegisterProjectileKinds() {
    MSkillSD::RegisterKind("shoot", [] { return std::make_unique<SkillShoot::sdata>(); });
    MSkillSD::RegisterKind("fanshoot", [] { return std::make_unique<SkillFanShoot::sdata>(); });
    MSkillSD::RegisterKind("mshoot", [] { return std::make_unique<SkillMultiShoot::sdata>(); });
    MSkillSD::RegisterKind("rfs", [] { return std::make_unique<SkillRichFanShoot::sdata>(); });
    MSkillSD::RegisterKind("laser", [] { return std::make_unique<SkillLaser::sdata>(); });
}

}  // namespace qv
