#pragma once
// The run's perk library: one SkillRP per offerable perk row (spos 0) with
// the number of times it can still be taken. A perk leaves the library when
// its count reaches 0; the library is rebuilt when a run ends.
// Entries are shared: the one rolled for a spin or an NPC offer is out of
// the library until it is taken or given back.
// Lifetime: process-wide (UISkillSel::SkillLib). Threading: main thread.
#include <memory>
#include <vector>

#include "skills/skill_tables.h"

namespace qv {

struct SkillRP {
    SkillSD::Ptr sd;
    int pollCount = 0;
};
using SkillRPPtr = std::shared_ptr<SkillRP>;

namespace skilllib {
// Rebuilds lib from the perk rows in table order: every row with spos 0 and
// pollmax above 0 (a row that can be taken 0 times is never offered).
void Reset(std::vector<SkillRPPtr>& lib, const std::vector<SkillSD::Ptr>& rows);
// A uniformly picked entry (whatever its count), still in the library;
// none when the library is empty.
SkillRPPtr Pick(const std::vector<SkillRPPtr>& lib);
// Takes e out of the library (no effect when it is not in it).
void Remove(std::vector<SkillRPPtr>& lib, const SkillRPPtr& e);
// Puts e back unless it is already there.
void Add(std::vector<SkillRPPtr>& lib, const SkillRPPtr& e);
}  // namespace skilllib

}  // namespace qv
