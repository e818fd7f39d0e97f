/*
 * Keeps enabled lights, texts, bars and bursts in per-type draw lists, entered on enable and left
 * on disable. Bursts store only an age: their particles are computed afresh from it on each call.
 */
#include "platform/ui/world_widgets.h"

#include <algorithm>
#include <cmath>

#include "platform/core/det_math.h"
#include "platform/core/draw_list.h"
#include "platform/core/engine.h"

namespace qv {

// Null entries are skipped; the result is nullptr while no light is enabled.
DirectionalLight* DirectionalLight::main() {
    for (DirectionalLight* l : DrawList<DirectionalLight>::Entries())
        if (l) return l;
    return nullptr;
}
void DirectionalLight::OnEnable() {
    DrawList<DirectionalLight>::Enter(this);
}
void DirectionalLight::OnDisable() {
    DrawList<DirectionalLight>::Leave(this);
}

void WorldText::OnEnable() {
    DrawList<WorldText>::Enter(this);
}
void WorldText::OnDisable() {
    DrawList<WorldText>::Leave(this);
}
void WorldBar::OnEnable() {
    DrawList<WorldBar>::Enter(this);
}
void WorldBar::OnDisable() {
    DrawList<WorldBar>::Leave(this);
}
void ParticleBurst::OnEnable() {
    age_ = 0;
    DrawList<ParticleBurst>::Enter(this);
}
void ParticleBurst::OnDisable() {
    DrawList<ParticleBurst>::Leave(this);
}

void ParticleBurst::Update() {
    age_ += Engine::Get().clock().deltaTime();
    // Keeps the overshoot, so a loop holds its rhythm: age 0.65 with life 0.6 restarts at 0.05. A
    // life of zero would make fmod return NaN.
    if (loop && life > 0 && age_ >= life) age_ = std::fmod(age_, life);
}

namespace {
// A repeatable pseudo-random value in [0, 1) per (seed, particle, channel).
float Hash01(uint32_t seed, uint32_t i, uint32_t ch) {
    uint32_t h = seed * 0x9E3779B1u ^ (i + 1) * 0x85EBCA77u ^ (ch + 1) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    // A float holds 24 bits exactly, so the result cannot round up to 1.
    return float(h >> 8) / float(1u << 24);
}
}  // namespace

// Appends to `out` without clearing it. The negated life test also rejects NaN and protects the
// division below.
void ParticleBurst::Particles(std::vector<Particle>& out) const {
    if (!(life > 0) || age_ >= life || count <= 0) return;
    float t = age_, k = 1 - t / life;
    const Transform& tf = gameObject()->transform();
    Vec3 origin = tf.position();
    // The object's turn aims the burst; its scale does not stretch it.
    Quat turn = tf.rotation();
    float cone = std::clamp(std::isfinite(spread) ? spread : 1.f, 0.f, 1.f);
    float g = std::isfinite(grow) ? grow : 0.5f;
    int n = std::min(count, 4096);
    for (int i = 0; i < n; ++i) {
        float u = Hash01(uint32_t(seed), uint32_t(i), 0),
              w = Hash01(uint32_t(seed), uint32_t(i), 1);
        float a = w * 6.2831853f;
        // Height along the axis: uniform over the upper half, then narrowed.
        float y = ring ? 0.f : 1 - cone * (1 - std::fabs(u * 2 - 1));
        float r = std::sqrt(std::max(0.f, 1 - y * y));
        Vec3 dir = turn * Vec3(r * det::Cos(a), y, r * det::Sin(a));
        float sp = speed * (0.5f + 0.5f * Hash01(uint32_t(seed), uint32_t(i), 2));
        // Gravity is added after the turn, so it pulls along world y however the object is aimed.
        Vec3 p = origin + dir * sp * t + Vec3(0, 0.5f * gravity * t * t, 0);
        Color c = color;
        c.a *= k;
        // Halfway through life k is 0.5, so with grow 0.5 a particle has 0.75 of its size.
        out.push_back({p, size * (g + (1 - g) * k), c});
    }
}

}  // namespace qv
