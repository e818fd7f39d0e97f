/*
 * Tests the bag for composable pieces and carries out a compose on it. Compose works in two
 * phases: it first checks the sources and the result's table entry without touching the bag, then
 * removes, refunds, adds and sorts. A new check belongs in the first phase, because a removed
 * source is not put back.
 */
#include "progression/compose/compose_rules.h"

#include <map>

#include "persist/bag/baggage_pd.h"
#include "persist/equip/compose_sd.h"
#include "persist/equip/db_equip.h"
#include "persist/equip/equip_sd.h"
#include "platform/core/log.h"
#include "progression/bag/strengthen.h"

namespace qv {

bool ComposeRules::HasComposeEnable() {
    if (!Role::bag) return false;
    std::map<std::pair<int32_t, int32_t>, int> counts;
    for (const auto& p : Role::bag->bagEquipSlots.native()) {
        if (!p || !p->known() || p->quality > 5 || !RuleOf(*p)) continue;
        // The count is kept per id and quality together: two pieces of id 7 at quality 3 and one
        // at quality 4 give 2 and 1, so no compose; another at quality 3 makes 3 > 2.
        if (++counts[{p->sdId, p->quality}] > 2) return true;
    }
    return false;
}

const ComposeSD* ComposeRules::RuleOf(const dbEquip& e) {
    return e.known() ? ComposeSD::Find(e.sdId) : nullptr;
}

Role::PiecePtr ComposeRules::Compose(const std::vector<Role::PiecePtr>& sources) {
    if (sources.empty() || !Role::bag) return nullptr;
    const ComposeSD* rule = sources[0] ? RuleOf(*sources[0]) : nullptr;
    if (!rule) return nullptr;
    for (size_t i = 0; i < sources.size(); ++i) {
        const auto& p = sources[i];
        if (!p || p->sdId != rule->eid || Role::WhereEquip(p.get()) == 0) return nullptr;
        for (size_t j = 0; j < i; ++j)
            if (sources[j] == p) return nullptr;  // one piece twice
        bool inBag = false;
        for (const auto& b : Role::bag->bagEquipSlots.native()) inBag = inBag || b == p;
        if (!inBag) return nullptr;
    }
    if (!EquipSD::table.Contains(rule->eidt)) {
        log::Error("compose rule of " + std::to_string(rule->eid) + ": no equipment " +
                   std::to_string(rule->eidt));
        return nullptr;
    }
    const int32_t target = rule->eidt;
    for (const auto& p : sources) {
        // The sources list still holds the piece once it has left the bag, so its level can be
        // read for the refund.
        Role::RmvEquipFromBag(p.get());
        if (p->level > 0) Strengthen::Refund(*p);
    }
    // The sources' places are free, so the result has room.
    Role::PiecePtr made = Role::Add2bag(target);
    Role::SortBagAsQuality(false);
    return made;
}

}  // namespace qv
