#include "platform/core/det_math.h"

#include <sleef.h>

#include <limits>

namespace qv::det {

// A turn of exactly nothing (most Euler angles have two zero parts) is
// answered without the polynomial: sin(+-0) is +-0 and cos(+-0) is 1, the
// very values the functions give (the tests hold them to it).
float Sin(float x) {
    return x == 0 ? x : Sleef_cinz_sinf1_u10purec(x);
}
float Cos(float x) {
    return x == 0 ? 1.f : Sleef_cinz_cosf1_u10purec(x);
}
float Tan(float x) {
    return Sleef_cinz_tanf1_u10purec(x);
}
float Asin(float x) {
    return Sleef_cinz_asinf1_u10purec(x);
}
float Acos(float x) {
    return Sleef_cinz_acosf1_u10purec(x);
}
float Atan2(float y, float x) {
    return Sleef_cinz_atan2f1_u10purec(y, x);
}

Quat Slerp(const Quat& a, const Quat& b, float t) {
    Quat z = b;
    float c = glm::dot(a, b);
    // A quaternion and its negative are the same rotation, so flipping b takes the shorter arc: a
    // dot product of -0.5 becomes 0.5, an angle of 60 degrees instead of 120.
    if (c < 0) {
        z = -b;
        c = -c;
    }
    // Nearly the same rotation: the sine below would divide by almost zero.
    if (c > 1 - std::numeric_limits<float>::epsilon())
        return Quat(glm::mix(a.w, z.w, t), glm::mix(a.x, z.x, t), glm::mix(a.y, z.y, t),
                    glm::mix(a.z, z.z, t));
    const float angle = Acos(c);
    return (Sin((1 - t) * angle) * a + Sin(t * angle) * z) / Sin(angle);
}

Quat AngleAxis(float rad, const Vec3& axis) {
    const float s = Sin(rad * 0.5f);
    return Quat(Cos(rad * 0.5f), axis.x * s, axis.y * s, axis.z * s);
}

}  // namespace qv::det
