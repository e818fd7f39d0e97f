#pragma once
// ItemSD: the "items" table (materials, keyed by material id): "icon",
// "name" and "desc" are shown by the screens, "pt" and "price" read by the
// shop, "dr_1"/"dr_2" by the drops.
// Lifetime: static holder, replaced when the table loads. Threading: main
// thread.
#include <cstdint>
#include <string>
#include <string_view>

#include "shell/tables/sd_table.h"

namespace qv {

struct ItemSD {
    static SdTable table;
    static void Load(const SdTable& t) { table = t; }
    // The cell, or the empty text.
    static std::string safeget(int32_t sid, std::string_view key);
};

}  // namespace qv
