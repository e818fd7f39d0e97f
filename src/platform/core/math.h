#pragma once
// Vector and rotation types of the engine (glm), with the engine's
// conventions: y is up, the ground plane is (x, z), forward is +z, and Euler
// angles are in degrees, applied as roll (z), then pitch (x), then yaw (y).
// Threading: plain values, no shared state.
#include <cstdint>
#include <cstring>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace qv {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Vec2i = glm::ivec2;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
};

inline constexpr float kDeg2Rad = 0.017453292519943295f;
inline constexpr float kRad2Deg = 57.29577951308232f;

// The same value to the bit, component by component (a vector or a
// quaternion): 0 and -0 differ, a NaN is itself. For caches that must not
// change a result, where == would.
// (Through memcpy: the browser build's C++ library has no std::bit_cast.)
inline uint32_t FloatBits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}
template <class T>
bool SameBits(const T& a, const T& b) {
    for (int i = 0; i < T::length(); ++i)
        if (FloatBits(a[i]) != FloatBits(b[i])) return false;
    return true;
}

inline Quat QuatIdentity() {
    return Quat(1, 0, 0, 0);
}

// A float as a whole number: toward zero, saturating at the int range, NaN
// as 0 (table numbers and attribute products never wrap).
inline int Whole(float f) {
    if (!(f == f)) return 0;
    if (f >= 2147483647.f) return 2147483647;
    if (f <= -2147483648.f) return -2147483647 - 1;
    return int(f);
}
Quat QuatFromEuler(const Vec3& deg);
// Euler angles in degrees, each in [0, 360).
Vec3 EulerFromQuat(const Quat& q);
// Rotation that looks along `forward` with `up` as the up direction.
Quat QuatLookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));
Quat QuatAngleAxis(float deg, const Vec3& axis);

inline Vec3 Forward() {
    return {0, 0, 1};
}
inline Vec3 Up() {
    return {0, 1, 0};
}
inline Vec3 Right() {
    return {1, 0, 0};
}

// Length and distance on the ground plane (x, z).
inline float PlaneDistance(const Vec3& a, const Vec3& b) {
    return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

}  // namespace qv
