// The deterministic trigonometry gives pinned bits, the same on every
// processor the game is built for. The inputs are ones where the C library's
// float functions disagree between x86-64 and ARM64 in the last bit; the ARM64
// build runs this same test under emulation.
#include <gtest/gtest.h>
#include <sleef.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/core/det_math.h"

namespace qv {
namespace {

float F(uint32_t u) {
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}
uint32_t U(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

TEST(DetMath, GivesTheSameBitsOnEveryProcessor) {
    struct Case {
        const char* what;
        float got;
        uint32_t want;
    };
    const Case cases[] = {
        {"tan", det::Tan(F(0x40b591bc)), 0xbf32990a},
        {"atan2", det::Atan2(F(0x40024b88), F(0x41831260)), 0x3dfd2f68},
        {"asin", det::Asin(F(0xbf141366)), 0xbf1de60f},
        {"acos", det::Acos(F(0xbef5aec4)), 0x40048fd5},
        {"sin", det::Sin(800.f), 0x3f64db32},
        {"cos", det::Cos(800.f), 0xbee570f8},
    };
    for (const Case& c : cases) EXPECT_EQ(U(c.got), c.want) << c.what;
}

// Sine and cosine answer a zero angle without the library, with the bits the
// library gives (signed zeros too); every other angle is the library's own.
TEST(DetMath, ZeroAnglesGiveTheLibrarysBits) {
    for (float x : {0.f, -0.f, 1e-38f, -1e-45f, 0.5f, -3.f, 1e6f}) {
        EXPECT_EQ(U(det::Sin(x)), U(Sleef_cinz_sinf1_u10purec(x))) << x;
        EXPECT_EQ(U(det::Cos(x)), U(Sleef_cinz_cosf1_u10purec(x))) << x;
    }
    EXPECT_EQ(U(det::Sin(-0.f)), 0x80000000u);
    EXPECT_EQ(U(det::Cos(-0.f)), 0x3f800000u);
}

TEST(DetMath, SlerpAndAngleAxisAgreeWithTheRotationsTheyName) {
    const Quat a = det::AngleAxis(0.f, Up());
    const Quat b = det::AngleAxis(kDeg2Rad * 90.f, Up());
    const Quat mid = det::Slerp(a, b, 0.5f);
    const Vec3 f = mid * Forward();  // 45 degrees from +z toward +x
    EXPECT_NEAR(f.x, 0.70710678f, 1e-5f);
    EXPECT_NEAR(f.z, 0.70710678f, 1e-5f);
    // The shorter arc: b and -b are the same rotation.
    const Quat viaNeg = det::Slerp(a, -b, 0.5f);
    EXPECT_NEAR(glm::dot(mid, viaNeg), 1.f, 1e-5f);
    // The ends and an almost-equal pair stay finite and exact enough.
    EXPECT_NEAR(glm::dot(det::Slerp(a, b, 1.f), b), 1.f, 1e-5f);
    const Quat nearA = det::AngleAxis(1e-5f, Up());
    const Quat n = det::Slerp(a, nearA, 0.5f);
    EXPECT_TRUE(std::isfinite(n.w) && std::isfinite(n.y));
    EXPECT_NEAR(glm::length(n), 1.f, 1e-5f);
}

}  // namespace
}  // namespace qv
