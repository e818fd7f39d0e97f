#pragma once
// AllySummons: what the battle screen's summon button asks of the bounties
// above it: the monster of bounty ally `row` in `mode`. Without a provider
// the bounty table's "bossid" / "bossid2" / "bossid3" answer.
// Lifetime: the provider lives for the whole run. Threading: main thread.
#include <optional>

#include "platform/core/seam.h"

namespace qv {

struct AllySummons {
    virtual ~AllySummons() = default;
    virtual std::optional<int> AllyMonster(int row, int mode) = 0;
};
QV_SEAM(AllySummons, "the bounty boss summoned as an ally");

}  // namespace qv
