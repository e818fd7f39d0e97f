#pragma once
// HeroLevelUp: what the hero's in-battle level gained at the end of a level
// does, once however many levels came at once: the battle screen shows the
// new level, the perk choice opens (when the run offers one: not after the
// last level nor after a fall) and the hero is healed by his regeneration
// attributes, with a heal number over him and a burst of light at his feet.
// Threading: main thread only.
namespace qv {

struct HeroLevelUp {
    // Call after the level's drops were credited; levelBefore is the hero's
    // level before that.
    static void After(int levelBefore, bool offerPerk);
};

}  // namespace qv
