#pragma once
// CareerSpend: what a sensible free player does on the main menu between
// runs, through the game's own operations: claims the day's sign-in, the due
// idle rewards, the free boxes and the bounties; composes three of a kind;
// wears what raises the hero's power; rolls talents and strengthens the worn
// pieces with the coins; keeps the diamonds for a revive. Everything it
// took in and paid out is counted by source, with the hero's state after.
// Threading: the game's main thread, once start-up is ready.
#include <cstdint>
#include <map>
#include <string>

namespace qv::career {

struct SpendReport {
    std::map<std::string, int64_t> coinsIn, diamondsIn, coinsOut;
    int stamina = 0, staminaCap = 0, staminaInterval = 0, staminaCost = 0;
    int attack = 0, health = 0, accountLevel = 0, talentPoints = 0;
    int64_t coins = 0, diamonds = 0;
    int64_t nextUpgrade = -1;  // coins of the cheapest strengthening left (-1: none)
    std::string gear;          // the worn pieces, "name +level; ..."
    // One JSON object on one line.
    std::string Json() const;
    static bool FromJson(const std::string& line, SpendReport& out);
};

// Spends as above; fills `r`.
void SpendAsAFreePlayer(SpendReport& r);

}  // namespace qv::career
