/*
 * Raises the level of a piece against the cost row of the next level, and pays those costs back.
 * LevelUp tests everything before it changes anything, and its Result goes to Tip for the player's
 * message.
 */
#include "progression/bag/strengthen.h"

#include "persist/bag/baggage_pd.h"
#include "persist/bag/strength_sd.h"
#include "persist/equip/db_equip.h"
#include "persist/equip/equip_sd.h"
#include "persist/profile/ssd_pd.h"
#include "platform/core/log.h"
#include "shell/tables/number_text.h"
#include "shell/text/ctt.h"

namespace qv {

int32_t Strengthen::MaterialOf(const dbEquip& e) {
    return Util::ParseInt32(EquipSD::safeget(e.sdId, "itemid")).value_or(0);
}

bool Strengthen::Enable(const dbEquip& e) {
    if (!e.known() || !Role::ssd) return false;
    // The cost belongs to the level reached: a piece at level 3 needs row 4, and without that row
    // it is at its top.
    std::optional<StrengthSD::Cost> c = StrengthSD::CostOf(e.level + 1);
    if (!c) return false;
    return Role::ssd->mCurCoin >= c->coin && Role::GetMatNum(MaterialOf(e)) >= c->itemnum;
}

Strengthen::Result Strengthen::LevelUp(dbEquip& e) {
    std::optional<StrengthSD::Cost> c = StrengthSD::CostOf(e.level + 1);
    if (!c || !e.known() || !Role::ssd) return Result::table;
    if (Role::ssd->mCurCoin < c->coin) return Result::coins;
    const int32_t mat = MaterialOf(e);
    auto stack = Role::GetItem(mat);
    // A row that asks for no material passes even when the bag holds no stack of it.
    if (c->itemnum > 0 && (!stack || stack->count() < c->itemnum)) return Result::material;
    // Nothing below can fail, so a level is not gained without its price being taken.
    e.chgLvl(e.level + 1);
    if (stack) {
        stack->setCount(stack->count() - c->itemnum);
        if (stack->count() <= 0) Role::RmvItem(mat);
    }
    Role::ssd->ChargeCoin(c->coin);
    return Result::ok;
}

void Strengthen::Tip(Result r) {
    switch (r) {
        case Result::table:
            Role::ErrorTip(kTableTip);
            break;
        case Result::coins:
            Role::ErrorTip(ctt::cstr(0));
            break;
        case Result::material:
            Role::ErrorTip(ctt::cstr(1));
            break;
        case Result::ok:
            break;
    }
}

void Strengthen::Refund(const dbEquip& e) {
    const int32_t mat = MaterialOf(e);
    // A level 3 piece gets back rows 1, 2 and 3. Its level stays as it is, so a second call would
    // pay again.
    for (int32_t k = 1; k <= e.level; ++k) {
        std::optional<StrengthSD::Cost> c = StrengthSD::CostOf(k);
        if (!c) {
            log::Error("refund of equipment " + std::to_string(e.sdId) + ": no strengthen row " +
                       std::to_string(k));
            return;
        }
        if (Role::ssd) Role::ssd->AddCoin(c->coin);
        Role::AddItem2bag(mat, c->itemnum);
    }
}

}  // namespace qv
