#pragma once
// Registers the combat components (units, actions, bars, hit numbers,
// bodies, and the animation player) and connects the unit tables.
// Lifetime: call once at start-up on the main thread, before content loads
// and before the tables load.
namespace qv {
void RegisterCombatComponents();
}  // namespace qv
