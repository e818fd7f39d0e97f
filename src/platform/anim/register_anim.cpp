#include "platform/anim/register_anim.h"

#include "platform/anim/animation.h"
#include "platform/core/registry.h"

namespace qv {
void RegisterAnimComponents() {
    ComponentRegistry::Get().Add<Animation>();
}
}  // namespace qv
