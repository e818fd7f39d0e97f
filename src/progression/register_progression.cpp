/*
 * Adds the component types for worn equipment, the bag, compose and talents to the registry that
 * ComponentRegistry::Get returns. The one function does it all, and the registry holds the result.
 */
#include "progression/register_progression.h"

#include "platform/core/component_registry.h"
#include "progression/bag/equip_wear.h"
#include "progression/bag/press_shrink.h"
#include "progression/bag/ui_equip_tip.h"
#include "progression/bag/ui_item_bag.h"
#include "progression/compose/ui_compose.h"
#include "progression/talents/ui_inborn.h"

namespace qv {

void RegisterProgressionComponents() {
    auto& r = ComponentRegistry::Get();
    r.Add<WornEquips>();
    r.Add<PetOfPiece>();
    r.Add<PressShrink>();
    r.Add<UIItemBag>();
    r.Add<UIEquipTip>();
    r.Add<UICompose>();
    r.Add<UIInborn>();
}

}  // namespace qv
