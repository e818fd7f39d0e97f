/*
 * Turns rows of the equipment or item table into priced offers and carries out a purchase. Roll
 * draws row ids by the NPC's weight column and passes each to Offer, which works out what a press
 * will cost; the caller keeps the offers and later hands one back to Buy. Buy trusts the totals in
 * the offer and does not read the tables again, so what was shown is what is charged.
 */
#include "economy/npc/npc_trade.h"

#include <limits>

#include "battle/drops/drop_rates.h"
#include "economy/npc/npc_sd.h"
#include "persist/bag/item_sd.h"
#include "persist/equip/equip_sd.h"
#include "persist/profile/role.h"
#include "persist/profile/ssd_pd.h"
#include "platform/core/log.h"
#include "services/analytics/data_report.h"
#include "shell/tables/cell_parsers.h"

namespace qv {

namespace {
const SdTable& TableOf(bool equip) {
    return equip ? EquipSD::table : ItemSD::table;
}
}  // namespace

std::optional<NpcOffer> NpcTrade::Offer(int npcType, int id, int num) {
    if (npcType != NpcSD::type_equip && npcType != NpcSD::type_mat) return std::nullopt;
    const bool equip = npcType == NpcSD::type_equip;
    const SdRecord* row = TableOf(equip).Find(id);
    if (!row) return std::nullopt;
    NpcOffer o;
    o.equip = equip;
    o.id = id;
    o.count = equip ? 1 : num;
    int32_t pt = -1, price = -1;
    if (!Util::parser(pt, "pt", *row)) pt = -1;
    if (!Util::parser(price, "price", *row)) price = -1;
    // Multiplied in 64 bits so that the range check sees the true product: 50000 x 50000 is
    // 2500000000, above the int32_t limit of 2147483647, and the offer becomes not for sale.
    const int64_t total = int64_t(price) * o.count;
    if (price < 0 || o.count <= 0 || total > std::numeric_limits<int32_t>::max()) {
        log::Error("npc trade: row " + std::to_string(id) + " has no usable price");
        pt = -1;
    }
    o.pt = pt;
    o.price = std::max(price, 0);
    o.total = o.forSale() ? int32_t(total) : 0;
    return o;
}

std::vector<NpcOffer> NpcTrade::Roll(const NpcSD& npc) {
    std::vector<NpcOffer> out;
    if (npc.type != NpcSD::type_equip && npc.type != NpcSD::type_mat) return out;
    std::vector<DropRates> list(1);
    list[0].name = npc.drop_n;
    DropRates::Init(list[0], TableOf(npc.type == NpcSD::type_equip));
    for (int i = 0; i < 2; ++i)
        if (int id = DropRates::Roll(npc.drop_n, list))
            if (auto o = Offer(npc.type, id, npc.num)) out.push_back(*o);
    return out;
}

NpcTrade::Result NpcTrade::Buy(const NpcOffer& o) {
    if (!o.forSale() || !Role::ssd) return Result::notForSale;
    Role::ssd_pd& s = *Role::ssd;
    const bool diamonds = o.pt == 1;
    if ((diamonds ? s.mDiamond : s.mCurCoin) < o.total)
        return diamonds ? Result::shortDiamonds : Result::shortCoins;
    // The grant comes before the charge, so a full bag returns with the balance untouched.
    const bool granted =
        o.equip ? Role::Add2bag(int32_t(o.id)) != nullptr : Role::AddItem2bag(o.id, o.count);
    if (!granted) return Result::bagFull;
    if (diamonds)
        s.ChargeDiamond(o.total);
    else
        s.ChargeCoin(o.total);
    DataReport::RpLvlShop(o.id, o.total);
    return Result::bought;
}

}  // namespace qv
