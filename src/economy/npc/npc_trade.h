#pragma once
// NpcTrade: what a trading NPC sells and how a purchase goes. An offer is a
// row of the equipment table (one piece) or of the items table (`num`
// materials a purchase), with the row's price type ("pt": 0 coins, 1
// diamonds) and unit "price"; the total is what the slot shows and what is
// charged. A price type other than 0 or 1, or a price that does not parse,
// is negative or too large, makes the offer not for sale: it is shown
// without a price and a press grants, charges and reports nothing.
// A purchase that finds the bag full charges nothing.
// Threading: main thread only (rolls draw from qv::rnd).
#include <cstdint>
#include <optional>
#include <vector>

namespace qv {

struct NpcSD;

struct NpcOffer {
    bool equip = true;  // a piece of equipment, else a material
    int id = 0;
    int pt = -1;        // 0 coins, 1 diamonds; anything else: not for sale
    int32_t price = 0;  // unit price
    int32_t count = 1;  // pieces or materials a purchase
    int32_t total = 0;  // price x count, what is charged
    bool forSale() const { return pt == 0 || pt == 1; }
};

class NpcTrade {
  public:
    enum class Result { bought, shortCoins, shortDiamonds, notForSale, bagFull };

    // The offer of equipment or item row `id` (type 1 or 2 NPCs); none for
    // another type or a row that is not in its table.
    static std::optional<NpcOffer> Offer(int npcType, int id, int num);
    // Two offers (which may be the same row) rolled from the NPC's weight
    // column; fewer when the table has nothing to roll.
    static std::vector<NpcOffer> Roll(const NpcSD& npc);
    // Checks the balance, grants, then charges; reports "LevelShop" only for
    // a purchase made.
    static Result Buy(const NpcOffer& o);
};

}  // namespace qv
