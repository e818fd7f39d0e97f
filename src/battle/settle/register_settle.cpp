/*
 * Hands the UIJieShuan and UIPause types to the shared component registry, with no other setup.
 */
#include "battle/settle/register_settle.h"

#include "battle/settle/ui_jie_shuan.h"
#include "battle/settle/ui_pause.h"
#include "platform/core/component_registry.h"

namespace qv {

void RegisterSettleComponents() {
    auto& r = ComponentRegistry::Get();
    r.Add<UIJieShuan>();
    r.Add<UIPause>();
}

}  // namespace qv
