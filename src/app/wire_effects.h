#pragma once
// The passing effects (muzzle flashes, sparks, the level-up burst, the
// revive glow, pickups flying to their counters): one player provides
// EffectsOut for the process, and plays only once the run is known to draw
// frames; a headless run leaves it off, so every effect call is nothing and
// costs nothing. Safe to call again (tests do).
namespace qv {

// Provides the player, not playing yet.
void WireEffects();
// Switches playing on for a run that draws frames (off for headless).
void DrawEffects(bool drawn);

}  // namespace qv
