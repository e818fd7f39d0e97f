/*
 * Adds the talk screen's component type to the component registry at start-up.
 */
#include "economy/npc/register_npc.h"

#include "economy/npc/ui_npc_talk.h"
#include "platform/core/component_registry.h"

namespace qv {

void RegisterNpcComponents() {
    ComponentRegistry::Get().Add<UINpcTalk>();
}

}  // namespace qv
