/*
 * Sums the held keys per axis, so opposite keys cancel, and scales diagonals to length 1; a zero
 * sum is returned undivided.
 */
#include "platform/ui/keyboard_stick.h"

namespace qv::input {

Vec2 KeyboardStick() {
    Vec2 d(0);
    if (KeyHeld(Key::Right) || KeyHeld(Key::D)) d.x += 1;
    if (KeyHeld(Key::Left) || KeyHeld(Key::A)) d.x -= 1;
    if (KeyHeld(Key::Up) || KeyHeld(Key::W)) d.y += 1;
    if (KeyHeld(Key::Down) || KeyHeld(Key::S)) d.y -= 1;
    float len = glm::length(d);
    return len > 0 ? d / len : d;
}

}  // namespace qv::input
