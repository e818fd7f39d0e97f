#include "ui/notices/install.h"

#include "platform/core/registry.h"
#include "shell/text/install_text.h"
#include "ui/notices/ui_error_tip.h"
#include "ui/notices/ui_msg_box.h"
#include "ui/notices/ui_net_waiting.h"

namespace qv {

void InstallTextAndNotices() {
    InstallLocalizedText();
    auto& r = ComponentRegistry::Get();
    r.Add<UIMsgBox>();
    r.Add<UIErrorTip>();
    r.Add<UINetWaiting>();
}

}  // namespace qv
