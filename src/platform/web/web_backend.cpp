#include "platform/web/web_backend.h"

namespace qv {

float WebBackend::NextFrameDt(int) {
    // Never waits: the browser calls the loop once per animation frame.
    float measured = SdlBackend::NextFrameDt(0);
    return fixedDt_ > 0 ? fixedDt_ : measured;
}

void WebBackend::Present() {
    if (drawNext_) SdlBackend::Present();
}

}  // namespace qv
