#pragma once
// Cell parsers: turn the cell of one column of a row into a plain value, with
// fixed fallbacks, so table consumers read every column the same way.
//
//   value type      missing column        cell that does not parse
//   int32_t         unchanged             unchanged
//   uint32_t        unchanged             0
//   text            none                  (always parses)
//   float           0                     0
//   bool            false                 false     (true when an integer > 0)
//   Vec2 / Vec2i    unchanged (also when the cell has no comma); split at the
//                   first comma, a component that does not parse becomes 0
//   by name         TableError            TableError (name not in the map)
//   template        none (also for an empty cell or a path that is not an
//                   object template)
//
// Numbers follow number_text.h (white space around them and a leading sign
// allowed). Each parser returns true when the column was there and parsed.
// Threading: pure, except the template parser without a check, which asks the
// resource store (main thread).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/math.h"
#include "shell/tables/sd_table.h"
#include "shell/tables/table_error.h"

namespace qv::Util {

bool parser(int32_t& out, std::string_view column, const SdRecord& record);
bool parser(uint32_t& out, std::string_view column, const SdRecord& record);
bool parser(std::optional<std::string>& out, std::string_view column, const SdRecord& record);
bool parser(float& out, std::string_view column, const SdRecord& record);
bool parser(bool& out, std::string_view column, const SdRecord& record);
bool parser(Vec2& out, std::string_view column, const SdRecord& record);
bool parser(Vec2i& out, std::string_view column, const SdRecord& record);

// Integer by name: the cell is looked up in `names` (any map from text to a
// number, e.g. std::map<std::string, int>). Throws TableError when the column
// is missing or the name is not in the map.
[[noreturn]] void ThrowNameError(std::string_view column, const std::string* cell);
template <class T, class Map>
requires requires(const Map& m, const std::string& s) {
    typename Map::mapped_type;
    m.find(s) != m.end();
}
bool parser(T& out, std::string_view column, const SdRecord& record, const Map& names) {
    const std::string* cell = record.Find(column);
    if (!cell) ThrowNameError(column, nullptr);
    auto it = names.find(*cell);
    if (it == names.end()) ThrowNameError(column, cell);
    out = static_cast<T>(it->second);
    return true;
}

// Object template: `prefix` + cell is the resource path. `isTemplate` tells
// whether a path names an object template (the resource manager passes its
// loader); `out` becomes that path, or none.
using TemplateCheck = std::function<bool(const std::string& path)>;
bool parser(std::optional<std::string>& out, std::string_view column, const SdRecord& record,
            std::string_view prefix, const TemplateCheck& isTemplate);
// The same, checked against the resource store.
bool parser(std::optional<std::string>& out, std::string_view column, const SdRecord& record,
            std::string_view prefix);

// The cell of row `sid`, column `key`, or the empty text.
std::string safeget(const SdTable& table, int32_t sid, std::string_view key);

}  // namespace qv::Util
