/*
 * Adds the stamina timer and the buy-stamina screen to the component registry, so both types are
 * known to it.
 */
#include "economy/stamina/register_stamina.h"

#include "economy/stamina/tili_add_timer.h"
#include "economy/stamina/ui_buy_tili.h"
#include "platform/core/component_registry.h"

namespace qv {

void RegisterStaminaComponents() {
    auto& r = ComponentRegistry::Get();
    r.Add<TiliAddTimer>();
    r.Add<UIBuyTiLi>();
}

}  // namespace qv
