#pragma once
// Kinds that move the unit frame by frame while the cast runs: the spinning
// charge ("moverot"), the jump that lands with a ring of projectiles
// ("jumpatk"), the dash that closes the distance ("fsm") and the rush that
// ends in a blow ("knockhit"). Each component is enabled only while its unit
// moves; attaching disables it. An interrupted cast does not stop a movement
// already started; a unit that dies stops where it is.
// Lifetime: components owned by the unit's object; data objects owned by
// their table row. Threading: main thread only.
#include <string>

#include "platform/core/routine.h"
#include "skills/melee/melee_common.h"

namespace qv {

// Moving kinds: the per-frame step runs only while enabled.
class MovingSkill : public MeleeSkill {
  public:
    float mlen = 0;
    Vec3 mdir{0, 0, 1};
    void Attach(Actor& a) override;
    bool moving() const { return enabled(); }

  protected:
    void StartMove() { setEnabled(true); }
    void StopMove() { setEnabled(false); }
    // The unit can still move (alive and there).
    bool UnitCanMove() const;
};

class SkillMoveRotAtk : public MovingSkill {
  public:
    QV_COMPONENT(SkillMoveRotAtk)
    struct sdata : MSkillSD::sdata {
        float mspeed = 0;
        int hitCount = 0;
        float hitInterval = 0;
        void read(const SdRecord& r) override;
        Skill* create(Actor& a) const override;
    };
    const sdata* pdata() const { return sd ? dynamic_cast<const sdata*>(sd->data.get()) : nullptr; }
    int strikes = 0;  // strikes of the current spin
    void Fire() override;
    void Update() override;
    Routine HitCout();

  private:
    void Strike();
};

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

class SkillFastMove : public MovingSkill {
  public:
    QV_COMPONENT(SkillFastMove)
    struct sdata : MSkillSD::sdata {
        float mspeed = 0;
        void read(const SdRecord& r) override;
        Skill* create(Actor& a) const override;
    };
    const sdata* pdata() const { return sd ? dynamic_cast<const sdata*>(sd->data.get()) : nullptr; }
    SkillFastMove() { SkillCalcAtkCmpt = true; }
    void Fire() override;
    void Update() override;
};

class SkillKnockHit : public MovingSkill {
  public:
    QV_COMPONENT(SkillKnockHit)
    struct sdata : MSkillSD::sdata {
        int speed = 0;
        void read(const SdRecord& r) override;
        Skill* create(Actor& a) const override;
    };
    const sdata* pdata() const { return sd ? dynamic_cast<const sdata*>(sd->data.get()) : nullptr; }
    float mspeed = 0;
    SkillKnockHit() { SkillCalcAtkCmpt = true; }
    void Fire() override;
    void Update() override;

  private:
    // The blow at the end of the rush; after a wall stopped the rush it lands
    // only on a target within reach.
    void Strike(bool stoppedByWall);
};

}  // namespace qv
