#pragma once
// TalentRoll: the rules of a talent roll. One roll costs one talent point
// (points come with account levels: "lvl" of the account level's row of
// "levelup_a", the last row's past the table's end) and the coins of row rolls-made + 1; it raises
// one kind, drawn from the kinds that can still grow and whose next level's account level is
// reached, by one level.
// Lifetime: stateless. Threading: main thread only.
#include <cstdint>
#include <vector>

#include "platform/core/seam.h"

namespace qv {

struct InbornSD;

// Starts the idle-reward clock when the idle-reward talent is first learned
// (the idle rewards answer).
class IdleRewardClock {
  public:
    virtual ~IdleRewardClock() = default;
    virtual void SaveOfflRewardTime() = 0;
};
QV_SEAM(IdleRewardClock, "starts the idle-reward clock (idle rewards)");

struct TalentRoll {
    enum class Check { ok, coins, noRow, points };
    // The next-level rows of every kind that can still grow and is open at
    // the account level.
    static std::vector<const InbornSD*> Candidates();
    // Coins of the next roll.
    static int32_t NeedCoin();
    // The checks of a roll, in order: coins, an account table at all, points
    // (none left once the last row's points are spent).
    static Check Checked();
    // Red point of the talent tab: a roll would go through.
    static bool CanUpLevel();
    // Lands a roll on `rolled`: the talents come off the hero, its kind goes
    // up one level (kind 8 at its first level starts the idle-reward clock),
    // they go back on, the coins are paid and the roll counted.
    static void Land(const InbornSD& rolled);
};

}  // namespace qv
