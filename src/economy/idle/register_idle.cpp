/*
 * Adds UIGuaJi to the one ComponentRegistry that ComponentRegistry::Get() hands out.
 */
#include "economy/idle/register_idle.h"

#include "economy/idle/ui_gua_ji.h"
#include "platform/core/component_registry.h"

namespace qv {

void RegisterIdleComponents() {
    ComponentRegistry::Get().Add<UIGuaJi>();
}

}  // namespace qv
