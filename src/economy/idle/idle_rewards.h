#pragma once
// Idle rewards: once the idle-reward talent is learned, time away earns
// coins, equipment and materials at the talent level's rates ("offlc" coins
// and "offli" pieces a minute). A reward is due after an hour and counts up
// to 24 hours; collecting restarts the clock. The part of a piece not yet
// whole is kept (SsdFields::mOfflPieceCarry) and counts toward the next
// collection, so a player who collects every hour still earns pieces. A saved talent level beyond
// the talent table counts as its highest level there.
// Lifetime: static functions over the profile. Threading: main thread only.
#include <cstdint>
#include <vector>

namespace qv {

struct InbornSD;

struct IdleOffer {
    uint32_t idle = 0;  // seconds counted (at most 24 hours)
    bool due = false;   // an hour or more
    int32_t coins = 0;
    int32_t pieces = 0;  // rolled as this many equipment ids and as many materials
    uint32_t carry = 0;  // the part of a piece left over, in millionths
};

struct IdleRewards {
    static constexpr int kTalent = 7;  // index of the idle-reward talent
    static constexpr uint32_t kDue = 3600, kMax = 86400;

    // The learned level clamped to the table's levels; 0 when not learned.
    static int TalentLevel();
    static const InbornSD* Rates();
    // Now less the clock's start, 0 when the clock is set back.
    static uint32_t IdleSeconds();
    static void SaveOfflRewardTime();
    // False without the talent; starts a clock never started (and is false).
    static bool HasOfflReward();
    static constexpr uint32_t kCarryUnit = 1000000;  // millionths of a piece
    // `carry`: the part of a piece kept from the last collection (millionths).
    // Pieces limited to 100 leave no carry.
    static IdleOffer Offer(uint32_t idle, float offlc, float offli, uint32_t carry = 0);
    // The offer of now with the talent's rates and the saved carry.
    static IdleOffer OfferNow();
    // Rolls `n` row keys from the "dr_1" weights of table `name`.
    static std::vector<int32_t> Roll(const char* name, int n);
    // Grants exactly these, keeps `carry` for the next collection and
    // restarts the clock.
    static void Collect(const std::vector<int32_t>& equips, const std::vector<int32_t>& mats,
                        int32_t coins, uint32_t carry = 0);
};

}  // namespace qv
