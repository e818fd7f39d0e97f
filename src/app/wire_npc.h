#pragma once
// The level NPCs' talks: the NPC table's receiver and the NpcTalks seam the
// level's NPCs speak through, answered by the NPC talk screen.
// Threading: main thread, at start-up.
namespace qv {
void WireNpc();
}
