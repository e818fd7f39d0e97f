/*
 * Adds the settings screen's component to the registry used to find components.
 */
#include "ui/settings/register_settings.h"

#include "platform/core/component_registry.h"
#include "ui/settings/ui_setting_screen.h"

namespace qv {

void RegisterSettingsComponents() {
    ComponentRegistry::Get().Add<UISettingScreen>();
}

}  // namespace qv
