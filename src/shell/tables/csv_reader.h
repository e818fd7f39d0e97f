#pragma once
// Reads the game's comma-separated table files into SdTable.
//
// Format: the text is split into lines at every CR and LF, and empty lines are
// dropped. Lines 1-3 are the header: line 1 names the columns (split at every
// comma, no quoting); lines 2 and 3 are free comments. Each further line is a
// row: its first cell is the row key (a signed 32-bit decimal integer), the
// n-th further cell goes under the n-th further column name. A cell that
// starts with a double quote runs up to the first double quote followed by a
// comma or ending the line (no escaping of doubled quotes). A trailing comma
// adds no cell; an empty cell between two commas is stored as the empty text.
// Errors (a bad key, more cells than columns, an unclosed quote, missing
// header lines) throw TableError and nothing of the table is returned.
// A table loaded for the game has every "^" of its texts (the tables' line
// break) turned into a new line; ExplainString keeps the cells as written.
//
// Lifetime: stateless. Threading: ExplainString and getSeg are pure;
// LoadExcelFormTxt reads the resource store and so runs on the main thread.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "shell/tables/sd_table.h"
#include "shell/tables/table_error.h"

namespace qv {

class CSVReader {
  public:
    // Loads a table by resource path (e.g. "db/hero"): the scrambled byte
    // resource normally, the plain file Assets/Game/Config/<cfgName>.csv (or
    // the file `cfgName` itself when `isFullName`) in development mode. Errors
    // are written to the error log and rethrown as TableError.
    // Every "^" in the cells of `table` becomes a new line.
    static void LineBreaks(SdTable& table);
    static SdTable LoadExcelFormTxt(const std::string& cfgName,
                                    std::vector<std::string>* outhead = nullptr,
                                    bool isFullName = false);

    // Text to table. `outhead`, when given, receives the three header lines
    // (only when the whole table reads). `tableName` names the table in errors.
    static SdTable ExplainString(std::string_view text, std::vector<std::string>* outhead = nullptr,
                                 std::string_view tableName = {});

    // Reads the cell starting at `seek` in `line` and moves `seek` to the start
    // of the next cell (at most line.size(), which ends the row). Throws
    // TableError (without table or line number) for an unclosed quote.
    static std::string getSeg(std::size_t& seek, std::string_view line);
};

}  // namespace qv
