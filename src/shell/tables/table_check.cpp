/*
 * Reads a row's cells within bounds and turns a bad one into a CellError that carries its table,
 * row and column. The readers report through Fail, which throws, so a value that is returned has
 * passed its checks. A caller that catches the error can hand it to TableProblems, which logs it
 * and keeps it in one list shared by the whole program.
 */
#include "shell/tables/table_check.h"

#include <cstdio>

#include "platform/core/log.h"
#include "shell/tables/number_text.h"

namespace qv {

namespace {
std::string Compose(const std::string& table, int32_t row, const std::string& column,
                    const std::string& message) {
    return table + ":" + std::to_string(row) + ":" + column + ": " + message;
}

// %g keeps six significant digits, so a bound of 100000000 shows as 1e+08.
std::string Num(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%g", double(v));
    return b;
}

std::vector<CellError>& Reported() {
    static std::vector<CellError> list;
    return list;
}
}  // namespace

// The base class is built before the members, so Compose reads column and message before they are
// moved from.
CellError::CellError(std::string table, int32_t row, std::string column, std::string message)
    : TableError(OwnText{}, table, message, Compose(table, row, column, message)),
      row_(row),
      column_(std::move(column)),
      message_(std::move(message)) {}

std::string CellError::Text() const {
    return Compose(table(), row_, column_, message_);
}

void TableProblems::Skipped(const CellError& e) {
    log::Error(e.Text() + " (left out)");
    Reported().push_back(e);
}

std::vector<CellError> TableProblems::Take() {
    // The swap empties the shared list, so each problem is handed out once.
    std::vector<CellError> out;
    out.swap(Reported());
    return out;
}

void TableProblems::Clear() {
    Reported().clear();
}

void RowCells::Fail(std::string_view column, std::string message) const {
    throw CellError(table_, key_, std::string(column), std::move(message));
}

int32_t RowCells::Int(std::string_view column, int32_t lo, int32_t hi) const {
    const std::string* cell = row_.Find(column);
    if (!cell || Util::TrimSpace(*cell).empty()) Fail(column, "empty, a whole number is needed");
    auto v = Util::ParseInt32(*cell);
    if (!v) Fail(column, "\"" + *cell + "\" is not a whole number");
    if (*v < lo || *v > hi)
        Fail(column,
             std::to_string(*v) + " is outside " + std::to_string(lo) + ".." + std::to_string(hi));
    return *v;
}

int32_t RowCells::IntOr(std::string_view column, int32_t fallback, int32_t lo, int32_t hi) const {
    const std::string* cell = row_.Find(column);
    // Only an empty or missing cell gets the fallback, which is not checked against lo..hi; "abc"
    // still throws in Int.
    if (!cell || Util::TrimSpace(*cell).empty()) return fallback;
    return Int(column, lo, hi);
}

float RowCells::Number(std::string_view column, float lo, float hi) const {
    const std::string* cell = row_.Find(column);
    if (!cell || Util::TrimSpace(*cell).empty()) Fail(column, "empty, a number is needed");
    auto v = Util::ParseFloat(*cell);
    if (!v) Fail(column, "\"" + *cell + "\" is not a number");
    if (!(*v >= lo && *v <= hi))
        Fail(column,
             std::string(Util::TrimSpace(*cell)) + " is outside " + Num(lo) + ".." + Num(hi));
    return *v;
}

int32_t RowCells::Id(std::string_view column, const SdTable& of, std::string_view what) const {
    return Id(
        column, [&of](int32_t id) { return of.Contains(id); }, what);
}

int32_t RowCells::Id(std::string_view column, const std::function<bool(int32_t)>& exists,
                     std::string_view what) const {
    // The full range replaces the default 0..kMaxAmount because a row key may be negative;
    // `exists` alone decides.
    const int32_t id = Int(column, INT32_MIN, INT32_MAX);
    if (!exists(id)) Fail(column, "no " + std::string(what) + " " + std::to_string(id));
    return id;
}

}  // namespace qv
