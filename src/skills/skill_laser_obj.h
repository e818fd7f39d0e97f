#pragma once
// SkillLaserObj: a beam of a laser, a projectile kind with its data object read from the kind's
// "arg" columns.
// Lifetime: a component owned by the unit's object; its data object is owned
// by its table row, which the skill keeps alive. Threading: main thread only.
#include <string>
#include <vector>

#include "combat/actor/anchor.h"
#include "platform/core/routine.h"
#include "skills/skill.h"

namespace qv {

// A beam of a laser: a trigger box that hits each enemy entering it once.
class SkillLaserObj : public Component {
  public:
    QV_COMPONENT(SkillLaserObj)
    Ref<Skill> atker;
    Ref<GameObject> behitEff;  // not read
    void Init(Skill* atker, const Vec3& spos, const Vec3& forward, float w, float l);
    void tryAddCollide(float w, float len);
    void OnTriggerEnter(GameObject& other) override;

  private:
    std::vector<Ref<Actor>> hit_;
};

}  // namespace qv
