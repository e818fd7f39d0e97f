#pragma once
// The arithmetic behind the battle screen's overlays, kept apart from the
// widgets so each rule can be checked on its own: the experience fill, the
// boss arrow's place and turn, the summon charge and the stick's knob.
// Threading: plain values, no shared state.
#include "platform/core/math.h"

namespace qv::hud {

// Fill of the experience bar: exp / threshold, clamped to 0..1. A threshold
// at or below 0 (an empty or broken level table) shows a full bar instead of
// dividing by it; a non-finite ratio shows an empty one.
float ExpFill(float exp, float threshold);
// The same for a ratio computed elsewhere.
float ClampFill(float ratio);

// The boss arrow. `p` is the boss projected onto the canvas (anchored
// position, origin at the centre). Inside the box |x| < inner.x, |y| <
// inner.y the arrow hides. Otherwise it sits at p clamped to |x| <=
// outer.x, |y| <= outer.y and points from there toward p; where that
// direction is zero (p already inside the clamp band) it keeps `lastRotDeg`.
struct BossArrow {
    bool visible = false;
    Vec2 pos{0};
    float rotDeg = 0;  // about z; 0 points up, positive turns left
};
BossArrow PlaceBossArrow(Vec2 p, float lastRotDeg, Vec2 inner = {320, 628},
                         Vec2 outer = {360, 640});

// One frame of the summon charge: below 1 it grows by dt x speed (and stops
// at 1); it never falls below 0.
float ChargeStep(float charge, float dt, float speed);

// The knob's offset for a stick moved by v from where the touch began, with
// the base and knob widths: v clamped to radius base/2 - knob/2 - 30 (never
// below 0). A movement below 1e-4 in length returns `keep` unchanged.
Vec2 KnobOffset(Vec2 v, float baseWidth, float knobWidth, Vec2 keep);

}  // namespace qv::hud
