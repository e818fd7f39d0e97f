/*
 * Parses the "npc" table into NpcSD::alls and collects the raw rows of the same NPCs for
 * Npc::table. Each row is checked in its own try, and both results replace the old ones only after
 * the loop. Fixed skills are looked up in SkillSD::alls, so the skill table has to be read first.
 */
#include "economy/npc/npc_sd.h"

#include "battle/level/npc.h"
#include "shell/tables/cell_parsers.h"
#include "shell/tables/table_check.h"
#include "skills/skill_tables.h"

namespace qv {

std::map<int, NpcSD> NpcSD::alls;

void NpcSD::Read(const SdTable& t) {
    std::map<int, NpcSD> out;
    SdTable kept;
    for (const auto& [key, row] : t) {
        try {
            const RowCells c("npc", key, row);
            NpcSD n;
            n.sid = key;
            n.talktitle = row.Get("talktitle");
            n.talk = row.Get("talk");
            n.talkdist = c.Number("talkdist", 0, 1e6f);
            n.type = c.Int("type", type_skill, type_hcs);
            n.num = c.Int("num");
            n.s1 = c.Int("s1", INT32_MIN, INT32_MAX);
            if (n.s1 != 0)
                c.Id(
                    "s1", [](int32_t id) { return SkillSD::alls.count(id) != 0; }, "skill");
            n.drop_n = row.Get("drop_n");
            if ((n.type == type_equip || n.type == type_mat) && n.drop_n.empty())
                c.Fail("drop_n", "a trader needs a weight column");
            n.respath = row.Get("respath");
            // Reached only after the last check, so a row that fails anywhere enters neither
            // result.
            out.emplace(key, std::move(n));
            kept.Set(key, row);
        } catch (const CellError& e) {
            TableProblems::Skipped(e);  // this NPC is left out, the others stay
        }
    }
    alls = std::move(out);
    Npc::table = std::move(kept);
}

// The pointer leads into `alls` and is good only until the next Read.
const NpcSD* NpcSD::Find(int sid) {
    auto it = alls.find(sid);
    return it == alls.end() ? nullptr : &it->second;
}

}  // namespace qv
