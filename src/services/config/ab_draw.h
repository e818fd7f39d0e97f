#pragma once
// The weighted draw of an A/B group. Weights are summed in 64 bits into a
// separate list of running sums, so the loaded configuration is never changed
// and no sum overflows.
// Lifetime: plain functions. Threading: any.
#include <cstdint>
#include <vector>

#include "services/config/configs.h"

namespace qv {

// Running sums of the groups' weights in file order (weights are never
// negative: the parser refuses them).
std::vector<int64_t> RunningWeights(const std::vector<ABGroup>& groups);

// The first group whose running sum is greater than `r` (0 <= r < total);
// nullptr when there is none (all weights 0, or r out of range).
const ABGroup* PickGroup(const std::vector<ABGroup>& groups, int64_t r);

}  // namespace qv
