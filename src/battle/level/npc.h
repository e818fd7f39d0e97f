#pragma once
// Npc: an NPC standing on a cleared level. When the hero comes within the
// row's talk distance (ground plane) it turns to him and opens its talk once,
// but not while the game stands still or a perk choice is about to open.
// The level run spawns NPCs (LvlsConfig, under the level's "npc" child) and
// removes them all at the next level entry and when the chapter is left.
// Lifetime: a component on the spawned NPC object; `allNpc` holds weak
// handles. Threading: main thread only.
#include <functional>
#include <vector>

#include "platform/core/field_visitor.h"
#include "shell/tables/sd_table.h"

namespace qv {

class Npc : public Component {
  public:
    QV_COMPONENT(Npc)
    int id = 0;
    SdRecord mSd;
    float talkdist = 0;
    bool onDestroyRmv = true;
    static std::vector<Ref<GameObject>> allNpc;
    // The NPC table (filled when the tables load).
    static SdTable table;

    const SdRecord& sd() const { return mSd; }
    // False (logged) when the row's talk distance is not a number.
    bool Init(int npcId, const SdRecord& row);
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    static void ClearAllNpc();
};

}  // namespace qv
