/*
 * Adds the treasure-box page and its result screen to the component registry.
 */
#include "economy/tboxes/register_tboxes.h"

#include "economy/tboxes/ui_tbox_result.h"
#include "economy/tboxes/ui_tboxes.h"
#include "platform/core/component_registry.h"

namespace qv {

void RegisterTBoxesComponents() {
    ComponentRegistry::Get().Add<UITBoxes>();
    ComponentRegistry::Get().Add<UITBoxResult>();
}

}  // namespace qv
