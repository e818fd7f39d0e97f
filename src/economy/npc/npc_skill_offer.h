#pragma once
// NpcSkillOffer: the two skills a skill NPC (type 0) or a blood altar
// (type 3) holds out. The first is the NPC's fixed skill when it has one,
// else one taken out of the run's perk library; the second is always from
// the library. A library with nothing left leaves its side empty, and an
// empty side offers nothing. Whatever was taken out of the library and not
// chosen goes back to it: the other side when one is taken, both when the
// talk closes without a choice.
// A type 3 NPC's price is `num` of the hero's hit points, refused when it
// would leave him below 1 (the point where a unit dies); a skill taken
// after an ad costs nothing.
// Lifetime: a plain value owned by the talk screen. Threading: main thread.
#include <array>

#include "battle/perks/skill_lib.h"

namespace qv {

struct NpcSD;

class NpcSkillOffer {
  public:
    struct Side {
        SkillSD::Ptr sd;
        SkillRPPtr rolled;  // set when it came out of the library
    };
    enum class Result { taken, nothing, noHitPoints };

    // Gives back what an earlier roll left, then fills both sides.
    void Roll(const NpcSD& npc);
    // Attaches side i to the hero and gives the other side back; reports
    // "LevelNPC". Nothing changes for an empty side, without a hero, or
    // (noHitPoints) when the hero cannot pay the hit points.
    Result Take(int i, bool byAd);
    // Puts every rolled side back into the library and empties both.
    void GiveBack();
    // Whether a tap on side i (not by ad) would be refused for hit points.
    bool HitPointsShort() const;

    const Side& side(int i) const { return sides_[size_t(i)]; }
    int hpCost() const { return hpCost_; }

  private:
    std::array<Side, 2> sides_;
    int npcId_ = 0;
    int hpCost_ = 0;
};

}  // namespace qv
