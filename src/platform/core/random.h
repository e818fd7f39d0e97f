#pragma once
// The game's one source of randomness, seeded from --seed so runs and tests
// are reproducible. Lifetime: process-wide. Threading: main thread only.
#include <cstdint>
#include <functional>

namespace qv::rnd {

void Seed(uint64_t seed);
// Uniform in [0, 1): a chance of 1 always lands.
float Value();
// Uniform float in [lo, hi).
float Range(float lo, float hi);
// Uniform integer in [lo, hi) (hi exclusive, like the engine's integer range);
// returns lo when hi <= lo.
int RangeInt(int lo, int hi);

// Tests script the draws: every Value() returns the next number from `src`.
// Pass nullptr to go back to the seeded generator.
// Numbers drawn from the seeded generator since the last Seed() (a replay's
// state check: two runs that drew differently have parted).
uint64_t Draws();

void SetSource(std::function<float()> src);

}  // namespace qv::rnd
