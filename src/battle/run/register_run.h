#pragma once
namespace qv {
// Registers the level run: LvlsConfig and the level scene objects with the
// registry and the "chapters"/"chapters_h" table receivers (the "npc" rows
// reach Npc::table through their owner, the NPC talks).
void RegisterRunComponents();
}  // namespace qv
