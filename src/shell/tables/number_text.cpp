/*
 * Turns the text of a cell into a number, or into nothing when any part of it does not fit. Each
 * parser trims the white space, drops one plus sign and lets from_chars read the rest, which must
 * be used up to its last character.
 */
#include "shell/tables/number_text.h"

#include <cmath>

#include "platform/core/charconv.h"

namespace qv::Util {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Removes one leading "+"; fails on "+-..." and on an empty rest.
bool DropPlus(std::string_view& s) {
    // from_chars takes a leading "-" but no "+", so the plus goes here. Without the second test
    // "+-5" would read as -5.
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        if (!s.empty() && s.front() == '-') return false;
    }
    return !s.empty();
}

template <class T>
std::optional<T> ParseWhole(std::string_view s) {
    s = TrimSpace(s);
    if (!DropPlus(s)) return std::nullopt;
    T v{};
    const char* end = s.data() + s.size();
    auto [p, ec] = num::from_chars(s.data(), end, v);
    // "12a" stops at the "a" and so leaves p short of end; "3000000000" as int32_t sets ec.
    if (ec != std::errc() || p != end) return std::nullopt;
    return v;
}

}  // namespace

std::string_view TrimSpace(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

std::optional<int32_t> ParseInt32(std::string_view s) {
    return ParseWhole<int32_t>(s);
}

std::optional<uint32_t> ParseUInt32(std::string_view s) {
    // from_chars for unsigned types already refuses a "-".
    return ParseWhole<uint32_t>(s);
}

std::optional<float> ParseFloat(std::string_view s) {
    s = TrimSpace(s);
    if (!DropPlus(s)) return std::nullopt;
    // Only digits, one sign, ".", and an exponent: keeps "inf", "nan" and hex out.
    for (char c : s) {
        // Only the characters are checked, not their order: "1-2" passes here and is refused
        // below, where from_chars stops at the "-".
        bool ok =
            (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
        if (!ok) return std::nullopt;
    }
    float v = 0;
    const char* end = s.data() + s.size();
    auto [p, ec] = num::from_chars(s.data(), end, v, std::chars_format::general);
    if (ec != std::errc() || p != end || !std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace qv::Util
