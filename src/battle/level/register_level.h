#pragma once
namespace qv {
// Registers the level scene objects (entrances, carrier, gates, arrows,
// camera turns, NPCs, floors and the walk mesh) with the registry.
void RegisterLevelComponents();
}  // namespace qv
