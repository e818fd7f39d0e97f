#include "battle/run/register_run.h"

#include "battle/level/npc.h"
#include "battle/level/register_level.h"
#include "battle/run/battle_run.h"
#include "battle/run/chapter_sd.h"
#include "battle/run/lvls_config.h"
#include "platform/core/registry.h"
#include "shell/static_data_mgr.h"

namespace qv {

void RegisterRunComponents() {
    ComponentRegistry::Get().Add<LvlsConfig>();
    RegisterLevelComponents();
    ChapterSD::Register();
    StaticDataMgr::SetReceiver("npc", [](const SdTable& t) { Npc::table = t; });
}

}  // namespace qv
