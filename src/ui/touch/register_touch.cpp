/*
 * Adds the pointer-callback, hide-on-click, press-scale, fade-in and hit-test components to the
 * shared component registry, one Add per type, so that templates can name them.
 */
#include "ui/touch/register_touch.h"

#include "platform/core/component_registry.h"
#include "ui/touch/click_close.h"
#include "ui/touch/image_gray_show.h"
#include "ui/touch/pointer_click_el.h"
#include "ui/touch/touch_filters.h"
#include "ui/touch/touch_scale.h"

namespace qv {

void RegisterTouchComponents() {
    auto& r = ComponentRegistry::Get();
    r.Add<PointerClickEL>();
    r.Add<ClickClose>();
    r.Add<TouchHide>();
    r.Add<TouchScale>();
    r.Add<ImageGrayShow>();
    r.Add<FullScreenEventImage>();
    r.Add<TouchIgnore>();
}

}  // namespace qv
