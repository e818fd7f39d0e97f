/*
 * Turns the loaded table into a map from source piece to rule, which Find then searches. Rows are
 * parsed into a separate map that replaces the shared one only at the end, so a bad row changes
 * nothing.
 */
#include "persist/equip/compose_sd.h"

#include "shell/tables/number_text.h"
#include "shell/tables/table_error.h"

namespace qv {

std::map<int32_t, ComposeSD> ComposeSD::alls;

// The pointers refer to this rule's own strings and last only as long as it does; any other n
// gives two nulls.
std::pair<const std::string*, const std::string*> ComposeSD::Line(int n) const {
    switch (n) {
        case 1:
            return {&upt1, &upc1};
        case 2:
            return {&upt2, &upc2};
        case 3:
            return {&upt3, &upc3};
        case 4:
            return {&upt4, &upc4};
        default:
            return {nullptr, nullptr};
    }
}

void ComposeSD::read(const SdTable& t) {
    std::map<int32_t, ComposeSD> out;
    for (const auto& entry : t) {
        const int32_t key = entry.first;
        const SdRecord& row = entry.second;
        auto num = [&](const char* column) {
            std::optional<int32_t> v = Util::ParseInt32(row.Get(column));
            if (!v)
                throw TableError("qualityup", "row " + std::to_string(key) + ": \"" + column +
                                                  "\" is not an equipment id: \"" +
                                                  row.Get(column) + "\"");
            return *v;
        };
        ComposeSD r;
        r.eid = num("eid");
        r.eidt = num("eidt");
        r.upt1 = row.Get("upt1");
        r.upc1 = row.Get("upc1");
        r.upt2 = row.Get("upt2");
        r.upc2 = row.Get("upc2");
        r.upt3 = row.Get("upt3");
        r.upc3 = row.Get("upc3");
        r.upt4 = row.Get("upt4");
        r.upc4 = row.Get("upc4");
        // The map is keyed by "eid", not by the table's row key, so two rows with different keys
        // can still collide here.
        if (!out.emplace(r.eid, std::move(r)).second)
            throw TableError("qualityup", "row " + std::to_string(key) +
                                              ": a second rule for piece " + row.Get("eid"));
    }
    // Destroys the previous rules, so pointers obtained earlier from Find or Line must not be kept
    // across a reload.
    alls = std::move(out);
}

const ComposeSD* ComposeSD::Find(int32_t eid) {
    auto it = alls.find(eid);
    return it == alls.end() ? nullptr : &it->second;
}

}  // namespace qv
