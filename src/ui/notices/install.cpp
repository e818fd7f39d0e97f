#include "ui/notices/install.h"

#include "platform/core/component_registry.h"
#include "shell/text/install_text.h"
#include "ui/guide/register_guide.h"
#include "ui/notices/ui_error_tip.h"
#include "ui/notices/ui_msg_box.h"
#include "ui/notices/ui_net_waiting.h"
#include "ui/settings/register_settings.h"

namespace qv {

void InstallTextAndNotices() {
    InstallLocalizedText();
    auto& r = ComponentRegistry::Get();
    r.Add<UIMsgBox>();
    r.Add<UIErrorTip>();
    r.Add<UINetWaiting>();
    // The rest of the interface framework: the guide and the settings screen.
    RegisterGuideComponents();
    RegisterSettingsComponents();
}

}  // namespace qv
