/*
 * Adds UIWanted to the component registry and does nothing else.
 */
#include "economy/wanted/register_wanted.h"

#include "economy/wanted/ui_wanted.h"
#include "platform/core/component_registry.h"

namespace qv {

void RegisterWantedComponents() {
    ComponentRegistry::Get().Add<UIWanted>();
}

}  // namespace qv
