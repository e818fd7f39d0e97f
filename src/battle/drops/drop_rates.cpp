/*
 * Turns weight columns into cumulative shares and rolls against them with one random draw. The
 * drop rates and the treasure boxes work alike: loading sums the weights and stores in each row
 * the running sum divided by the total, and a pick returns the first row whose share reaches the
 * draw. New rows are gathered in local lists and moved into place last, so a box table that throws
 * leaves the previous boxes in use.
 */
#include "battle/drops/drop_rates.h"

#include "persist/bag/item_sd.h"
#include "persist/equip/equip_sd.h"
#include "platform/core/random.h"
#include "shell/tables/cell_parsers.h"
#include "shell/tables/table_check.h"
#include "shell/tables/table_error.h"

namespace qv {

std::array<std::vector<RollBoxDropSD>, RollBoxDropSD::boxnum> RollBoxDropSD::alls;

void DropRates::Init(DropRates& rates, const SdTable& table) {
    std::vector<DropRate> kept;
    long long sum = 0;
    for (const auto& [key, row] : table) {
        int32_t w = 0;
        if (!Util::parser(w, rates.name, row) || w <= 0) continue;
        kept.push_back({key, 0.f, w});
        sum += w;
    }
    long long run = 0;
    // Weights 1, 3 and 4 give shares 0.125, 0.5 and 1. The total cannot be 0 inside this loop,
    // since a row is kept only with a weight above 0.
    for (DropRate& r : kept) {
        run += r.ir;
        r.fr = float(double(run) / double(sum));
    }
    rates.rates = std::move(kept);
}

int DropRates::Pick(float r) const {
    if (rates.empty()) return 0;
    for (const DropRate& e : rates)
        if (r <= e.fr) return e.sid;
    // Reached only when the draw lies above the last share; the last row then answers.
    return rates.back().sid;
}

int DropRates::Roll(const std::string& n, const std::vector<DropRates>& list) {
    for (const DropRates& d : list) {
        if (d.name != n) continue;
        if (d.rates.empty()) return 0;
        return d.Pick(rnd::Value());
    }
    return 0;
}

void RollBoxDropSD::read(const SdTable& table) {
    std::array<std::vector<RollBoxDropSD>, boxnum> groups;
    for (const auto& [key, row] : table) {
        // A bad prize is left out of its box, the rest of the box stays.
        try {
            const RowCells c("tboxdrop", key, row);
            const int idx = c.Int("dropidx", 0, boxnum - 1);
            RollBoxDropSD r;
            r.sid = key;
            // 0 diamonds, 1 a piece of equipment, 2 a material.
            r.itemtype = c.Int("itemtype", 0, 2);
            if (r.itemtype == 1)
                r.itemid = c.Id("itemid", EquipSD::table, "equipment");
            else if (r.itemtype == 2)
                r.itemid = c.Id("itemid", ItemSD::table, "material");
            else
                r.itemid = c.IntOr("itemid", 0, INT32_MIN, INT32_MAX);
            r.itemcount = c.Int("itemcount", 1);
            r.rate = c.Int("rate");
            groups[std::size_t(idx)].push_back(r);
        } catch (const CellError& e) {
            TableProblems::Skipped(e);
        }
    }
    for (std::size_t g = 0; g < groups.size(); ++g) {
        long long sum = 0;
        for (const auto& r : groups[g]) sum += r.rate;
        if (groups[g].empty()) continue;
        // A filled group can still sum to 0 when its rows all weigh 0, and the division below
        // needs a positive total.
        if (sum <= 0)
            throw TableError("tboxdrop", "group " + std::to_string(g) + " has no positive rate");
        long long run = 0;
        for (auto& r : groups[g]) {
            run += r.rate;
            r.fr = float(double(run) / double(sum));
        }
    }
    alls = std::move(groups);
}

const RollBoxDropSD* RollBoxDropSD::pick(int idx, float r) {
    if (idx < 0 || idx >= boxnum) return nullptr;
    const auto& g = alls[std::size_t(idx)];
    if (g.empty()) return nullptr;
    // A row of weight 0 behind another repeats that row's share, so the earlier row wins the
    // comparison.
    for (const auto& e : g)
        if (r <= e.fr) return &e;
    return &g.back();
}

const RollBoxDropSD* RollBoxDropSD::roll(int idx) {
    if (idx < 0 || idx >= boxnum || alls[std::size_t(idx)].empty()) return nullptr;
    return pick(idx, rnd::Value());
}

}  // namespace qv
