/*
 * Adds the overlay and mark types to the component registry; no object is made here.
 */
#include "ui/guide/register_guide.h"

#include "platform/core/component_registry.h"
#include "ui/guide/guide_ui.h"
#include "ui/guide/ui_guide.h"

namespace qv {

void RegisterGuideComponents() {
    auto& r = ComponentRegistry::Get();
    r.Add<UIGuide>();
    r.Add<GuideUI>();
}

}  // namespace qv
