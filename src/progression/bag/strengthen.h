#pragma once
// Strengthen: raising a piece's level for coins and its material ("itemid"
// of its equipment row), by the "strength" row of the level reached, and
// giving back what every level cost (when a piece is composed away).
// Lifetime: stateless. Threading: main thread only.
#include <cstdint>
#include <string>

namespace qv {

class dbEquip;

struct Strengthen {
    // The tip of a broken or exhausted strengthen table.
    static constexpr const char* kTableTip = "强化表有问题！";

    enum class Result { ok, table, coins, material };
    // Whether e can go up one level now: a row for level + 1 exists, the
    // coins and the material suffice.
    static bool Enable(const dbEquip& e);
    // The piece's material id ("itemid"), 0 when it has none.
    static int32_t MaterialOf(const dbEquip& e);
    // One level up: checks the row, the coins, then the material; on success
    // moves the level (and a worn piece's bonus), takes the material (the
    // stack goes at 0) and the coins.
    static Result LevelUp(dbEquip& e);
    // The error tip of a failed LevelUp.
    static void Tip(Result r);
    // Gives back the coins and material of levels 1..e.level; a missing row
    // is logged and ends the refund.
    static void Refund(const dbEquip& e);
};

}  // namespace qv
