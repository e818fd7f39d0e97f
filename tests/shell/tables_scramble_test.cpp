/*
 * Checks the size rule, the round trip and the handling of cut data in Util::Scramble and
 * Util::Unscramble. Scrambled data is a run of blocks, each one filler byte followed by up to 29
 * bytes of text. Unscramble works in place and shortens the vector it is given.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "shell/tables/scramble.h"

namespace qv {
namespace {

std::vector<uint8_t> RandomBytes(std::size_t n, uint32_t seed) {
    // A fixed seed gives the same bytes on each run, so a failing length can be repeated.
    std::mt19937 gen(seed);
    std::vector<uint8_t> v(n);
    for (auto& b : v) b = static_cast<uint8_t>(gen());
    return v;
}

TEST(TablesScramble, SizeGrowsByOneFillerPer29Bytes) {
    // The size is n plus n / 29 rounded up: 59 bytes need 3 fillers, which makes 62.
    const std::pair<std::size_t, std::size_t> sizes[] = {{1, 2},   {28, 29}, {29, 30},  {30, 32},
                                                         {58, 60}, {59, 62}, {290, 300}};
    for (auto [n, expected] : sizes) {
        SCOPED_TRACE(n);
        EXPECT_EQ(Util::ScrambledSize(n), expected);
        EXPECT_EQ(Util::Scramble(RandomBytes(n, 1)).size(), expected);
    }
}

TEST(TablesScramble, RoundTripsEveryLength) {
    std::vector<std::size_t> lengths;
    for (std::size_t n = 1; n <= 300; ++n) lengths.push_back(n);
    for (std::size_t n : {1000u, 4096u, 65537u}) lengths.push_back(n);
    for (std::size_t n : lengths) {
        SCOPED_TRACE(n);
        const auto text = RandomBytes(n, static_cast<uint32_t>(n));
        auto data = Util::Scramble(text);
        Util::Unscramble(data);
        ASSERT_EQ(data, text);
    }
}

TEST(TablesScramble, HidesTheTextAndIgnoresFillerValues) {
    const std::vector<uint8_t> text(200, 'a');
    auto data = Util::Scramble(text);
    // The key varies along the text, so a run of one letter does not survive.
    std::size_t plain = 0;
    for (uint8_t b : data) plain += b == 'a';
    EXPECT_LT(plain, 10u);

    // Fillers sit at 0, 30, 60 and so on; changing them must not change the text.
    for (std::size_t r = 0; r < data.size(); r += 30) data[r] ^= 0x5A;  // the fillers
    Util::Unscramble(data);
    EXPECT_EQ(data, text);
}

TEST(TablesScramble, CutShortDataStaysInsideTheBuffer) {
    const auto text = RandomBytes(30, 7);
    auto full = Util::Scramble(text);                           // 32 bytes: filler, 29, filler, 1
    // The second block has lost its only text byte, so just the first 29 bytes come back.
    std::vector<uint8_t> cut(full.begin(), full.begin() + 31);  // ends on a filler
    Util::Unscramble(cut);
    EXPECT_EQ(cut, std::vector<uint8_t>(text.begin(), text.begin() + 29));

    std::vector<uint8_t> one{0x42};
    Util::Unscramble(one);
    EXPECT_TRUE(one.empty());
    std::vector<uint8_t> none;
    Util::Unscramble(none);
    EXPECT_TRUE(none.empty());
}

}  // namespace
}  // namespace qv
