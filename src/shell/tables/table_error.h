#pragma once
// The error raised when a table cannot be read: it names the table, the line
// number and the offending line. Loading a table stops at the first error.
// Threading: plain value.
#include <stdexcept>
#include <string>

namespace qv {

class TableError : public std::runtime_error {
  public:
    // `lineNo` counts physical lines from 1; 0 when the error has no line.
    TableError(std::string table, std::string reason, std::string line = {}, int lineNo = 0);

    const std::string& table() const { return table_; }
    const std::string& reason() const { return reason_; }
    const std::string& line() const { return line_; }
    int lineNo() const { return lineNo_; }

  protected:
    // For errors that compose their own text (`what()` is `text`).
    struct OwnText {};
    TableError(OwnText, std::string table, std::string reason, std::string text);

  private:
    std::string table_, reason_, line_;
    int lineNo_;
};

}  // namespace qv
