/*
 * Starts with a fixed frame step, falling back to 0.02 unless the configured one is positive, and
 * pumps no real events.
 */
#include "platform/headless/headless_backend.h"

#include "platform/core/input.h"
#include "platform/core/screen.h"

namespace qv {

bool HeadlessBackend::Init(const BackendConfig& cfg) {
    dt_ = cfg.fixedDt > 0 ? cfg.fixedDt : 0.02f;
    screen::Set(cfg.width, cfg.height);
    return true;
}

bool HeadlessBackend::PumpEvents() {
    input::BeginFrame();
    return true;
}

}  // namespace qv
