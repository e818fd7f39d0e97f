#pragma once
// The projectile skill kinds: an aimed shot ("shoot"), a fixed fan
// ("fanshoot"), the multi-shot from the unit's fire points ("mshoot"), a
// randomized fan in volleys ("rfs") and the laser ("laser"), each a Skill
// with its data object read from the kind's "arg" columns.
// Lifetime: components owned by the unit's object; data objects owned by
// their table row, which the skill keeps alive. Threading: main thread only.
#include <string>
#include <vector>

#include "combat/actor/anchor.h"
#include "platform/core/routine.h"
#include "skills/skill.h"

namespace qv {

class AAttri;

// The fire points a volley uses for the unit's arrow attributes.
std::vector<GameObject*> MultiShootPoints(const HeroFirePointConfig& c, const AAttri& at);

class SkillShoot : public Skill {
  public:
    QV_COMPONENT(SkillShoot)
    struct sdata : MSkillSD::sdata {
        std::string bulletEff;
        int startpos = 0;
        float fcast = 0, mspeed = 0;
        void read(const SdRecord& r) override;
        Skill* create(Actor& a) const override;
    };
    const sdata* pdata() const { return sd ? dynamic_cast<const sdata*>(sd->data.get()) : nullptr; }
    void Fire() override;
};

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

class SkillMultiShoot : public Skill {
  public:
    QV_COMPONENT(SkillMultiShoot)
    struct sdata : MSkillSD::sdata {
        std::string bulletEff;
        void read(const SdRecord& r) override;
        Skill* create(Actor& a) const override;
    };
    const sdata* pdata() const { return sd ? dynamic_cast<const sdata*>(sd->data.get()) : nullptr; }
    void Fire() override;
    void _FireOne();
    void shootOne(GameObject* point);
    void shootOne(const std::vector<GameObject*>& points);
};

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

// Registers the five kinds with the monster-skill table.
void RegisterProjectileKinds();

}  // namespace qv
