/*
 * Shrinks the target, or its own object when none is set, while the pointer is held, and restores
 * full scale on release or disable.
 */
#include "progression/bag/press_shrink.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace qv {

void PressShrink::Apply(float s) {
    s_ = s;
    GameObject* g = target ? target.get() : gameObject();
    if (g) g->transform().setLocalScale(Vec3(s, s, s));
}

void PressShrink::OnPointerDown(const PointerData&) {
    pressed_ = true;
    Apply(1);
}

void PressShrink::OnPointerUp(const PointerData&) {
    pressed_ = false;
    Apply(1);
}

void PressShrink::OnDisable() {
    if (pressed_) Apply(1);
    pressed_ = false;
}

void PressShrink::Update() {
    if (!pressed_) return;
    // Shrinks by elapsed time and stops at 0.85.
    Apply(std::max(0.85f, s_ - Engine::Get().clock().deltaTime() * PointerDownScaleSpeed));
}

}  // namespace qv
