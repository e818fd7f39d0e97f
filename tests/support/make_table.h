#pragma once
// Builds a small in-memory table for tests: rows of (key, {column, cell}).
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "shell/tables/sd_table.h"

namespace qv::test_support {

using Cells = std::vector<std::pair<std::string, std::string>>;

inline SdTable MakeTable(std::initializer_list<std::pair<int32_t, Cells>> rows) {
    SdTable t;
    for (const auto& [key, cells] : rows) {
        SdRecord r;
        for (const auto& [c, v] : cells) r.Set(c, v);
        t.Set(key, std::move(r));
    }
    return t;
}

}  // namespace qv::test_support
