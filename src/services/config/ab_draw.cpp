/*
 * Picks a group by weight from a number r, using running sums.
 */
#include "services/config/ab_draw.h"

namespace qv {

std::vector<int64_t> RunningWeights(const std::vector<ABGroup>& groups) {
    std::vector<int64_t> sums;
    sums.reserve(groups.size());
    int64_t sum = 0;
    for (auto& g : groups) {
        if (g.options.weight > 0) sum += g.options.weight;
        sums.push_back(sum);
    }
    return sums;
}

const ABGroup* PickGroup(const std::vector<ABGroup>& groups, int64_t r) {
    if (r < 0) return nullptr;
    const auto sums = RunningWeights(groups);
    // Weights 10, 0, 30 give sums 10, 10, 40: r = 10 picks the third, and 40 or more none.
    for (size_t i = 0; i < groups.size(); ++i)
        if (sums[i] > r) return &groups[i];
    return nullptr;
}

}  // namespace qv
