/*
 * Turns raw battle values into bar fills, an arrow pose, a charge step and a knob offset, keeping
 * nothing between calls, so a caller passes in the last rotation, charge or offset and stores what
 * comes back.
 */
#include "battle/hud/hud_math.h"

#include <algorithm>
#include <cmath>

#include "platform/core/det_math.h"

namespace qv::hud {

float ClampFill(float ratio) {
    // NaN and minus infinity give 0, plus infinity gives 1; clamp alone would let NaN through.
    if (!std::isfinite(ratio)) return ratio > 0 ? 1.f : 0.f;
    return std::clamp(ratio, 0.f, 1.f);
}

float ExpFill(float exp, float threshold) {
    if (!(threshold > 0)) return 1.f;
    return ClampFill(exp / threshold);
}

BossArrow PlaceBossArrow(Vec2 p, float lastRotDeg, Vec2 inner, Vec2 outer) {
    BossArrow a;
    a.rotDeg = lastRotDeg;
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return a;
    if (std::fabs(p.x) < inner.x && std::fabs(p.y) < inner.y) {
        a.pos = p;
        return a;
    }
    a.visible = true;
    a.pos = Vec2(std::clamp(p.x, -outer.x, outer.x), std::clamp(p.y, -outer.y, outer.y));
    const Vec2 d = p - a.pos;
    // With the default boxes, p = (500, 0) sits at (360, 0) with d = (140, 0), so the turn is 0 -
    // 90 = -90, pointing right.
    if (glm::dot(d, d) > 1e-8f) a.rotDeg = det::Atan2(d.y, d.x) * kRad2Deg - 90.f;
    return a;
}

float ChargeStep(float charge, float dt, float speed) {
    if (!std::isfinite(charge) || charge < 0) charge = 0;
    if (charge >= 1) return charge;
    if (std::isfinite(dt) && std::isfinite(speed) && dt > 0 && speed > 0) charge += dt * speed;
    return std::min(charge, 1.f);
}

Vec2 KnobOffset(Vec2 v, float baseWidth, float knobWidth, Vec2 keep) {
    const float len2 = glm::dot(v, v);
    if (len2 < 1e-8f) return keep;
    const float len = std::sqrt(len2);
    // Widths of 200 and 80 give a radius of 100 - 40 - 30 = 30.
    const float r = std::max(0.f, baseWidth / 2 - knobWidth / 2 - 30.f);
    return v / len * std::min(len, r);
}

}  // namespace qv::hud
