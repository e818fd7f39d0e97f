#pragma once
// The treasure boxes' rules: the settings rows 101 to 103 of "tboxes", the
// period arithmetic, and what each box may do now. The blue box (1) opens
// after a watched ad, `rt_max` times a period and `cdt` seconds apart; the
// single (2) and ten (3) boxes cost diamonds, more with each opening of the
// price period, and have one free opening per free period (the ten box only
// when its price step is above 0).
// Saved state: the profile's mTBoxRoll1, mBoxBJ2 and mBoxBJ3 chunks.
// Lifetime: the settings are static, replaced at each table load.
// Threading: main thread only.
#include <cstdint>
#include <optional>
#include <vector>

#include "shell/tables/sd_table.h"

namespace qv {

namespace pd {
class TBoxBJ1;
class TBoxBJ2;
}  // namespace pd

struct TBoxBJ1Settings {
    uint32_t cdt = 0, rt_max = 0;
    int32_t dt_i = 0;
    float rt_h = 0;
};
struct TBoxBJ2Settings {
    int32_t dt_i = 0, nd = 0, nd_min = 0;
    float ndf = 0, rt_h = 0, rtf_h = 0;
};

// A rolled prize: itemtype 0 diamonds, 1 a piece of equipment, 2 a material.
struct TBoxPrize {
    int itemtype = 0, itemid = 0, itemcount = 0;
};

struct TBoxRules {
    static std::optional<TBoxBJ1Settings> blue;
    static std::optional<TBoxBJ2Settings> single, ten;

    // Takes rows 101 to 103. Throws TableError (settings kept) when one is
    // missing. A row whose setting does not parse, whose price is outside
    // 0..kMaxAmount, whose period is 0 or less or whose pool is outside 0..3
    // is reported and left out: that box is not offered.
    static void Load(const SdTable& tboxes);

    // The period of `hours` that time t falls in; -1 for a period of 0 s.
    static int64_t PeriodIndex(uint32_t t, float hours);
    static uint32_t PeriodSeconds(float hours);

    // Blue box: resets the count at the first check of a new period.
    static void BluePeriodCheck(pd::TBoxBJ1& p, uint32_t now);
    static bool CanRoll();
    // Seconds until the blue box can be opened again (0 when it can).
    static uint32_t BlueWait();

    // Boxes 2 and 3 (box = 2 or 3).
    static pd::TBoxBJ2* Pdata(int box);
    static const TBoxBJ2Settings* Settings(int box);
    static void PricePeriodCheck(int box, uint32_t now);
    static int32_t Price(int box);
    static bool HasFreeRoll(int box);
    // Seconds until the next free period.
    static uint32_t FreeWait(int box);

    // Grants one prize: diamonds, a piece of equipment or a material.
    static void Grant(const TBoxPrize& p);
    // Rolls pool `idx` and grants the prize; none for an empty pool.
    static std::optional<TBoxPrize> RollAndGrant(int idx);

    // The openings. Each checks that it may open now, rolls its prizes and
    // checks that the bag takes them all (the "bag full" tip otherwise),
    // then charges and grants together; it returns the prizes, or nothing
    // when it did not open (and then nothing changed).
    static std::optional<TBoxPrize> OpenBlue();  // after a watched ad
    static std::vector<TBoxPrize> OpenPaid(int box);
    static std::vector<TBoxPrize> OpenFree(int box);
};

}  // namespace qv
