#pragma once
// Desktop play: the arrow keys and W A S D as the joystick. The battle
// controls read this next to the touch stick so both drive the same path.
// Threading: main thread only (reads the frame's key state).
#include "platform/core/input.h"

namespace qv::input {
// Direction of the held keys, x right and y up, length 0 or 1.
Vec2 KeyboardStick();
}  // namespace qv::input
