#pragma once
// Checks of the cells a table gives, made where the table loads.
//
// CellError names the table, the row and the column of a bad cell; its text
// is "table:row:column: message", the form designers read in the log and in
// `quivra-tables check`. A reader that can leave a bad row out (a reward, a
// pack, a prize) reports it through TableProblems::Skipped and goes on; a
// table the game cannot run without throws the CellError and stops the load.
//
// RowCells reads one row's cells with their bounds: every count, price and
// grant is a whole number within 0..kMaxAmount unless the caller states
// other bounds, and an id must name a row of the table it refers to.
//
// Lifetime: TableProblems keeps what was reported until it is taken (the
// checker) or cleared. Threading: main thread (table loads).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/tables/sd_table.h"
#include "shell/tables/table_error.h"

namespace qv {

// The largest count, price or grant a table may state.
inline constexpr int32_t kMaxAmount = 100'000'000;

class CellError : public TableError {
  public:
    CellError(std::string table, int32_t row, std::string column, std::string message);
    int32_t row() const { return row_; }
    const std::string& column() const { return column_; }
    const std::string& message() const { return message_; }
    // "table:row:column: message".
    std::string Text() const;

  private:
    int32_t row_;
    std::string column_, message_;
};

namespace TableProblems {
// A row (or one reward of it) left out: logs the problem as an error and
// keeps it for whoever takes the list.
void Skipped(const CellError& e);
// Everything reported since the last Take or Clear, oldest first.
std::vector<CellError> Take();
void Clear();
}  // namespace TableProblems

class RowCells {
  public:
    RowCells(std::string table, int32_t key, const SdRecord& row)
        : table_(std::move(table)), key_(key), row_(row) {}

    // A whole number in lo..hi; an empty or missing cell is an error.
    int32_t Int(std::string_view column, int32_t lo = 0, int32_t hi = kMaxAmount) const;
    // The same, with `fallback` for an empty or missing cell.
    int32_t IntOr(std::string_view column, int32_t fallback, int32_t lo = 0,
                  int32_t hi = kMaxAmount) const;
    // A decimal number in lo..hi.
    float Number(std::string_view column, float lo, float hi) const;
    // A whole number that is a row key of `of` (`what` names it in the error:
    // "equipment", "material", ...).
    int32_t Id(std::string_view column, const SdTable& of, std::string_view what) const;
    // The same against any set of ids.
    int32_t Id(std::string_view column, const std::function<bool(int32_t)>& exists,
               std::string_view what) const;
    std::string Text(std::string_view column) const { return row_.Get(column); }

    [[noreturn]] void Fail(std::string_view column, std::string message) const;
    int32_t key() const { return key_; }
    const std::string& table() const { return table_; }

  private:
    std::string table_;
    int32_t key_;
    const SdRecord& row_;
};

}  // namespace qv
