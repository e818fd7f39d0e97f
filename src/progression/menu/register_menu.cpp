/*
 * Adds the three menu component types to the shared component registry in one call; it keeps no
 * state of its own.
 */
#include "progression/menu/register_menu.h"

#include "platform/core/component_registry.h"
#include "progression/menu/main_view.h"
#include "progression/menu/map_sel_view.h"
#include "progression/menu/map_view.h"

namespace qv {

void RegisterMenuComponents() {
    auto& r = ComponentRegistry::Get();
    r.Add<MainView>();
    r.Add<MapView>();
    r.Add<MapSelView>();
}

}  // namespace qv
