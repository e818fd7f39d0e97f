/*
 * Simulates one finger by queueing pointer events and remembering its state, position and
 * direction between calls. Hold queues a press before the first move, and Release ends with a
 * lift.
 */
#include "battle/hud/stick_driver.h"

#include <algorithm>

#include "platform/core/input.h"
#include "platform/core/screen.h"

namespace qv {

namespace {
bool g_down = false;
Vec2 g_pos{0};
Vec2 g_dir{0};
}  // namespace

Vec2 StickDriver::Origin() {
    return Vec2(float(screen::Width()) * 0.5f, float(screen::Height()) * 0.22f);
}

float StickDriver::Reach() {
    // A 1080 by 1920 screen gives 129.6 pixels; below a short side of about 334 the floor of 40
    // applies.
    return std::max(40.f, float(std::min(screen::Width(), screen::Height())) * 0.12f);
}

void StickDriver::Hold(Vec2 dir) {
    const float len = glm::length(dir);
    // Only longer vectors are scaled down, so a shorter one remains a partial push.
    if (len > 1) dir /= len;
    if (!g_down) {
        g_down = true;
        g_pos = Origin();
        input::Push({PointerEvent::Down, kPointerId, g_pos});
    }
    g_dir = dir;
    const Vec2 to = Origin() + dir * Reach();
    if (to != g_pos) {
        g_pos = to;
        input::Push({PointerEvent::Move, kPointerId, g_pos});
    }
}

void StickDriver::Release(bool flick) {
    if (!g_down) return;
    if (flick && glm::length(g_dir) > 0) {
        // The extra quarter of Reach makes the final move non-zero even after a steady hold: 32.4
        // pixels when Reach is 129.6.
        g_pos += glm::normalize(g_dir) * (Reach() * 0.25f);
        input::Push({PointerEvent::Move, kPointerId, g_pos});
    } else if (g_pos != Origin()) {
        // A still finger: a last tiny move so the release is not a flick.
        g_pos += Vec2(0.01f, 0);
        input::Push({PointerEvent::Move, kPointerId, g_pos});
    }
    input::Push({PointerEvent::Up, kPointerId, g_pos});
    g_down = false;
    g_dir = Vec2(0);
}

bool StickDriver::Held() {
    return g_down;
}

void StickDriver::Reset() {
    g_down = false;
    g_dir = Vec2(0);
}

}  // namespace qv
