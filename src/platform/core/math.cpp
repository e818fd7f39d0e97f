/*
 * Builds rotations from angles, axes and directions and turns them back into Euler angles, with
 * the trigonometry taken from det_math.
 */
#include "platform/core/math.h"

#include <cmath>

#include "platform/core/det_math.h"

namespace qv {

// The axis may have any length except zero, which cannot be normalized.
Quat QuatAngleAxis(float deg, const Vec3& axis) {
    return det::AngleAxis(deg * kDeg2Rad, glm::normalize(axis));
}

Quat QuatFromEuler(const Vec3& deg) {
    return QuatAngleAxis(deg.y, Up()) * QuatAngleAxis(deg.x, Right()) *
           QuatAngleAxis(deg.z, Forward());
}

Vec3 EulerFromQuat(const Quat& q) {
    // Inverse of yaw * pitch * roll.
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[col][row]
    float sx = -m[2][1];
    // Rounding can push the sine just past 1, outside the domain of the arcsine.
    sx = std::fmax(-1.f, std::fmin(1.f, sx));
    float x = det::Asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.9999f) {
        y = det::Atan2(m[2][0], m[2][2]);
        z = det::Atan2(m[0][1], m[1][1]);
    } else {
        y = det::Atan2(-m[0][2], m[0][0]);
        // Near a pitch of 90 degrees yaw and roll turn about the same axis, so yaw takes the whole
        // turn.
        z = 0;
    }
    auto wrap = [](float r) {
        float d = r * kRad2Deg;
        d = std::fmod(d, 360.f);
        if (d < 0) d += 360.f;
        // A tiny negative angle plus 360 can round to 360 itself, which must become 0.
        if (d >= 360.f) d -= 360.f;
        return d;
    };
    return {wrap(x), wrap(y), wrap(z)};
}

Quat QuatLookRotation(const Vec3& forward, const Vec3& up) {
    if (glm::length(forward) < 1e-6f) return QuatIdentity();
    Vec3 f = glm::normalize(forward);
    Vec3 r = glm::cross(up, f);
    // With up parallel to forward the cross product vanishes, so world z, and after it the x axis,
    // stands in.
    if (glm::length(r) < 1e-6f) r = glm::cross(Vec3(0, 0, 1), f);
    if (glm::length(r) < 1e-6f) r = Vec3(1, 0, 0);
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

}  // namespace qv
