#pragma once
// Pointer and keyboard input for one frame. The backend turns touches and the
// mouse into one pointer stream (a touch-made mouse event is dropped so a tap
// counts once) and records keys; the widget toolkit and the battle controls
// read it. Positions are screen pixels, origin bottom-left.
// Lifetime: process-wide, reset each frame by the backend. Threading: main
// thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace qv {

struct PointerEvent {
    enum Type { Down, Move, Up } type = Down;
    int id = 0;  // -1 for the mouse, the finger index for touches
    Vec2 pos{0};
    // An Up that ends a press without the player lifting the finger (focus
    // loss): it releases, but never clicks.
    bool cancelled = false;
};

// Back is the phone's back key.
enum class Key { Up, Down, Left, Right, W, A, S, D, Escape, Space, Enter, Back, Count };

namespace input {
// Events that arrived this frame, in order.
const std::vector<PointerEvent>& Events();
void Push(PointerEvent e);
void BeginFrame();  // clears this frame's events (backend)
bool KeyHeld(Key k);
bool KeyPressed(Key k);  // went down this frame
// Escape or the phone's back key went down this frame.
inline bool BackPressed() {
    return KeyPressed(Key::Escape) || KeyPressed(Key::Back);
}
void SetKey(Key k, bool down);
// Drops every held key and pointer (focus loss).
void ReleaseAll();
// Every key as bits (bit i is Key(i)): held now, and went down this frame.
// A recording keeps them; a replay puts them back exactly.
uint32_t HeldKeys();
uint32_t PressedKeys();
void SetKeys(uint32_t held, uint32_t pressed);
// The window gained (true) or lost (false) the focus this frame, in order
// (the backend notes each change; BeginFrame clears the list).
void NoteFocus(bool focused);
const std::vector<bool>& FocusChanges();
// Pointers currently down and where they are.
bool PointerHeld(int id, Vec2* pos = nullptr);
// Forgets a pointer without any event (tests, teardown).
void Forget(int id);
}  // namespace input

}  // namespace qv
