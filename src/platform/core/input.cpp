/*
 * Keeps input in process-wide state: this frame's events, focus changes and key presses, plus held
 * keys and the last position of pointers not yet released. BeginFrame clears the per-frame part
 * and must run before Push, SetKey and NoteFocus refill it; held keys and pointers carry over. The
 * queries only read this state.
 */
#include "platform/core/input.h"

#include <map>

namespace qv::input {
namespace {
std::vector<PointerEvent> g_events;
bool g_held[int(Key::Count)] = {};
bool g_pressed[int(Key::Count)] = {};
std::map<int, Vec2> g_pointers;
std::vector<bool> g_focus;
}  // namespace

const std::vector<PointerEvent>& Events() {
    return g_events;
}

void Push(PointerEvent e) {
    g_events.push_back(e);
    if (e.type == PointerEvent::Up)
        g_pointers.erase(e.id);
    else
        g_pointers[e.id] = e.pos;
}

void BeginFrame() {
    g_events.clear();
    g_focus.clear();
    for (auto& p : g_pressed) p = false;
}

bool KeyHeld(Key k) {
    return g_held[int(k)];
}
bool KeyPressed(Key k) {
    return g_pressed[int(k)];
}
// Repeated downs of a held key are not new presses. A release leaves the pressed flag set, so a
// tap within one frame is still seen.
void SetKey(Key k, bool down) {
    if (down && !g_held[int(k)]) g_pressed[int(k)] = true;
    g_held[int(k)] = down;
}

void ReleaseAll() {
    // Appends directly, because Push would erase from g_pointers while this loop walks it.
    for (auto& [id, pos] : g_pointers) g_events.push_back({PointerEvent::Up, id, pos, true});
    g_pointers.clear();
    for (auto& h : g_held) h = false;
}

uint32_t HeldKeys() {
    uint32_t bits = 0;
    for (int k = 0; k < int(Key::Count); ++k)
        if (g_held[k]) bits |= 1u << k;
    return bits;
}
uint32_t PressedKeys() {
    uint32_t bits = 0;
    for (int k = 0; k < int(Key::Count); ++k)
        if (g_pressed[k]) bits |= 1u << k;
    return bits;
}
void SetKeys(uint32_t held, uint32_t pressed) {
    for (int k = 0; k < int(Key::Count); ++k) {
        g_held[k] = (held >> k) & 1u;
        g_pressed[k] = (pressed >> k) & 1u;
    }
}

void NoteFocus(bool focused) {
    g_focus.push_back(focused);
}
const std::vector<bool>& FocusChanges() {
    return g_focus;
}

bool PointerHeld(int id, Vec2* pos) {
    auto it = g_pointers.find(id);
    if (it == g_pointers.end()) return false;
    if (pos) *pos = it->second;
    return true;
}
void Forget(int id) {
    g_pointers.erase(id);
}
}  // namespace qv::input
