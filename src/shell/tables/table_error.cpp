#include "shell/tables/table_error.h"

namespace qv {

namespace {

std::string Compose(const std::string& table, const std::string& reason, const std::string& line,
                    int lineNo) {
    std::string msg = "table";
    if (!table.empty()) msg += " \"" + table + "\"";
    if (lineNo > 0) msg += ", line " + std::to_string(lineNo);
    msg += ": " + reason;
    if (lineNo > 0 || !line.empty()) msg += ": " + line;
    return msg;
}

}  // namespace

// The base is initialized first, so Compose reads the strings before the members move them away.
TableError::TableError(std::string table, std::string reason, std::string line, int lineNo)
    : std::runtime_error(Compose(table, reason, line, lineNo)),
      table_(std::move(table)),
      reason_(std::move(reason)),
      line_(std::move(line)),
      lineNo_(lineNo) {}

TableError::TableError(OwnText, std::string table, std::string reason, std::string text)
    : std::runtime_error(text), table_(std::move(table)), reason_(std::move(reason)), lineNo_(0) {}

}  // namespace qv
