#pragma once
namespace qv {
// Registers the level run: LvlsConfig and the level scene objects with the
// registry and the "chapters"/"chapters_h" and "npc" table receivers.
void RegisterRunComponents();
}  // namespace qv
