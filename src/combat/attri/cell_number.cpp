/*
 * Parses into a local float and copies it to the caller only when the number is finite and uses up
 * the whole text.
 */
#include "combat/attri/cell_number.h"

#include <cmath>
#include <system_error>

#include "platform/core/charconv.h"

namespace qv {

bool ReadCellFloat(std::string_view text, float& out) {
    if (text.empty()) return false;
    float f = 0.f;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = num::from_chars(text.data(), end, f, std::chars_format::fixed);
    if (ec != std::errc{} || ptr != end || !std::isfinite(f)) return false;
    out = f;
    return true;
}

}  // namespace qv
