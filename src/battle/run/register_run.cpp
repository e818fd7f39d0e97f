/*
 * Adds LvlsConfig to the component registry, then leaves the level components and the chapter
 * table to their own registration functions.
 */
#include "battle/run/register_run.h"

#include "battle/level/register_level.h"
#include "battle/run/battle_run.h"
#include "battle/run/chapter_sd.h"
#include "battle/run/lvls_config.h"
#include "platform/core/component_registry.h"

namespace qv {

void RegisterRunComponents() {
    ComponentRegistry::Get().Add<LvlsConfig>();
    RegisterLevelComponents();
    ChapterSD::Register();
}

}  // namespace qv
