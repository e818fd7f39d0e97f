/*
 * Timed visual components for effect objects: showing parts within a time window, spinning,
 * shaking and growing along z. Each one advances in its own Update and writes to its transform or
 * to its sub-objects. EffectRotate turns on unscaled time, while the others follow the game
 * clock's scaled delta.
 */
#include "skills/effect_components.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/det_math.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"

namespace qv {

void DelayPlaySubEffect::Fields(FieldVisitor& v) {
    // References are filled in after the visit, so they must be members.
    v.Field("effects", effects);
    v.Field("delay_play", delay_play);
    v.Field("delay_stop", delay_stop);
}

// Builds the list from the parallel field arrays only when it is still empty; a missing delay
// counts as 0. Every part starts hidden until Apply finds its window open.
void DelayPlaySubEffect::Awake() {
    if (allSubEffect.empty())
        for (size_t i = 0; i < effects.size(); ++i)
            allSubEffect.push_back({effects[i], i < delay_play.size() ? delay_play[i] : 0.f,
                                    i < delay_stop.size() ? delay_stop[i] : 0.f});
    for (auto& s : allSubEffect) {
        s.bShow = false;
        if (GameObject* g = s.effect.get()) g->SetActive(false);
    }
}

// Re-enabling restarts every window from zero.
void DelayPlaySubEffect::OnEnable() {
    for (auto& s : allSubEffect) s.elapsed = 0;
}

void DelayPlaySubEffect::Update() {
    const float dt = Engine::Get().clock().deltaTime();
    for (auto& s : allSubEffect) s.elapsed += dt;
    Apply();
}

// Both ends are inclusive: with delays 1 and 3, a part shows from 1 to 3 seconds. SetActive is
// called only on a change.
void DelayPlaySubEffect::Apply() {
    for (auto& s : allSubEffect) {
        const bool show = s.delay_play <= s.elapsed && s.elapsed <= s.delay_stop;
        s.bShow = show;
        if (GameObject* g = s.effect.get(); g && g->activeSelf() != show) g->SetActive(show);
    }
}

namespace {
// Keeps the last turn and rebuilds the quaternion only when the angles differ in any bit.
// Multiplying on the right turns about the object's own axes.
void Turn(Transform& tf, TurnStep& step, float x, float y, float z, float dt) {
    const Vec3 by(x * dt, y * dt, z * dt);
    if (!step.valid || !SameBits(step.by, by)) step = {by, QuatFromEuler(by), true};
    tf.setLocalRotation(tf.localRotation() * step.turn);
}
// Moves a speed toward zero from either side without crossing it: 0.5 slowed by 0.8 gives 0, not
// -0.3.
float Slow(float s, float by) {
    if (s > 0) return std::max(0.f, s - by);
    if (s < 0) return std::min(0.f, s + by);
    return 0.f;
}
}  // namespace

void Rotate::Update() {
    const float dt = Engine::Get().clock().deltaTime();
    if (fading_) {
        SpeedX = Slow(SpeedX, StopSpeed * dt);
        SpeedY = Slow(SpeedY, StopSpeed * dt);
        SpeedZ = Slow(SpeedZ, StopSpeed * dt);
        // All three axes must stop before the component disables itself; clearing fading_ lets it
        // spin again if re-enabled with new speeds.
        if (SpeedX == 0 && SpeedY == 0 && SpeedZ == 0) {
            fading_ = false;
            setEnabled(false);
            return;
        }
    }
    Turn(transform(), step_, SpeedX, SpeedY, SpeedZ, dt);
}

void EffectRotate::Update() {
    Turn(transform(), step_, SpeedX, SpeedY, SpeedZ, Engine::Get().clock().unscaledDeltaTime());
}

void Shake::Update() {
    if (a_ <= 0) return;
    a_ = std::max(0.f, a_ - Engine::Get().clock().deltaTime());
    Vec3 r;
    // Redraws until the point lies within the unit sphere, so corners of the cube are rejected.
    do {
        r = Vec3(rnd::Range(-1, 1), rnd::Range(-1, 1), rnd::Range(-1, 1));
    } while (glm::dot(r, r) > 1.f);
    transform().setLocalPosition(transform().localPosition() + r * offset * det::Cos(a_ + 180.f));
}

// Remembers the full z scale before flattening it to 0; Update needs that value to grow back.
void SkillYujingEff::Play() {
    scaleZ = transform().localScale().z;
    t = 0;
    Vec3 s = transform().localScale();
    s.z = 0;
    transform().setLocalScale(s);
}

void SkillYujingEff::Update() {
    if (t >= 1) return;
    // The factor 2 makes the growth last half a second; clamping at 1 ends exactly on the
    // remembered scale.
    t = std::min(1.f, t + 2.f * Engine::Get().clock().deltaTime());
    Vec3 s = transform().localScale();
    s.z = scaleZ * t;
    transform().setLocalScale(s);
}

}  // namespace qv
