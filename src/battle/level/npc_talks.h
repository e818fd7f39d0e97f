#pragma once
// NpcTalks: what a level NPC asks of the events screen above the battle:
// open its talk. Without a provider an NPC has nothing to say.
// Lifetime: the provider lives for the whole run. Threading: main thread.
#include "platform/core/seam.h"

namespace qv {

class Npc;

struct NpcTalks {
    virtual ~NpcTalks() = default;
    virtual void OpenTalk(Npc& npc) = 0;
};
QV_SEAM(NpcTalks, "level NPC talks");

}  // namespace qv
