#pragma once
// The summoner kind ("summoner"): the unit calls further units of the
// "monsters" table into the fight, one by one, on walkable spots in an arc
// around itself or around its target. They fight on its side and die after
// their life time. While they are on their way they already count toward
// the level's monster count (CombatRun::AddMonsterCount), so a level
// cannot be passed between the cast and their arrival; every spot that
// cannot be filled, a cast cut short before it fires and a summoner
// destroyed with spots still to fill give their reservation back.
// Lifetime: a component owned by the summoner's object; the summoning
// routine runs on it and ends with it. Threading: main thread only.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/routine.h"
#include "skills/skill.h"

namespace qv {

class INavigation;

class SkillSummoner : public Skill {
  public:
    QV_COMPONENT(SkillSummoner)
    struct sdata : MSkillSD::sdata {
        int monsterid = 0;
        int count = 0;
        float life = 0;
        float dist = 0;
        float gab = 0;
        std::string bornEff;  // template path, empty for none
        int bornPos = 0;      // 0 around the target, else around the summoner
        void read(const SdRecord& r) override;
        Skill* create(Actor& a) const override;
    };
    const sdata* pdata() const { return sd ? dynamic_cast<const sdata*>(sd->data.get()) : nullptr; }

    bool monstersCreated = false;
    Vec3 BornCenter{0};
    Vec3 BornDir{0};  // pitch, yaw, roll in degrees

    void Attach(Actor& a) override;
    void Play(Actor* target, AtkResult cmptCB) override;
    void OnAtkCmpt(AtkCmptType t) override;
    void Fire() override;
    void OnDestroy() override;

    // Monster-count places this component still holds for spots not filled.
    int reserved() const { return reserved_; }

    // Spot i of n (yaw spread by gab degrees, centred on the orientation's
    // facing), dist from centre.
    static Vec3 SpotCandidate(const Vec3& centre, const Vec3& orient, float gab, int n, int i,
                              float dist);
    // The walkable point for a candidate: the nearest mesh point within dist
    // whose path back to the centre is valid, has fewer than 4 corners and is
    // at most 2 x dist + 5 long. Without navigation the candidate is taken.
    static std::optional<Vec3> WalkableSpot(const INavigation* nav, const Vec3& candidate,
                                            const Vec3& centre, float dist);

    // Seconds the spot effect stays, and between a spot's effect and its unit.
    static constexpr float kBornEffLife = 6.f, kBornDelay = 0.1f;
    // Radius searched for the walkable point when dist is (nearly) 0.
    static constexpr float kMinSnap = 0.5f;

  private:
    // Fills the spots of cast castId; held: the places reserved for them.
    Routine create(int castId, int held);
    // Gives n reserved places back and runs the level-complete check.
    void Release(int n);
    // One summoned unit at spot with yaw; nullptr when it cannot be made.
    Actor* Spawn(const sdata& d, const Vec3& spot, float yaw);

    int reserved_ = 0;      // places held by this component (casts and routines)
    int castReserved_ = 0;  // places reserved by the running cast before it fires
    int castId_ = 0;        // the cast a routine completes
};

}  // namespace qv
