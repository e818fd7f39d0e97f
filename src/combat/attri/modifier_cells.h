#pragma once
// Building modifiers from the cells of a table row.
// A row is any range of (column name, cell text) pairs in column order whose
// elements have .first and .second convertible to std::string_view, such as
// a table record or a vector of string pairs.
// Lifetime: stateless. Threading: any thread (parse failures go to the log).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "combat/attri/amodifier.h"

namespace qv {

// When the row has column vname, am becomes the modifier parsed from its cell,
// or nothing when the cell does not parse (logged). Without the column am is
// left as it is.
template <class Record>
void ParseModifier(std::optional<amodifier>& am, std::string_view vname, const Record& record) {
    for (const auto& cell : record) {
        if (std::string_view(cell.first) != vname) continue;
        amodifier m(-1);
        if (amodifier::parser(std::string_view(cell.second), m) == 0) {
            am = m;
        } else {
            am.reset();
        }
        return;
    }
}

// Every column whose name starts with tag, in column order, parsed into a
// modifier; the cells that do not parse are logged and left out.
template <class Record>
void ParseModifiers(std::vector<amodifier>& ams, std::string_view tag, const Record& record) {
    std::vector<amodifier> kept;
    for (const auto& cell : record) {
        if (!std::string_view(cell.first).starts_with(tag)) continue;
        amodifier m(-1);
        if (amodifier::parser(std::string_view(cell.second), m) == 0) kept.push_back(m);
    }
    ams = std::move(kept);
}

}  // namespace qv
