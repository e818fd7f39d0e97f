#include "progression/register_progression.h"

#include "platform/core/registry.h"
#include "progression/bag/equip_wear.h"

namespace qv {

void RegisterProgressionComponents() {
    auto& r = ComponentRegistry::Get();
    r.Add<WornEquips>();
    r.Add<PetOfPiece>();
}

}  // namespace qv
