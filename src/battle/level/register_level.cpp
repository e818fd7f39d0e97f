/*
 * Adds the component types used by a level's scene objects to the shared ComponentRegistry in one
 * call; a new level component needs its include and its own Add line here.
 */
#include "battle/level/register_level.h"

#include "battle/level/lvl_gate.h"
#include "battle/level/lvl_plane_trigger.h"
#include "battle/level/lvl_triggers.h"
#include "battle/level/lvl_walk_mesh.h"
#include "battle/level/npc.h"
#include "battle/level/way_on_arrow.h"
#include "platform/core/component_registry.h"

namespace qv {

void RegisterLevelComponents() {
    auto& r = ComponentRegistry::Get();
    r.Add<LvlEnterTrigger>();
    r.Add<LvlCamDirLerp>();
    r.Add<LvlPlaneTrigger>();
    r.Add<LvlPlaneSeat>();
    r.Add<LvlGate>();
    r.Add<LvlConfig>();
    r.Add<Npc>();
    r.Add<LvlFloor>();
    r.Add<LvlWalkMesh>();
    r.Add<WayOnArrow>();
}

}  // namespace qv
