#pragma once
// The passing effects (muzzle flashes, sparks, the level-up burst, the
// revive glow, pickups flying to their counters) are played only when frames
// are drawn: a headless run has no provider, so every effect call is nothing
// and costs nothing. Safe to call again (tests do).
namespace qv {

void ProvideEffects(bool drawn);

}  // namespace qv
