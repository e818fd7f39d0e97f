#pragma once
// ComposeSD: one compose rule of the "qualityup" table: three identical pieces
// of `eid` become one piece of `eidt`; the four title/content pairs are the
// result lines of the compose screen (a content "a>b" counts from a to b).
// Lifetime: static `alls`, replaced when the table loads. Threading: main
// thread.
#include <cstdint>
#include <map>
#include <string>

#include "shell/tables/sd_table.h"

namespace qv {

struct ComposeSD {
    int32_t eid = 0;
    int32_t eidt = 0;
    std::string upt1, upc1, upt2, upc2, upt3, upc3, upt4, upc4;

    // Line n (1..4) as (title, content).
    std::pair<const std::string*, const std::string*> Line(int n) const;

    static std::map<int32_t, ComposeSD> alls;
    // Builds `alls` from a loaded table. A row whose "eid" or "eidt" is not an
    // integer, or a second row with the same "eid", throws TableError and
    // leaves the previous rules in place.
    static void read(const SdTable& t);
    // The rule of a source piece, or nullptr.
    static const ComposeSD* Find(int32_t eid);
};

}  // namespace qv
