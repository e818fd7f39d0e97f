#pragma once
// BuffSD: one row of the "buff" table, and the shared map of all rows.
// Lifetime: rows live in BuffSD::all from read() until the next read();
// pointers to rows stay valid until then (the table is read once at start-up).
// Threading: main thread only.
#include <map>
#include <optional>
#include <string>

#include "shell/tables/sd_table.h"

namespace qv {

struct BuffSD {
    static constexpr int type_speed = 1, type_hp = 2, type_dhit = 3, type_c_buff = 4,
                         type_st_buff = 5, type_area_hp = 6, type_chit_hp = 7, type_ice = 8,
                         type_wd = 9;
    static constexpr int layer_num = 30;
    // Whom an aura or contact field touches ("at").
    static constexpr int at_hero = 0, at_monster = 1, at_both = 11;

    int id = 0;
    int type = 0;
    float arg1 = 0, arg2 = 0;
    float life = 0;                        // seconds; negative: until removed
    float aff_i = 0;                       // seconds between ticks of repeating kinds
    std::optional<std::string> eff, effl;  // template paths (kEffRoot + cell)
    int epos = 0;
    int at = 0;
    int ltype = 0;  // 0..29
    float hitp = 0;

    static constexpr const char* kEffRoot = "Prefabs/eff/skill/";
    static std::map<int, BuffSD> all;

    // Reads one row; false (with the reason in err) for a bad row.
    static bool readRow(int id, const SdRecord& r, BuffSD& out, std::string& err);
    // Registers the reader with the static-data manager ("buff").
    static void Register();

    // Replaces all rows with the table's. A row with a layer outside 0..29 or
    // a repeating kind whose tick interval is not positive is a data error:
    // it is logged and left out. Returns the number of rows skipped.
    static int read(const SdTable& table);
    static const BuffSD* safeget(int id);
    // The buff cell syntax of hit-effect columns ("buff", "gb"): 0, a missing
    // column or a cell that is not a whole number is no buff; another number
    // must be a buff id ("buff id error id=" is logged otherwise).
    static const BuffSD* parser(const SdRecord& record, const char* column);
};

}  // namespace qv
