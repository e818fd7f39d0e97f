#pragma once
// Steering the hero from code (the autoplay bot, scene tests) through the
// very path a finger takes: each call pushes pointer events into the frame's
// input stream, which the event system hands to the battle screen's stick.
// Call after the backend has begun the frame (its PumpEvents) and before
// Engine::Frame; at most one call per frame.
// Lifetime: process-wide state of one virtual finger. Threading: main thread.
#include "platform/core/math.h"

namespace qv {

struct StickDriver {
    // Pointer id of the virtual finger (never a real touch or the mouse).
    static constexpr int kPointerId = 9;

    // Screen point where the finger goes down: the centre of the lower
    // quarter of the screen, which the battle screen keeps free of buttons.
    static Vec2 Origin();
    // Screen pixels the finger moves for a full push.
    static float Reach();

    // Puts the finger down (when it is up) and pushes it toward dir (screen
    // terms: x right, y up; length clamped to 1; zero holds it at the origin).
    static void Hold(Vec2 dir);
    // Lifts the finger. With flick, the last move before lifting is a quick
    // push further along the held direction, which rolls when the hero's
    // dash gauge is full.
    static void Release(bool flick = false);
    static bool Held();
    // Forgets the finger without any event (tests, teardown).
    static void Reset();
};

}  // namespace qv
