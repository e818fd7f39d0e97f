#pragma once
// What the settlement screen lists and what its ad bonus gives, as plain
// values: the item slots (items in the order they were gathered, then the
// coins), the analytics item text, and the tenth of the run's gains.
// Threading: plain values, no shared state.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace qv::settle {

using ItemCounts = std::vector<std::pair<int, int>>;  // item id, count

struct Slot {
    bool coin = false;  // the coin slot (id unused)
    int id = 0;
    int count = 0;
    bool badge = false;     // the count badge is shown
    std::string badgeText;  // "X" and the count
};

struct List {
    std::vector<Slot> slots;
    // "id,n;" for every shown item with a count above 1 (analytics).
    std::string levelitemNum;
};

// Fills up to `images` slots: each item (count 1 without badge), then the
// coins when above 0 and a slot remains. Items with a count at or below 0
// are skipped.
List BuildList(const ItemCounts& items, int coins, size_t images);

// One reward of the ad bonus: kind "c" coins (id 0) or "m" material.
struct Reward {
    std::string t;
    int id = 0;
    int c = 0;
};

struct Bonus {
    int accountExp = 0;  // 0: none
    std::vector<Reward> rewards;
};

// A tenth of each gain, truncated; coins and items give at least 1 when they
// were gathered at all; account experience gives nothing below 10.
Bonus AdBonus(int accountExp, int coins, const ItemCounts& items);

// a + b without passing the 32-bit range.
int32_t SatAdd(int32_t a, int32_t b);

}  // namespace qv::settle
