#pragma once
// The careers' report: read back from their logs, it gives per chapter and
// mode the careers that cleared it and the runs and days to the first clear
// (with the hero at that clear), income and spending per day by source,
// stamina lost at the cap, every stall with what bound it, the monsters'
// strength chapter by chapter, and the verdict on the targets, as text, as
// docs/career.md and as the chart docs/career.svg.
#include <string>
#include <vector>

#include "career_seed.h"

namespace qv::career {

// Writes career.md and career.svg into o.out and prints the report; the last
// line is "career: PASS" or "career: FAIL <targets>". True on PASS.
bool Report(const CareerOptions& o, const std::vector<std::string>& logs, double wallSeconds);

}  // namespace qv::career
