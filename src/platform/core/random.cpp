/*
 * Draws numbers from one shared generator or, while a source is set, from that function, which
 * Range() and RangeInt() also reach through Value().
 */
#include "platform/core/random.h"

#include <random>

namespace qv::rnd {
namespace {
std::mt19937_64 g_gen{1};
std::function<float()> g_src;
}  // namespace

void Seed(uint64_t seed) {
    g_gen.seed(seed);
}

float Value() {
    if (g_src) return g_src();
    // 24 random bits give every float in [0, 1) the same spacing.
    return float(g_gen() >> 40) * (1.0f / 16777216.0f);
}

float Range(float lo, float hi) {
    return lo + (hi - lo) * Value();
}

int RangeInt(int lo, int hi) {
    if (hi <= lo) return lo;
    int v = lo + int(Value() * float(hi - lo));
    // A scripted draw of 1 would reach hi: with lo 3 and hi 7, 3 + 4 = 7 becomes 6.
    return v >= hi ? hi - 1 : v;
}

void SetSource(std::function<float()> src) {
    g_src = std::move(src);
}

}  // namespace qv::rnd
