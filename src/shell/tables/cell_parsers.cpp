/*
 * Turns the text cells of a table record into typed values. Each parser looks its column up,
 * converts the text and returns whether that worked. What out holds after a failure differs
 * between overloads, so callers that ignore the result depend on the exact one.
 */
#include "shell/tables/cell_parsers.h"

#include "shell/tables/number_text.h"

namespace qv::Util {

namespace {

// Splits a cell at its first comma; false when there is none.
bool SplitPair(const std::string& cell, std::string_view& a, std::string_view& b) {
    // Only the first comma splits: "1,2,3" gives "1" and "2,3". Both views point into the cell and
    // are valid only while it lives.
    std::size_t comma = cell.find(',');
    if (comma == std::string::npos) return false;
    std::string_view s(cell);
    a = s.substr(0, comma);
    b = s.substr(comma + 1);
    return true;
}

}  // namespace

bool parser(int32_t& out, std::string_view column, const SdRecord& record) {
    const std::string* cell = record.Find(column);
    if (!cell) return false;
    auto v = ParseInt32(*cell);
    // On failure out keeps its value, so a caller can preset a default.
    if (v) out = *v;
    return v.has_value();
}

bool parser(uint32_t& out, std::string_view column, const SdRecord& record) {
    const std::string* cell = record.Find(column);
    if (!cell) return false;
    auto v = ParseUInt32(*cell);
    // Unlike the signed overload, an unreadable cell sets 0; a missing column still leaves out
    // alone.
    out = v.value_or(0);
    return v.has_value();
}

bool parser(std::optional<std::string>& out, std::string_view column, const SdRecord& record) {
    const std::string* cell = record.Find(column);
    // An empty cell counts as present and yields an empty string, not an empty optional.
    if (cell)
        out = *cell;
    else
        out.reset();
    return cell != nullptr;
}

bool parser(float& out, std::string_view column, const SdRecord& record) {
    const std::string* cell = record.Find(column);
    auto v = cell ? ParseFloat(*cell) : std::nullopt;
    // A missing column and an unreadable cell both give 0.
    out = v.value_or(0.0f);
    return v.has_value();
}

bool parser(bool& out, std::string_view column, const SdRecord& record) {
    const std::string* cell = record.Find(column);
    auto v = cell ? ParseInt32(*cell) : std::nullopt;
    // Any positive number is true; 0 and -1 are false yet still parse successfully.
    out = v.has_value() && *v > 0;
    return v.has_value();
}

bool parser(Vec2& out, std::string_view column, const SdRecord& record) {
    const std::string* cell = record.Find(column);
    std::string_view a, b;
    if (!cell || !SplitPair(*cell, a, b)) return false;
    auto x = ParseFloat(a), y = ParseFloat(b);
    // The halves fail separately: "3,x" stores (3, 0) and returns false. Without a comma out is
    // untouched.
    out = Vec2(x.value_or(0.0f), y.value_or(0.0f));
    return x && y;
}

bool parser(Vec2i& out, std::string_view column, const SdRecord& record) {
    const std::string* cell = record.Find(column);
    std::string_view a, b;
    if (!cell || !SplitPair(*cell, a, b)) return false;
    auto x = ParseInt32(a), y = ParseInt32(b);
    out = Vec2i(x.value_or(0), y.value_or(0));
    return x && y;
}

// Never returns; a null cell means the column is absent, otherwise its text is quoted as the
// unknown name.
void ThrowNameError(std::string_view column, const std::string* cell) {
    if (!cell) throw TableError({}, "column \"" + std::string(column) + "\" is missing");
    throw TableError({}, "column \"" + std::string(column) + "\": unknown name \"" + *cell + "\"");
}

bool parser(std::optional<std::string>& out, std::string_view column, const SdRecord& record,
            std::string_view prefix, const TemplateCheck& isTemplate) {
    // Cleared first, so every failure below leaves out empty. Here an empty cell is a failure,
    // unlike in the plain string overload.
    out.reset();
    const std::string* cell = record.Find(column);
    if (!cell || cell->empty()) return false;
    std::string path = std::string(prefix) + *cell;
    // Without a check function no path is accepted.
    if (!isTemplate || !isTemplate(path)) return false;
    out = std::move(path);
    return true;
}

std::string safeget(const SdTable& table, int32_t sid, std::string_view key) {
    const SdRecord* row = table.Find(sid);
    // A missing row reads as an empty string, so callers can't tell it from an empty cell.
    return row ? row->Get(key) : std::string();
}

}  // namespace qv::Util
