#include "economy/tboxes/register_tboxes.h"

#include "economy/tboxes/ui_tboxes.h"
#include "platform/core/registry.h"

namespace qv {

void RegisterTBoxesComponents() {
    ComponentRegistry::Get().Add<UITBoxes>();
}

}  // namespace qv
