#pragma once
// Registers the melee, movement and area skill kinds ("near", "penghuo",
// "moverot", "jumpatk", "fsm", "knockhit", "drag", "droprock") with the
// monster-skill table. Run once at start-up, before the tables are read.
// Threading: main thread only.

namespace qv {

void RegisterMeleeKinds();

}  // namespace qv
