/*
 * Hooks the drops into start-up; the box table is handed over as a receiver, so its rows are read
 * when that table is delivered, not during this call.
 */
#include "battle/drops/register_drops.h"

#include "battle/drops/drop_collect.h"
#include "battle/drops/drop_mgr.h"
#include "battle/drops/drop_rates.h"
#include "battle/perks/ui_skill_sel.h"
#include "combat/actor/actor.h"
#include "platform/core/component_registry.h"
#include "shell/main.h"
#include "shell/static_data_mgr.h"

namespace qv {

void RegisterDropsComponents() {
    ComponentRegistry::Get().Add<DropCollect>();
    StaticDataMgr::SetReceiver("tboxdrop", [](const SdTable& t) { RollBoxDropSD::read(t); });
    DropMgr::ConnectModifiers();
}

}  // namespace qv
