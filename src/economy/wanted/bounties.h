#pragma once
// Bounties: a chapter's bounty can be collected once the chapter is passed,
// once, plainly or doubled after a watched ad; a collected bounty can be the
// one assisting boss the battle summons. Saved state: the level-progress
// record's `wanted` chunk.
// Lifetime: static functions over the profile. Threading: main thread only.
#include <cstdint>

namespace qv {

namespace pd {
class Wanted;
}

struct Bounties {
    enum class State { locked, fightable, collectable, collected };
    static pd::Wanted* Pdata();
    static State StateOf(int32_t sid);
    // Some bounty can be collected (the main menu's red point).
    static bool HasRewardRecv();
    // Pays bounty `sid` times `twice` once; false (nothing paid or
    // reported) when it is not collectable.
    static bool RecvReward(int32_t sid, int twice);
    // Makes a collected bounty the assisting boss; false otherwise.
    static bool ChooseAssist(int32_t sid);
    // The first collected bounty becomes the assisting boss when none is.
    static void EnsureAssist();
};

}  // namespace qv
