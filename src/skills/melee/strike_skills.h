#pragma once
// Kinds that strike without moving the unit: the melee blow ("near"), the
// fire breath that hurts a fan in rounds ("penghuo") and the rocks that fall
// where the target stood ("droprock").
// Lifetime: components owned by the unit's object; data objects owned by
// their table row. Threading: main thread only.
#include <string>

#include "platform/core/routine.h"
#include "skills/melee/melee_common.h"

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

class SkillPengHuo : public MeleeSkill {
  public:
    QV_COMPONENT(SkillPengHuo)
    struct sdata : MSkillSD::sdata {
        std::string fireEff;
        float hurtAngle = 0;
        int hitCount = 0;
        float hitInterval = 0;
        void read(const SdRecord& r) override;
        Skill* create(Actor& a) const override;
    };
    const sdata* pdata() const { return sd ? dynamic_cast<const sdata*>(sd->data.get()) : nullptr; }
    Ref<GameObject> fireobj;
    void Fire() override;
    void OnAtkCmpt(AtkCmptType t) override;
    Routine HitCout();

  private:
    void HitRound();
};

class SkillDropRock : public MeleeSkill {
  public:
    QV_COMPONENT(SkillDropRock)
    struct sdata : MSkillSD::sdata {
        std::string rockEff;
        int hitCount = 0;
        float hitInterval = 0;
        void read(const SdRecord& r) override;
        Skill* create(Actor& a) const override;
    };
    const sdata* pdata() const { return sd ? dynamic_cast<const sdata*>(sd->data.get()) : nullptr; }
    Vec3 hitpos{0};
    int count = 0;
    SkillDropRock() { SkillCalcAtkCmpt = true; }
    void PlayYJEff() override;
    void Fire() override;
    void HitTime();

  private:
    Routine Strikes(Vec3 at, int n, float interval);
};

}  // namespace qv
