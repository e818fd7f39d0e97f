/*
 * Keeps the frame's pointer events and key presses beside the held state that outlives the frame;
 * BeginFrame clears only the first two, so it must run before the new frame's input is recorded.
 */
#include "platform/core/input.h"

#include <map>

namespace qv::input {
namespace {
std::vector<PointerEvent> g_events;
bool g_held[int(Key::Count)] = {};
bool g_pressed[int(Key::Count)] = {};
std::map<int, Vec2> g_pointers;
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
    for (auto& p : g_pressed) p = false;
}

bool KeyHeld(Key k) {
    return g_held[int(k)];
}
bool KeyPressed(Key k) {
    return g_pressed[int(k)];
}
void SetKey(Key k, bool down) {
    if (down && !g_held[int(k)]) g_pressed[int(k)] = true;
    g_held[int(k)] = down;
}

void ReleaseAll() {
    // The events are appended directly, as Push would erase from g_pointers while this loop walks
    // it.
    for (auto& [id, pos] : g_pointers) g_events.push_back({PointerEvent::Up, id, pos, true});
    g_pointers.clear();
    for (auto& h : g_held) h = false;
}

bool PointerHeld(int id, Vec2* pos) {
    auto it = g_pointers.find(id);
    if (it == g_pointers.end()) return false;
    if (pos) *pos = it->second;
    return true;
}
}  // namespace qv::input
