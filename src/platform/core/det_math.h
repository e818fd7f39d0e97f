#pragma once
// Float trigonometry that gives the same bits on every processor the game
// runs on. The C library's float functions differ in their last bits between
// x86-64 and ARM64 (tanf, atan2f, asinf, acosf measurably so), and a single
// differing angle sends a run down another path. Everything that feeds the
// simulation (facing, aiming, fans, camera turns) calls these instead; they
// are SLEEF's deterministic scalar functions (within 1 ulp, no fused
// multiply-add, identical on every architecture).
// Lifetime: plain functions, no state. Threading: any thread.
#include "platform/core/math.h"

namespace qv::det {

float Sin(float x);
float Cos(float x);
float Tan(float x);
float Asin(float x);
float Acos(float x);
float Atan2(float y, float x);

// Spherical interpolation from a to b by t in [0, 1] along the shorter arc.
Quat Slerp(const Quat& a, const Quat& b, float t);
// Rotation of `rad` radians about the unit axis `axis`.
Quat AngleAxis(float rad, const Vec3& axis);

}  // namespace qv::det
