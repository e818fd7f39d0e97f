/*
 * A press records the resting scale, Update moves from it towards ts, and release or disabling
 * restores it.
 */
#include "ui/touch/touch_scale.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "shell/sound_out.h"

namespace qv {

void TouchScale::OnPointerDown(const PointerData&) {
    sound::Button();
    // A repeated press keeps the first base_, as the current scale may already be shrunk.
    if (!pressed) base_ = transform().localScale();
    pressed = true;
    tick = 0;
}

void TouchScale::OnPointerUp(const PointerData&) {
    if (!pressed) return;
    pressed = false;
    transform().setLocalScale(base_);
}

void TouchScale::OnDisable() {
    OnPointerUp({});
}

void TouchScale::Update() {
    if (!pressed) return;
    // Halfway, tick 0.5 with ts 0.9 gives 0.95 of base_.
    tick = std::min(1.f, tick + Engine::Get().clock().unscaledDeltaTime() * 10.f);
    transform().setLocalScale(base_ * (Vec3(1) + (ts - Vec3(1)) * tick));
}

}  // namespace qv
