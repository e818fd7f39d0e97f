#pragma once
// InbornSD: one talent level, a row of the "inborn" table: nine kinds
// ("type" 1..9) of up to ten levels ("lvl" 1..10), each level with its
// modifiers ("am..." columns), its idle-reward rates ("offlc" coins and
// "offli" pieces per minute, kind 8 only) and the account level it needs
// ("openlvl"). all[type - 1][lvl - 1]; rows with "lvl" 0 or absent are
// ignored.
// attach/detach put on (or take off) the modifiers of the current level of
// every learned kind, and only that level's row.
// Lifetime: static `all`, replaced when the table loads. Threading: main
// thread.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "combat/attri/amodifier.h"
#include "shell/tables/sd_table.h"

namespace qv {

class AttriUnit;

struct InbornSD {
    static constexpr int type_offl = 8, type_c = 9, lvl_c = 10;

    std::string name, desc;
    int32_t type = 0, lvl = 0;
    std::vector<amodifier> ams;
    float offlc = 0, offli = 0;
    int32_t openlvl = 0;

    using Ptr = std::shared_ptr<const InbornSD>;
    static std::array<std::array<Ptr, lvl_c>, type_c> all;

    // Builds `all`. A row whose "type" is outside 1..9, whose "lvl" is above
    // 10, whose numbers do not parse, or a second row for one kind and level,
    // throws TableError and leaves the previous rows in place.
    static void read(const SdTable& t);
    // The row of kind i (0-based) at level l (1-based), or nullptr.
    static const InbornSD* At(int i, int l);

    // Applies (attach) or reverses (detach) the current level's modifiers of
    // every kind with a level above 0.
    static void attach(AttriUnit& a, const std::vector<uint32_t>& lvls);
    static void detach(AttriUnit& a, const std::vector<uint32_t>& lvls);
};

}  // namespace qv
