/*
 * Parses floats and doubles by scanning the text by hand for the longest number std::from_chars
 * would accept, then letting strtof or strtod convert just that piece. The public functions are
 * thin calls into Parse, which returns where the number ended together with an error code. `value`
 * is written only when the parse succeeds.
 */
#include "platform/core/charconv.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace qv::num {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Case-insensitive prefix match of `word` at [p, last).
bool Word(const char* p, const char* last, const char* word) {
    // `word` must be in lower case: or-ing 0x20 lowers only the input, so 'I' (0x49) becomes 'i'
    // (0x69).
    for (; *word; ++word, ++p)
        if (p == last || (*p | 0x20) != *word) return false;
    return true;
}

template <class F>
std::from_chars_result Parse(const char* first, const char* last, F& value, std::chars_format fmt) {
    const char* p = first;
    const bool negative = p < last && *p == '-';
    if (negative) ++p;
    if (Word(p, last, "inf")) {
        // The longer word is tried as well: "INFINITY" ends after 8 characters, "infinite" after
        // 3.
        const char* end = Word(p, last, "infinity") ? p + 8 : p + 3;
        value = negative ? -std::numeric_limits<F>::infinity() : std::numeric_limits<F>::infinity();
        return {end, {}};
    }
    if (Word(p, last, "nan")) {
        // "nan(chars)" with letters, digits and "_" inside.
        const char* end = p + 3;
        if (end < last && *end == '(') {
            const char* q = end + 1;
            while (q < last &&
                   (IsDigit(*q) || ((*q | 0x20) >= 'a' && (*q | 0x20) <= 'z') || *q == '_'))
                ++q;
            // Without the closing bracket only the plain "nan" is consumed: for "nan(x" the result
            // points at the "(".
            if (q < last && *q == ')') end = q + 1;
        }
        value = std::numeric_limits<F>::quiet_NaN();
        return {end, {}};
    }
    const char* digits = p;
    while (p < last && IsDigit(*p)) ++p;
    bool any = p > digits;
    if (p < last && *p == '.') {
        const char* frac = ++p;
        while (p < last && IsDigit(*p)) ++p;
        any = any || p > frac;
    }
    if (!any) return {first, std::errc::invalid_argument};
    bool exponent = false;
    if (fmt != std::chars_format::fixed && p < last && (*p == 'e' || *p == 'E')) {
        const char* e = p + 1;
        if (e < last && (*e == '+' || *e == '-')) ++e;
        const char* expDigits = e;
        while (e < last && IsDigit(*e)) ++e;
        // An exponent counts only with digits: "1.5e+" gives 1.5 with the result pointing at the
        // "e", or an error when the format is scientific.
        if (e > expDigits) {
            p = e;
            exponent = true;
        }
    }
    if (fmt == std::chars_format::scientific && !exponent)
        return {first, std::errc::invalid_argument};
    // The range need not end in a null, and strtof would read further than the scan did: in "0x10"
    // the scan stops after the "0", while strtof knows hex.
    const std::string text(first, p);
    // The C functions set errno but never clear it, so an old ERANGE would be taken for this
    // call's.
    errno = 0;
    F v;
    if constexpr (sizeof(F) == sizeof(float))
        v = std::strtof(text.c_str(), nullptr);
    else
        v = std::strtod(text.c_str(), nullptr);
    // Out of range is a result that overflowed or came to zero; a
    // subnormal value is a value.
    if (errno == ERANGE && (v == 0 || std::isinf(v))) return {p, std::errc::result_out_of_range};
    value = v;
    return {p, {}};
}

}  // namespace

std::from_chars_result ParseDecimal(const char* first, const char* last, float& value,
                                    std::chars_format fmt) {
    return Parse(first, last, value, fmt);
}
std::from_chars_result ParseDecimal(const char* first, const char* last, double& value,
                                    std::chars_format fmt) {
    return Parse(first, last, value, fmt);
}

#ifndef __cpp_lib_to_chars
std::from_chars_result from_chars(const char* first, const char* last, float& value,
                                  std::chars_format fmt) {
    return Parse(first, last, value, fmt);
}
std::from_chars_result from_chars(const char* first, const char* last, double& value,
                                  std::chars_format fmt) {
    return Parse(first, last, value, fmt);
}
#endif

}  // namespace qv::num
