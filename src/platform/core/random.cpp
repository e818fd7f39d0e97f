/*
 * Draws pseudo-random numbers from one process-wide generator; Range and RangeInt both go through
 * Value(), so a source set by SetSource scripts all three.
 */
#include "platform/core/random.h"

#include <random>

namespace qv::rnd {
namespace {
std::mt19937_64 g_gen{1};
std::function<float()> g_src;
uint64_t g_draws = 0;
}  // namespace

void Seed(uint64_t seed) {
    g_gen.seed(seed);
    g_draws = 0;
}

float Value() {
    if (g_src) return g_src();
    ++g_draws;
    // 24 random bits give every float in [0, 1) the same spacing.
    return float(g_gen() >> 40) * (1.0f / 16777216.0f);
}

float Range(float lo, float hi) {
    return lo + (hi - lo) * Value();
}

int RangeInt(int lo, int hi) {
    if (hi <= lo) return lo;
    int v = lo + int(Value() * float(hi - lo));
    // A scripted 1 would give hi itself: RangeInt(0, 6) computes 6 and returns 5.
    return v >= hi ? hi - 1 : v;
}

uint64_t Draws() {
    return g_draws;
}

void SetSource(std::function<float()> src) {
    g_src = std::move(src);
}

}  // namespace qv::rnd
