#include "economy/npc/npc_sd.h"

#include "battle/level/npc.h"
#include "shell/tables/cell_parsers.h"
#include "shell/tables/table_error.h"

namespace qv {

std::map<int, NpcSD> NpcSD::alls;

void NpcSD::Read(const SdTable& t) {
    std::map<int, NpcSD> out;
    for (const SdTable::Row& entry : t) {
        // Named references, not a structured binding: the lambdas below
        // capture them (the browser build's compiler cannot capture bindings).
        const int32_t key = entry.first;
        const SdRecord& row = entry.second;
        auto bad = [&](const std::string& why) {
            return TableError("npc", "row " + std::to_string(key) + ": " + why);
        };
        NpcSD n;
        n.sid = key;
        n.talktitle = row.Get("talktitle");
        n.talk = row.Get("talk");
        if (row.Get("talkdist").empty() || !Util::parser(n.talkdist, "talkdist", row) ||
            !(n.talkdist >= 0))
            throw bad("\"talkdist\" is not a distance");
        for (auto [col, v] :
             {std::pair{"type", &n.type}, std::pair{"num", &n.num}, std::pair{"s1", &n.s1}}) {
            int32_t x = 0;
            if (row.Get(col).empty() || !Util::parser(x, col, row))
                throw bad(std::string("\"") + col + "\" is not a whole number");
            *v = x;
        }
        if (n.num < 0) throw bad("\"num\" is negative");
        n.drop_n = row.Get("drop_n");
        if ((n.type == type_equip || n.type == type_mat) && n.drop_n.empty())
            throw bad("a trader needs \"drop_n\"");
        n.respath = row.Get("respath");
        out.emplace(key, std::move(n));
    }
    alls = std::move(out);
    Npc::table = t;
}

const NpcSD* NpcSD::Find(int sid) {
    auto it = alls.find(sid);
    return it == alls.end() ? nullptr : &it->second;
}

}  // namespace qv
