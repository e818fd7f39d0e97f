#pragma once
namespace qv {
// Registers the level run: LvlsConfig and the level scene objects with the
// registry, the "chapters"/"chapters_h" and "npc" table receivers, and the
// run's side of BattleHooks.
void RegisterRunComponents();
}  // namespace qv
