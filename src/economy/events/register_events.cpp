/*
 * Adds UIEvents to the one ComponentRegistry that ComponentRegistry::Get() hands out.
 */
#include "economy/events/register_events.h"

#include "economy/events/ui_events.h"
#include "platform/core/component_registry.h"

namespace qv {

void RegisterEventsComponents() {
    ComponentRegistry::Get().Add<UIEvents>();
}

}  // namespace qv
