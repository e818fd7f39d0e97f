/*
 * Holds the rules of three treasure boxes: the blue one, limited by a cooldown and a count per
 * period, and boxes 2 and 3, opened for diamonds or free once a period. Load reads their settings,
 * and a box without settings is refused by the methods here. An opening checks its conditions,
 * rolls the prizes, asks the bag for room, grants, saves, and finally updates the counters in the
 * profile. Periods are counted from zero of the game clock, not from the player's last roll.
 */
#include "economy/tboxes/tbox_rules.h"

#include <algorithm>
#include <cmath>

#include "battle/drops/drop_rates.h"
#include "persist/bag/baggage_pd.h"
#include "persist/equip/db_equip.h"
#include "persist/profile/ssd_pd.h"
#include "services/analytics/data_report.h"
#include "shell/tables/cell_parsers.h"
#include "shell/tables/game_time.h"
#include "shell/tables/table_check.h"
#include "shell/tables/table_error.h"
#include "shell/text/ctt.h"
#include "ui/notices/ui_error_tip.h"

namespace qv {

std::optional<TBoxBJ1Settings> TBoxRules::blue;
std::optional<TBoxBJ2Settings> TBoxRules::single, TBoxRules::ten;

namespace {
const SdRecord& Row(const SdTable& t, int id) {
    const SdRecord* r = t.Find(id);
    if (!r) throw TableError("tboxes", "row " + std::to_string(id) + " is missing");
    return *r;
}
template <typename T>
T Need(const SdRecord& r, int id, const char* col) {
    T v{};
    // An empty cell is refused before parsing, so it cannot pass as a default value.
    if (r.Get(col).empty() || !Util::parser(v, col, r))
        throw CellError("tboxes", id, col, "\"" + r.Get(col) + "\" is not a number");
    return v;
}
// A diamond price: a whole number within 0..kMaxAmount.
int32_t Price(const SdRecord& r, int id, const char* col) {
    return RowCells("tboxes", id, r).Int(col);
}
void Pool(int32_t idx, int id, const char* col) {
    if (idx < 0 || idx >= RollBoxDropSD::boxnum)
        throw CellError("tboxes", id, col, "drop pool outside 0..3");
}
void Period(float h, int id, const char* col) {
    // Written as !(h > 0) so that a NaN is refused too. A positive period under one second, such
    // as 0.0001 hours, also fails, because the waiting times are taken modulo the period and zero
    // would divide by zero.
    if (!(h > 0) || TBoxRules::PeriodSeconds(h) == 0)
        throw CellError("tboxes", id, col, "the period must be above 0");
}
TBoxBJ2Settings Gold(const SdTable& t, int id) {
    const SdRecord& r = Row(t, id);
    TBoxBJ2Settings s;
    s.dt_i = Need<int32_t>(r, id, "a1");
    s.nd = Price(r, id, "a2");
    s.ndf = Need<float>(r, id, "a3");
    s.rt_h = Need<float>(r, id, "a4");
    s.rtf_h = Need<float>(r, id, "a5");
    s.nd_min = Price(r, id, "a6");
    Pool(s.dt_i, id, "a1");
    Period(s.rt_h, id, "a4");
    Period(s.rtf_h, id, "a5");
    return s;
}
// A box whose row has a bad cell is left out (reported): it is not offered.
template <class F>
auto OrLeftOut(F&& read) -> decltype(std::optional(read())) {
    try {
        return read();
    } catch (const CellError& e) {
        TableProblems::Skipped(e);
        return std::nullopt;
    }
}
uint32_t Now() {
    return Util::get_game_time_sec();
}
}  // namespace

void TBoxRules::Load(const SdTable& t) {
    // All three rows must be present: a missing one ends the load here, while the current settings
    // are still untouched.
    const SdRecord& r = Row(t, 101);
    Row(t, 102);
    Row(t, 103);
    auto b = OrLeftOut([&] {
        TBoxBJ1Settings b;
        b.cdt = Need<uint32_t>(r, 101, "a1");
        b.rt_max = Need<uint32_t>(r, 101, "a2");
        b.dt_i = Need<int32_t>(r, 101, "a3");
        b.rt_h = Need<float>(r, 101, "a4");
        Pool(b.dt_i, 101, "a3");
        Period(b.rt_h, 101, "a4");
        return b;
    });
    auto s2 = OrLeftOut([&] { return Gold(t, 102); });
    auto s3 = OrLeftOut([&] { return Gold(t, 103); });
    // Stored after all three reads are over, so an error on the way out of Load cannot leave old
    // and new settings mixed.
    blue = b;
    single = s2;
    ten = s3;
}

// Whole seconds in the period: 0.5 hours gives 1800. Anything below one second, negative or NaN
// gives 0, and a long period stops at 4294967295 so that the cast stays in range.
uint32_t TBoxRules::PeriodSeconds(float hours) {
    const double s = double(hours) * 3600.0;
    if (!(s >= 1)) return 0;
    return s >= 4294967295.0 ? 4294967295u : uint32_t(s);
}

// The number of the period that holds time t. With 24 hours, or 86400 seconds, time 100000 lies in
// period 1 and 80000 in period 0; two times are in the same period when their numbers match.
int64_t TBoxRules::PeriodIndex(uint32_t t, float hours) {
    const uint32_t p = PeriodSeconds(hours);
    return p == 0 ? -1 : int64_t(t / p);
}

// Starts a new count when the last roll lies in another period. Clearing PreRollTime also ends the
// cooldown left from that roll. While the clock reads 1000 or less the count is kept.
void TBoxRules::BluePeriodCheck(pd::TBoxBJ1& p, uint32_t now) {
    if (!blue) return;
    if (now > 1000 && p.RollTimes != 0 &&
        PeriodIndex(now, blue->rt_h) != PeriodIndex(p.PreRollTime, blue->rt_h)) {
        p.RollTimes = 0;
        p.PreRollTime = 0;
        p.ondirty();
    }
}

bool TBoxRules::CanRoll() {
    if (!blue || !Role::ssd) return false;
    // BlueWait must come first: it runs the period check, so RollTimes is already cleared for a
    // new period when it is compared.
    return BlueWait() == 0 && Role::ssd->mTBoxRoll1.RollTimes < blue->rt_max;
}

// Seconds until the blue box opens, 0 when it can now. It may also reset the stored count, so it
// is more than a reader.
uint32_t TBoxRules::BlueWait() {
    if (!blue || !Role::ssd) return 0;
    pd::TBoxBJ1& p = Role::ssd->mTBoxRoll1;
    const uint32_t now = Now();
    BluePeriodCheck(p, now);
    if (p.RollTimes >= blue->rt_max) {
        const uint32_t per = PeriodSeconds(blue->rt_h);
        // With the count used up, the wait runs to the end of the period: at time 100000 with a
        // period of 86400 it is 86400 - 13600 = 72800.
        return per - now % per;
    }
    // A last roll at or after the present time counts as just made, which avoids an unsigned wrap.
    // With a cooldown of 600 and 250 seconds gone, 350 remain.
    const uint32_t elapsed = p.PreRollTime >= now ? 0 : now - p.PreRollTime;
    return elapsed >= blue->cdt ? 0 : blue->cdt - elapsed;
}

// The saved counters of box 2 or 3; null for another number or without a profile, which callers
// treat as a box not offered.
pd::TBoxBJ2* TBoxRules::Pdata(int box) {
    if (!Role::ssd) return nullptr;
    return box == 2 ? &Role::ssd->mBoxBJ2 : box == 3 ? &Role::ssd->mBoxBJ3 : nullptr;
}

const TBoxBJ2Settings* TBoxRules::Settings(int box) {
    if (box == 2 && single) return &*single;
    if (box == 3 && ten) return &*ten;
    return nullptr;
}

// Clears the count of paid rolls in a new period, which brings the price back to its base. The
// free roll has its own period and time and is not touched.
void TBoxRules::PricePeriodCheck(int box, uint32_t now) {
    pd::TBoxBJ2* p = Pdata(box);
    const TBoxBJ2Settings* s = Settings(box);
    if (!p || !s) return;
    if (p->RollTimes != 0 && PeriodIndex(now, s->rt_h) != PeriodIndex(p->PreRollTime, s->rt_h)) {
        p->RollTimes = 0;
        p->ondirty();
    }
}

int32_t TBoxRules::Price(int box) {
    pd::TBoxBJ2* p = Pdata(box);
    const TBoxBJ2Settings* s = Settings(box);
    if (!p || !s) return 0;
    PricePeriodCheck(box, Now());
    // The price moves by ndf for each paid opening in the period: with nd 100, ndf 10.5 and 3
    // openings the step is floor(31.5) = 31 and the price 131. A negative ndf lowers it, but not
    // below nd_min.
    const int64_t step = int64_t(std::floor(double(p->RollTimes) * double(s->ndf)));
    const int64_t price = std::max<int64_t>(s->nd_min, int64_t(s->nd) + step);
    return int32_t(std::min<int64_t>(price, INT32_MAX));
}

bool TBoxRules::HasFreeRoll(int box) {
    pd::TBoxBJ2* p = Pdata(box);
    const TBoxBJ2Settings* s = Settings(box);
    if (!p || !s) return false;
    // The ten-prize box has a free roll only when its price step is above 0.
    if (box == 3 && !(s->ndf > 0)) return false;
    // Free again as soon as the clock enters another period, even if the last free roll was
    // seconds ago.
    return PeriodIndex(Now(), s->rtf_h) != PeriodIndex(p->FreeRollTime, s->rtf_h);
}

uint32_t TBoxRules::FreeWait(int box) {
    const TBoxBJ2Settings* s = Settings(box);
    if (!s) return 0;
    const uint32_t per = PeriodSeconds(s->rtf_h);
    // From 1 to the whole period: exactly on a boundary the remainder is 0 and the full period is
    // returned.
    return per - Now() % per;
}

// Type 0 is diamonds, 1 a single piece of equipment whatever the count, 2 a stack of materials;
// another type gives nothing.
void TBoxRules::Grant(const TBoxPrize& p) {
    auto* s = Role::ssd.get();
    if (p.itemtype == 0) {
        if (s) s->AddDiamond(p.itemcount);
    } else if (p.itemtype == 1) {
        if (Role::bag) Role::bag->Add2bag(std::make_shared<dbEquip>(p.itemid, 0));
    } else if (p.itemtype == 2) {
        if (Role::bag) Role::bag->AddItem2bag(p.itemid, p.itemcount);
    }
}

std::optional<TBoxPrize> TBoxRules::RollAndGrant(int idx) {
    const RollBoxDropSD* r = RollBoxDropSD::roll(idx);
    if (!r) return std::nullopt;
    TBoxPrize p{r->itemtype, r->itemid, r->itemcount};
    Grant(p);
    return p;
}

namespace {
// `n` prizes rolled from pool `idx`, nothing granted yet.
std::vector<TBoxPrize> Roll(int idx, int n) {
    std::vector<TBoxPrize> out;
    for (; n > 0; --n)
        if (const RollBoxDropSD* r = RollBoxDropSD::roll(idx))
            out.push_back({r->itemtype, r->itemid, r->itemcount});
    return out;
}

// Whether the bag takes every prize; shows the "bag full" tip when not, and
// then the opening changes nothing.
bool BagTakes(const std::vector<TBoxPrize>& prizes) {
    if (!Role::bag) return false;
    // The room is asked for all prizes at once, so ten prizes are taken together or not at all.
    // Diamonds need no room and are not counted.
    int pieces = 0;
    std::vector<int32_t> materials;
    for (const TBoxPrize& p : prizes) {
        if (p.itemtype == 1) ++pieces;
        if (p.itemtype == 2) materials.push_back(p.itemid);
    }
    if (Role::bag->HasRoomFor(pieces, materials)) return true;
    UIErrorTip::onErrTip(ctt::bag_full());
    return false;
}
}  // namespace

std::optional<TBoxPrize> TBoxRules::OpenBlue() {
    if (!CanRoll()) return std::nullopt;
    std::vector<TBoxPrize> prizes = Roll(blue->dt_i, 1);
    if (!BagTakes(prizes)) return std::nullopt;
    // The prize before the roll is counted, so no save can hold the one
    // without the other to the player's loss.
    for (const TBoxPrize& p : prizes) Grant(p);
    Role::SaveBagBeforeProfile();
    pd::TBoxBJ1& p = Role::ssd->mTBoxRoll1;
    p.RollTimes += 1;
    p.PreRollTime = Now();
    p.ondirty();
    DataReport::RpBoxBJ1_BlueBox();
    if (prizes.empty()) return std::nullopt;
    return prizes.front();
}

std::vector<TBoxPrize> TBoxRules::OpenPaid(int box) {
    pd::TBoxBJ2* p = Pdata(box);
    const TBoxBJ2Settings* s = Settings(box);
    if (!p || !s) return {};
    // Price also runs the period check, so it comes before the count is used. The value is kept,
    // so the balance check, the charge and the report use the same amount.
    const int32_t price = Price(box);
    if (Role::ssd->mDiamond < price) {
        UIErrorTip::onErrTip(UIErrorTip::kNoDiamonds);
        return {};
    }
    std::vector<TBoxPrize> out = Roll(s->dt_i, box == 3 ? 10 : 1);
    // The bag is asked before the charge, and both come before the first grant: a full bag costs
    // nothing and a refused charge gives nothing.
    if (!BagTakes(out) || !Role::ssd->ChargeDiamond(price)) return {};
    for (const TBoxPrize& prize : out) Grant(prize);
    Role::SaveBagBeforeProfile();
    // Counted once per opening, so the ten-prize box raises its price by one step and not ten.
    p->RollTimes += 1;
    p->PreRollTime = Now();
    p->ondirty();
    DataReport::RpBoxRoll(box == 3 ? 1 : 0, price);
    return out;
}

std::vector<TBoxPrize> TBoxRules::OpenFree(int box) {
    pd::TBoxBJ2* p = Pdata(box);
    const TBoxBJ2Settings* s = Settings(box);
    if (!p || !s || !HasFreeRoll(box)) return {};
    // With a clock of 99 or less the free roll of box 2 is refused with a tip, before anything is
    // rolled.
    if (box == 2 && Now() <= 99) {
        UIErrorTip::onErrTip(ctt::NeedNet());
        return {};
    }
    std::vector<TBoxPrize> out = Roll(s->dt_i, box == 3 ? 10 : 1);
    if (!BagTakes(out)) return {};
    for (const TBoxPrize& prize : out) Grant(prize);
    Role::SaveBagBeforeProfile();  // the prize before the timer
    // Only the free roll's time moves; RollTimes stays, so a free opening does not change the
    // price of the next paid one.
    p->FreeRollTime = Now();
    p->ondirty();
    DataReport::RpBoxRoll(box == 3 ? 1 : 0, 0);
    return out;
}

}  // namespace qv
