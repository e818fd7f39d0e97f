#pragma once
// NpcSD: one row of the "npc" table, the people the hero meets on cleared
// levels: what they say, how near he must come, and what they offer
// (`type`: two skills, a trade of two equipment pieces, a trade of
// materials, or two skills paid with hit points or an ad).
// Lifetime: static `alls`, replaced whole at each table load (the level
// run's copy, Npc::table, with it). Threading: main thread only.
#include <map>
#include <string>

#include "shell/tables/sd_table.h"

namespace qv {

struct NpcSD {
    static constexpr int type_skill = 0, type_equip = 1, type_mat = 2, type_hcs = 3;

    int sid = 0;
    std::string talktitle, talk;
    float talkdist = 0;
    int type = 0;
    // Materials per purchase (type 2), hit points paid for a skill (type 3).
    int num = 0;
    // The weight column trade offers are rolled from ("dr_1" or "dr_2").
    std::string drop_n;
    // A fixed first skill; 0 when both are rolled.
    int s1 = 0;
    std::string respath;

    static std::map<int, NpcSD> alls;
    // Replaces alls (and the level run's NPC rows). A row whose talk
    // distance is not a number of at least 0, whose type is not 0..3, whose
    // count is not a whole number within 0..kMaxAmount, whose fixed skill is
    // not in the skill table, or a trader without a weight column, is
    // reported and left out (also of the level run's rows).
    static void Read(const SdTable& t);
    static const NpcSD* Find(int sid);
};

}  // namespace qv
