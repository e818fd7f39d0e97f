#pragma once
// Reading a float from a table cell: locale-independent, the whole text must
// be the number, no nan or inf.
// Lifetime: stateless. Threading: any thread.
#include <string_view>

namespace qv {

// Decimal number with optional sign, digits and "." (no exponent). False,
// out untouched, for anything else, including an empty text.
bool ReadCellFloat(std::string_view text, float& out);

}  // namespace qv
