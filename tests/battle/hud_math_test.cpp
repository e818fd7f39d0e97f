// The arithmetic of the battle screen's overlays.
#include "battle/hud/hud_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace qv::hud {
namespace {

TEST(HudExpFill, ClampedAndNeverDividesByZero) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float exp, threshold, fill;
    } cases[] = {
        {5, 10, 0.5f}, {10, 10, 1}, {15, 10, 1},  // beyond the table: full, not 1.5
        {-3, 10, 0},                              // a negative experience: empty
        {5, 0, 1},     {0, 0, 1},   {5, -4, 1},   // no threshold: full, no division
        {nan, 10, 0},  {5, nan, 1},
    };
    for (const Case& c : cases) {
        const float f = ExpFill(c.exp, c.threshold);
        EXPECT_TRUE(std::isfinite(f));
        EXPECT_FLOAT_EQ(f, c.fill) << c.exp << " / " << c.threshold;
    }
    EXPECT_FLOAT_EQ(ClampFill(std::numeric_limits<float>::infinity()), 1);
    EXPECT_FLOAT_EQ(ClampFill(-std::numeric_limits<float>::infinity()), 0);
}

TEST(HudBossArrow, HidesInsideClampsOutsideAndKeepsItsTurnOnAZeroDirection) {
    struct Case {
        Vec2 p;
        bool visible;
        Vec2 pos;
        float rot;
    } cases[] = {
        {{0, 0}, false, {0, 0}, 7},          // on screen: hidden, turn untouched
        {{319, 627}, false, {319, 627}, 7},  // just inside the box
        {{2000, 0}, true, {360, 0}, -90},    // far right: at the right edge, pointing right
        {{-2000, 0}, true, {-360, 0}, 90},   // far left
        {{0, 5000}, true, {0, 640}, 0},      // far up
        {{1000, -1000}, true, {360, -640}, -119.3578f},  // toward (640, -360)
        {{340, 0}, true, {340, 0}, 7},  // outside the box, inside the clamp: last turn
        {{0, 630}, true, {0, 630}, 7},
    };
    for (const Case& c : cases) {
        const BossArrow a = PlaceBossArrow(c.p, 7);
        EXPECT_EQ(a.visible, c.visible) << c.p.x << "," << c.p.y;
        if (!c.visible) continue;
        EXPECT_NEAR(a.pos.x, c.pos.x, 1e-3f);
        EXPECT_NEAR(a.pos.y, c.pos.y, 1e-3f);
        EXPECT_NEAR(a.rotDeg, c.rot, 1e-3f) << c.p.x << "," << c.p.y;
    }
    // A non-finite projection changes nothing.
    EXPECT_FALSE(PlaceBossArrow({std::numeric_limits<float>::quiet_NaN(), 0}, 3).visible);
}

TEST(HudSummonCharge, ReadyAfterFiveSecondsAtTheDefaultSpeedAndStaysInRange) {
    float c = 0;
    int frames = 0;
    while (c < 1 && frames < 1000) {
        c = ChargeStep(c, 0.02f, 0.2f);
        ++frames;
    }
    EXPECT_NEAR(frames * 0.02f, 5.f, 0.03f);
    EXPECT_FLOAT_EQ(ChargeStep(1, 0.02f, 0.2f), 1);
    EXPECT_FLOAT_EQ(ChargeStep(0.99f, 1, 5), 1);  // never past full
    EXPECT_FLOAT_EQ(ChargeStep(-2, 0, 0.2f), 0);
    EXPECT_FLOAT_EQ(ChargeStep(0.5f, -1, 0.2f), 0.5f);  // time never runs back
}

TEST(HudKnob, FollowsTheFingerInsideTheBase) {
    // Base 320, knob 130: radius 320/2 - 130/2 - 30 = 65.
    const Vec2 near = KnobOffset({30, 40}, 320, 130, {});
    EXPECT_NEAR(near.x, 30, 1e-4f);
    EXPECT_NEAR(near.y, 40, 1e-4f);
    const Vec2 far = KnobOffset({300, 400}, 320, 130, {});
    EXPECT_NEAR(far.x, 39, 1e-3f);
    EXPECT_NEAR(far.y, 52, 1e-3f);
    EXPECT_EQ(KnobOffset({0, 0}, 320, 130, {5, 6}), Vec2(5, 6));  // no movement: knob stays
    EXPECT_EQ(KnobOffset({10, 0}, 50, 130, {}), Vec2(0, 0));      // a base too small: centre
}

}  // namespace
}  // namespace qv::hud
