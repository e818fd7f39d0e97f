#pragma once
// SkillJumpAtk: the jump that lands with a ring of projectiles ("jumpatk").
// Lifetime: a component owned by the unit's object; its data object is owned
// by its table row. Threading: main thread only.
#include <string>

#include "platform/core/routine.h"
#include "skills/melee/melee_skill.h"
#include "skills/melee/moving_skill.h"

namespace qv {

class SkillJumpAtk : public MovingSkill {
  public:
    QV_COMPONENT(SkillJumpAtk)
    struct sdata : MSkillSD::sdata {
        std::string bulletEff;
        int startpos = 0;
        int speed = 0;
        int bulletNum = 0;
        float downloadTime = 0;
        void read(const SdRecord& r) override;
        Skill* create(Actor& a) const override;
    };
    const sdata* pdata() const { return sd ? dynamic_cast<const sdata*>(sd->data.get()) : nullptr; }
    float mspeed = 0;
    // How far from the aimed point a landing may move to find walkable ground.
    static constexpr float kLandSnap = 3.f;
    static constexpr int kTagLand = 4201;
    void Fire() override;
    void Update() override;
    void OnJumpHit();
    // How far from the target's centre the jump lands: half the target's
    // half depth.
    static float LandingGap(const Actor& a, const Actor& t);

  private:
    // Shortens or turns the jump so that it lands on walkable ground.
    void ChooseLanding(Actor& a);
};

}  // namespace qv
