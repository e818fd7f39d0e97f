#pragma once
// Plane geometry of the widget toolkit: axis-aligned rectangles and affine
// maps of the canvas plane (rotation, scale, translation).
// Threading: plain values, no shared state.
#include <cmath>

#include "platform/core/det_math.h"
#include "platform/core/math.h"

namespace qv {

struct Rect2 {
    Vec2 min{0}, max{0};
    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
    bool Contains(Vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
};

// p' = m * p + t, with m a 2 x 2 linear part.
struct Affine2 {
    glm::mat2 m{1.f};
    Vec2 t{0};

    Vec2 Apply(Vec2 p) const { return m * p + t; }
    Vec2 ApplyVector(Vec2 v) const { return m * v; }
    Affine2 operator*(const Affine2& o) const { return {m * o.m, m * o.t + t}; }
    float Determinant() const { return glm::determinant(m); }
    // False when the map collapses the plane (a zero scale).
    bool Inverse(Affine2& out) const {
        float d = Determinant();
        if (!std::isfinite(d) || std::fabs(d) < 1e-12f) return false;
        out.m = glm::inverse(m);
        out.t = -(out.m * t);
        return true;
    }
    static Affine2 Translate(Vec2 v) { return {glm::mat2(1.f), v}; }
    static Affine2 RotateScale(float radians, Vec2 s) {
        float c = det::Cos(radians), sn = det::Sin(radians);
        // Column-major: columns are the images of the x and y axes.
        return {glm::mat2(c * s.x, sn * s.x, -sn * s.y, c * s.y), Vec2(0)};
    }
};

}  // namespace qv
