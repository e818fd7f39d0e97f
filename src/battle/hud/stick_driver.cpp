#include "battle/hud/stick_driver.h"

#include <algorithm>

#include "platform/core/input.h"
#include "platform/core/screen.h"

namespace qv {

namespace {
// Whether the finger is down and where is the input's own record of pointer
// kPointerId, not a copy: a replay, which feeds the recorded events without
// the code that made them, leaves the game's later releases seeing the
// finger just as the recorded run did.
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
    if (len > 1) dir /= len;
    Vec2 pos;
    if (!input::PointerHeld(kPointerId, &pos)) {
        pos = Origin();
        input::Push({PointerEvent::Down, kPointerId, pos});
    }
    g_dir = dir;
    const Vec2 to = Origin() + dir * Reach();
    if (to != pos) input::Push({PointerEvent::Move, kPointerId, to});
}

void StickDriver::Release(bool flick) {
    Vec2 pos;
    if (!input::PointerHeld(kPointerId, &pos)) return;
    if (flick && glm::length(g_dir) > 0) {
        pos += glm::normalize(g_dir) * (Reach() * 0.25f);
        input::Push({PointerEvent::Move, kPointerId, pos});
    } else if (pos != Origin()) {
        // A still finger: a last tiny move so the release is not a flick.
        pos += Vec2(0.01f, 0);
        input::Push({PointerEvent::Move, kPointerId, pos});
    }
    input::Push({PointerEvent::Up, kPointerId, pos});
    g_dir = Vec2(0);
}

bool StickDriver::Held() {
    return input::PointerHeld(kPointerId);
}

void StickDriver::Reset() {
    input::Forget(kPointerId);
    g_dir = Vec2(0);
}

}  // namespace qv
