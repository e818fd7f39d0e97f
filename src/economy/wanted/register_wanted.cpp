/*
 * Hands the UIWanted type to the registry that ComponentRegistry::Get() returns.
 */
#include "economy/wanted/register_wanted.h"

#include "economy/wanted/ui_wanted.h"
#include "platform/core/registry.h"

namespace qv {

void RegisterWantedComponents() {
    ComponentRegistry::Get().Add<UIWanted>();
}

}  // namespace qv
