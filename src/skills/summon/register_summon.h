#pragma once
// Registers the summoning kind ("summoner") with the monster-skill table.
// Lifetime: call once at start-up, with the other skill kinds.
// Threading: main thread only.
namespace qv {
void RegisterSummonKinds();
}  // namespace qv
