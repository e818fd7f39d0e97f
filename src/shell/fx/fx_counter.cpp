/*
 * Keeps a list of enabled counters for lookup by name and animates both ends of a flight. FxFlight
 * moves and shrinks its widget, then bumps the counter and removes itself; the counter's own
 * Update lets the swelling die away.
 */
#include "shell/fx/fx_counter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/rect_transform.h"

namespace qv {
namespace {
std::vector<FxCounter*>& Live() {
    static std::vector<FxCounter*> live;
    return live;
}
constexpr float kSettle = 6;  // per second
}  // namespace

FxCounter* FxCounter::Find(const std::string& name) {
    for (FxCounter* c : Live())
        if (c->name == name && c->isActiveAndEnabled()) return c;
    return nullptr;
}

void FxCounter::OnEnable() {
    Live().push_back(this);
}

void FxCounter::OnDisable() {
    std::erase(Live(), this);
    // Restores the scale when hidden in mid-swell, or the next Bump would record a swollen size as
    // the resting one.
    if (!resting_) transform().setLocalScale(rest_);
    resting_ = true;
    swell_ = 0;
}

void FxCounter::Bump() {
    // A second arrival during a swell keeps the first recorded scale, so sizes never compound.
    if (resting_) rest_ = transform().localScale();
    resting_ = false;
    swell_ = 1;
}

void FxCounter::Update() {
    if (resting_) return;
    float dt = Engine::Get().clock().deltaTime();
    // The negated test also catches NaN; such a step counts as no time.
    if (!(dt >= 0) || dt > 1) dt = 0;
    swell_ = std::max(0.f, swell_ - dt * kSettle);
    transform().setLocalScale(rest_ * (1 + 0.25f * swell_));
    if (swell_ <= 0) resting_ = true;
}

void FxFlight::Update() {
    float dt = Engine::Get().clock().deltaTime();
    if (!(dt >= 0) || dt > 1) dt = 0;
    t_ += dt;
    auto* rt = GetComponent<RectTransform>();
    float k = std::clamp(progress(), 0.f, 1.f);
    if (rt) {
        // Ease in toward the counter along a bow that lifts off sideways.
        float e = k * k * (3 - 2 * k);
        Vec2 d = to - from;
        Vec2 side(-d.y, d.x);
        // Halfway along, the bow stands off by a quarter of the distance; the sine brings it back
        // to the line at the end.
        rt->anchoredPosition = from + d * e + side * (0.25f * std::sin(k * 3.14159265f));
        float s = 1 - 0.35f * k;
        transform().setLocalScale(Vec3(s, s, 1));
    }
    if (k >= 1) {
        if (FxCounter* c = counter.get()) c->Bump();
        Engine::Get().Destroy(gameObject());
        setEnabled(false);
    }
}

}  // namespace qv
