/*
 * Keeps the pool of perks that can still be offered, as operations on a list of shared entries.
 * Entries are compared by pointer, so an entry taken out and given back is the same object with
 * its remaining count.
 */
#include "battle/perks/skill_lib.h"

#include <algorithm>

#include "platform/core/random.h"

namespace qv::skilllib {

void Reset(std::vector<SkillRPPtr>& lib, const std::vector<SkillSD::Ptr>& rows) {
    lib.clear();
    for (const auto& sd : rows) {
        if (!sd || sd->spos != 0 || sd->pollmax <= 0) continue;
        lib.push_back(std::make_shared<SkillRP>(SkillRP{sd, sd->pollmax}));
    }
}

SkillRPPtr Pick(const std::vector<SkillRPPtr>& lib) {
    if (lib.empty()) return nullptr;
    // The upper bound is exclusive, so three entries give an index from 0 to 2.
    return lib[std::size_t(rnd::RangeInt(0, int(lib.size())))];
}

void Remove(std::vector<SkillRPPtr>& lib, const SkillRPPtr& e) {
    auto it = std::find(lib.begin(), lib.end(), e);
    if (it != lib.end()) lib.erase(it);
}

void Add(std::vector<SkillRPPtr>& lib, const SkillRPPtr& e) {
    if (!e || std::find(lib.begin(), lib.end(), e) != lib.end()) return;
    lib.push_back(e);
}

}  // namespace qv::skilllib
