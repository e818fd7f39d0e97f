/*
 * Turns a run's items and coins into the slots to display and into a tenth as bonus, with an
 * addition that cannot overflow.
 */
#include "battle/settle/settle_list.h"

#include <algorithm>
#include <limits>

namespace qv::settle {

namespace {
int Tenth(int v) {
    return int(int64_t(v) / 10);  // truncate(v x 0.1) without float rounding
}
}  // namespace

List BuildList(const ItemCounts& items, int coins, size_t images) {
    List out;
    for (const auto& [id, n] : items) {
        if (out.slots.size() >= images) break;
        if (n <= 0) continue;
        Slot s;
        s.id = id;
        s.count = n;
        // Only counts above 1 get a badge and a levelitemNum entry: three of id 7 give "X3" and
        // "7,3;".
        if (n > 1) {
            s.badge = true;
            s.badgeText = "X" + std::to_string(n);
            out.levelitemNum += std::to_string(id) + "," + std::to_string(n) + ";";
        }
        out.slots.push_back(std::move(s));
    }
    // Coins come last, so they are left out when items already fill the images.
    if (coins > 0 && out.slots.size() < images) {
        Slot s;
        s.coin = true;
        s.count = coins;
        s.badge = true;
        s.badgeText = "X" + std::to_string(coins);
        out.slots.push_back(std::move(s));
    }
    return out;
}

Bonus AdBonus(int accountExp, int coins, const ItemCounts& items) {
    Bonus b;
    if (accountExp > 0) b.accountExp = Tenth(accountExp);
    // 25 coins give 2, and 5 give 1 because of the minimum; accountExp has none, so 9 gives 0.
    if (coins > 0) b.rewards.push_back({"c", 0, std::max(1, Tenth(coins))});
    for (const auto& [id, n] : items)
        if (n > 0) b.rewards.push_back({"m", id, std::max(1, Tenth(n))});
    return b;
}

int32_t SatAdd(int32_t a, int32_t b) {
    // Added in 64 bits, so 2147483647 + 1 is clamped to 2147483647 rather than overflowing.
    const int64_t s = int64_t(a) + int64_t(b);
    return int32_t(std::clamp<int64_t>(s, std::numeric_limits<int32_t>::min(),
                                       std::numeric_limits<int32_t>::max()));
}

}  // namespace qv::settle
