#pragma once
// Numbers written in table cells, read the same way on every machine.
// A number may have white space (space, tab, CR, LF, VT, FF) around it and one
// leading sign; the rest of the text must be the number and nothing else.
// Decimal only, "." as the decimal point, no locale, no hex, no nan or inf.
// Threading: pure functions.
#include <cstdint>
#include <optional>
#include <string_view>

namespace qv::Util {

std::string_view TrimSpace(std::string_view s);
std::optional<int32_t> ParseInt32(std::string_view s);
// "-" is refused, even for "-0".
std::optional<uint32_t> ParseUInt32(std::string_view s);
// Finite values only; out-of-range values are refused, not clamped.
std::optional<float> ParseFloat(std::string_view s);

}  // namespace qv::Util
