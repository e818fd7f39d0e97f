/*
 * Adds Animation and UnitMotion to the one component registry that ComponentRegistry::Get returns.
 */
#include "platform/anim/register_anim.h"

#include "platform/anim/animation.h"
#include "platform/anim/unit_motion.h"
#include "platform/core/component_registry.h"

namespace qv {
void RegisterAnimComponents() {
    ComponentRegistry::Get().Add<Animation>();
    ComponentRegistry::Get().Add<UnitMotion>();
}
}  // namespace qv
