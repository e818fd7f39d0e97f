/*
 * Runs num::ParseDecimal and std::from_chars side by side over a table of texts and fails on a
 * difference in error code, stopping point or value. SameAsStd makes one comparison, and the test
 * calls it for each text in three formats, as float and as double. The library's answer is the
 * reference, so a new case needs only its text, with no expected number.
 */
#include "platform/core/charconv.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <string>

namespace qv {
namespace {

// The browser build parses table numbers with the fallback; it must read
// every text exactly as std::from_chars does on the desktop: the same value
// to the bit, the same end and the same error.
template <class F>
void SameAsStd(const std::string& text, std::chars_format fmt) {
    // No text in the table reads as -7, so a parser that reports success without storing a result
    // shows up as a wrong value.
    F want = F(-7), got = F(-7);
    auto a = std::from_chars(text.data(), text.data() + text.size(), want, fmt);
    auto b = num::ParseDecimal(text.data(), text.data() + text.size(), got, fmt);
    EXPECT_EQ(a.ec, b.ec) << '"' << text << '"';
    EXPECT_EQ(a.ptr - text.data(), b.ptr - text.data()) << '"' << text << '"';
    // Bits are compared because == would take -0 for 0. After an error the values are not
    // compared, and a NaN need only be matched by some NaN, whatever its bits.
    if (a.ec == std::errc() && !std::isnan(want)) {
        if constexpr (sizeof(F) == 4)
            EXPECT_EQ(std::bit_cast<uint32_t>(want), std::bit_cast<uint32_t>(got)) << text;
        else
            EXPECT_EQ(std::bit_cast<uint64_t>(want), std::bit_cast<uint64_t>(got)) << text;
    }
    if (a.ec == std::errc() && std::isnan(want)) EXPECT_TRUE(std::isnan(got)) << text;
}

TEST(Charconv, TheFallbackReadsAsFromChars) {
    const char* texts[] = {"0",
                           "-0",
                           "1",
                           "12.5",
                           "-3.25",
                           ".5",
                           "5.",
                           "0.1",
                           "0.3",
                           "3.4028235e38",
                           "1e39",
                           "1e-50",
                           "2.5e3",
                           "2.5E-3",
                           "7e",
                           "7e+",
                           "1.2.3",
                           "+1",
                           " 1",
                           "",
                           "-",
                           ".",
                           "abc",
                           "12abc",
                           "inf",
                           "-INF",
                           "Infinity",
                           "infin",
                           "nan",
                           "NaN(1)",
                           "0x10",
                           "1e5x",
                           "123456789012345678901234567890",
                           "0.000000000000000000000000000000000000000000001"};
    // The format can change where reading stops: for 1e5x, general reads 100000 and stops at x,
    // while fixed reads 1 and stops at e.
    for (const char* t : texts)
        for (auto fmt : {std::chars_format::general, std::chars_format::fixed,
                         std::chars_format::scientific}) {
            // Both widths matter for range: 1e39 is too large for a float but fits a double.
            SameAsStd<float>(t, fmt);
            SameAsStd<double>(t, fmt);
        }
}

}  // namespace
}  // namespace qv
