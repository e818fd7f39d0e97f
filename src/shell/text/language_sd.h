#pragma once
// LanguageSD: the rows of the language table "lg", one per offered language,
// keyed by the platform's system-language number (platform/core/locale.h).
// Column "en" names the folder of the language's tables ("chinese" is the base
// folder "db/"), column "na" is the name shown in the language list.
// Lifetime: static holder, replaced whole on each load. Threading: main thread.
#include <cstdint>
#include <string>
#include <vector>

#include "shell/tables/sd_table.h"

namespace qv {

struct LanguageSD {
    int32_t id = 0;
    std::string en;  // folder name
    std::string na;  // display name

    // Every offered language, in file order.
    static std::vector<LanguageSD> alls;
    // The row of that language number, or nullptr.
    static const LanguageSD* Get(int32_t id);
    // Takes a loaded "lg" table. A row without a folder name is logged and
    // skipped.
    static void Load(const SdTable& table);
};

}  // namespace qv
