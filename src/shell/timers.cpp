/*
 * Schedules callbacks, destruction and hiding through delayed calls. Timer has a one-shot and a
 * repeating slot, each with its own callback and id, so both can run side by side while a new
 * OnTime replaces only what its own slot held.
 */
#include "shell/timers.h"

#include "platform/core/engine.h"

namespace qv {

void Timer::OnTime(float t, VoidFunc cb) {
    mTimeCB = std::move(cb);
    CancelInvoke(kOnce);
    Invoke(
        [this] {
            // Copied first because the callback may call OnTime or CancelAllTimes, which overwrite
            // the member while it runs.
            auto cb = mTimeCB;
            if (cb) cb(this);
        },
        t, kOnce);
}

void Timer::OnTime(float delay, float repeatInterval, VoidFunc cb) {
    mRepeatTimeCB = std::move(cb);
    CancelInvoke(kRepeat);
    InvokeRepeating(
        [this] {
            auto cb = mRepeatTimeCB;
            if (cb) cb(this);
        },
        delay, repeatInterval, kRepeat);
}

void Timer::CancelAllTimes() {
    CancelInvoke(kOnce);
    CancelInvoke(kRepeat);
    mTimeCB = nullptr;
    mRepeatTimeCB = nullptr;
}

void TimerDestroy::OnEnable() {
    // Later activations do not schedule the destruction again.
    if (armed_) return;
    armed_ = true;
    Engine::Get().Destroy(gameObject(), life);
}

void TimerDestroy::CheckObj(GameObject* go, float life) {
    if (!go || go->GetComponent<TimerDestroy>()) return;
    // The life is set before the component wakes, so it counts.
    auto c = std::make_unique<TimerDestroy>();
    c->life = life;
    go->Attach(std::move(c));
}

void TimerHide::OnEnable() {
    CancelInvoke();
    Invoke([this] { gameObject()->SetActive(false); }, time);
}

}  // namespace qv
