/*
 * Adds the sign-in calendar's one component, UIDaySign, to the shared component registry.
 */
#include "economy/daysign/register_day_sign.h"

#include "economy/daysign/ui_day_sign.h"
#include "platform/core/component_registry.h"

namespace qv {

void RegisterDaySignComponents() {
    ComponentRegistry::Get().Add<UIDaySign>();
}

}  // namespace qv
