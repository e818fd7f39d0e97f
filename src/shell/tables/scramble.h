#pragma once
// Scrambling of the shipped table resources. Before every 29th text byte
// (indices 0, 29, 58, ...) one filler byte is inserted, and each text byte is
// XORed with a 113-byte key; N text bytes become N + ceil(N / 29) bytes. The
// game only unscrambles; the table build tool scrambles. Both link the same
// key, so a change of key needs a rebuild of the resources.
// Threading: pure functions.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace qv::Util {

// Period of the filler bytes.
inline constexpr std::size_t addidx = 29;

// Size of N scrambled text bytes.
constexpr std::size_t ScrambledSize(std::size_t n) {
    return n + (n + addidx - 1) / addidx;
}

std::vector<uint8_t> Scramble(std::span<const uint8_t> text);

// Unscrambles in place: the text ends up at the front of `data`; returns its
// length. Never reads past the data, even when the data is cut short.
std::size_t Unscramble(std::span<uint8_t> data);
// The same, shrinking the vector to the text.
void Unscramble(std::vector<uint8_t>& data);

}  // namespace qv::Util
