// Units pushed apart where they overlap: how far, who gives way, what stops
// the push and what takes no part.
#include <gtest/gtest.h>

#include <vector>

#include "combat/game_layers.h"
#include "platform/physics/physics_world.h"
#include "shell/layers.h"

namespace qv {
namespace {

constexpr float kDt = 1.f / 30.f;

// Each test builds its own Field, so bodies and rule changes do not leak from one test into the
// next. The tests change `rule` freely before a call to Separate.
struct Field {
    PhysicsWorld w{GameLayerMatrix()};
    SeparationRule rule = GameSeparation();
    BodyId Unit(int layer, float x, float z, float r = 0.5f, BodyType type = BodyType::Kinematic,
                ShapeType shape = ShapeType::Capsule) {
        BodyDef d;
        // Radius and size are both set so that one helper serves round shapes and boxes: with r
        // 0.5 a box is 1 wide, the same as the circle or capsule. The centre at 0.5 stands a shape
        // 1 tall on y = 0.
        d.shape.type = shape;
        d.shape.radius = r;
        d.shape.size = Vec3(2 * r, 1, 2 * r);
        d.shape.center = Vec3(0, 0.5f, 0);
        d.type = type;
        d.layer = layer;
        d.position = Vec3(x, 0, z);
        return w.CreateBody(d);
    }
    // The result of Position is dereferenced unchecked, so the id must belong to a body in this
    // world.
    float X(BodyId id) const { return w.Position(id)->x; }
    // Distance between centres on the ground plane; y is left out. Two units touch when it equals
    // the sum of their radii.
    float Gap(BodyId a, BodyId b) const {
        const Vec3 d = *w.Position(b) - *w.Position(a);
        return std::sqrt(d.x * d.x + d.z * d.z);
    }
};

TEST(Separation, OverlappingMonstersPartBySizeAndTheHeroHoldsHisGround) {
    Field f;
    // Equal monsters share the overlap; a small one gives way to a big one.
    const BodyId a = f.Unit(layer::Monster, 0, 0), b = f.Unit(layer::Monster, 0.6f, 0);
    // The radii sum to 1.25 and the centres are 0.5 apart, so the overlap is 0.75. Areas go as
    // 0.0625 to 1, or 1 to 16, so the small one takes 16/17 of the push, about 0.706. The pairs
    // stand 10 apart to keep them from meeting.
    const BodyId small = f.Unit(layer::Monster, 10, 0, 0.25f),
                 big = f.Unit(layer::Monster, 10.5f, 0, 1);
    const BodyId hero = f.Unit(layer::Hero, 20, 0, 0.4f), melee = f.Unit(layer::Monster, 20.5f, 0);
    // 100 / 30 allows about 3.3 a step, well above the largest overlap here, so one pass resolves
    // each pair fully.
    f.rule.speed = 100;  // no cap here
    std::vector<BodyId> moved;
    f.w.Separate(f.rule, kDt, &moved);
    EXPECT_NEAR(f.Gap(a, b), 1.f, 1e-4f);
    EXPECT_NEAR(f.X(a), -0.2f, 1e-4f);
    EXPECT_NEAR(f.X(b), 0.8f, 1e-4f);
    EXPECT_NEAR(f.Gap(small, big), 1.25f, 1e-4f);
    EXPECT_NEAR(f.X(small), 10 - 0.75f * 16 / 17, 1e-4f) << "shared by the other's area";
    EXPECT_FLOAT_EQ(f.X(hero), 20.f);
    EXPECT_NEAR(f.X(melee), 20.9f, 1e-4f);
    EXPECT_EQ(moved.size(), 5u) << "all but the hero, in slot order";
    // Strictly rising indices also rule out a body listed twice.
    for (size_t i = 1; i < moved.size(); ++i) EXPECT_LT(moved[i - 1].index, moved[i].index);
    // Touching is not overlapping: a second pass moves nothing.
    moved.clear();
    f.w.Separate(f.rule, kDt, &moved);
    EXPECT_TRUE(moved.empty());
}

TEST(Separation, APushIsCappedAndStopsAtAWall) {
    Field f;
    f.rule.speed = 3;  // 0.1 a step
    // The overlap is 0.8, so without the cap each would move 0.4; the cap leaves them at -0.1 and
    // 0.3, still overlapping.
    const BodyId a = f.Unit(layer::Monster, 0, 0), b = f.Unit(layer::Monster, 0.2f, 0);
    f.w.Separate(f.rule, kDt);
    EXPECT_NEAR(f.X(a), -0.1f, 1e-4f);
    EXPECT_NEAR(f.X(b), 0.3f, 1e-4f);
    // A wall's face at x 30.9: the pushed monster slides up to it, not in.
    BodyDef wall;
    wall.shape.size = Vec3(0.2f, 2, 10);
    wall.position = Vec3(31, 0, 0);
    wall.layer = layer::Wall;
    f.w.CreateBody(wall);
    f.rule.speed = 100;
    // The overlap is 0.5 and the hero holds, so a free push would carry the monster to 30.8. With
    // radius 0.5 its centre may go no further than 30.4, hence the two bounds below.
    const BodyId hero = f.Unit(layer::Hero, 29.8f, 0), m = f.Unit(layer::Monster, 30.3f, 0);
    f.w.Separate(f.rule, kDt);
    EXPECT_FLOAT_EQ(f.X(hero), 29.8f);
    EXPECT_LE(f.X(m) + 0.5f, 30.9f);
    EXPECT_GT(f.X(m), 30.3f);
}

TEST(Separation, OnlyRoundSolidMovingUnitsOfTouchingLayersTakePart) {
    Field f;
    struct Case {
        const char* what;
        int layerA, layerB;
        BodyType type;
        ShapeType shape;
        bool trigger, parts;
    };
    const Case cases[] = {
        {"two monsters", layer::Monster, layer::Monster, BodyType::Kinematic, ShapeType::Circle,
         false, true},
        {"a pet and a monster", layer::Pet, layer::Monster, BodyType::Dynamic, ShapeType::Capsule,
         false, true},
        {"the hero and his pet pass", layer::Hero, layer::Pet, BodyType::Kinematic,
         ShapeType::Capsule, false, false},
        {"walls are not units", layer::Wall, layer::Wall, BodyType::Kinematic, ShapeType::Capsule,
         false, false},
        {"static bodies stay", layer::Monster, layer::Monster, BodyType::Static, ShapeType::Capsule,
         false, false},
        {"boxes stay", layer::Monster, layer::Monster, BodyType::Kinematic, ShapeType::Box, false,
         false},
        {"triggers stay", layer::Monster, layer::Monster, BodyType::Kinematic, ShapeType::Capsule,
         true, false},
    };
    float x = 0;
    for (const Case& c : cases) {
        // Each pair starts 0.5 apart and would touch at 1, so a gap above 0.9 means pushed and an
        // unchanged 0.5 means left alone. The rule keeps its own speed here, which must open more
        // than 0.4 in one step.
        const BodyId a = f.Unit(c.layerA, x, 0, 0.5f, c.type, c.shape);
        const BodyId b = f.Unit(c.layerB, x + 0.5f, 0, 0.5f, c.type, c.shape);
        f.w.SetTrigger(a, c.trigger);
        f.w.SetTrigger(b, c.trigger);
        f.w.Separate(f.rule, kDt);
        EXPECT_EQ(f.Gap(a, b) > 0.9f, c.parts) << c.what;
        x += 10;
    }
    const BodyId a = f.Unit(layer::Monster, 100, 0), b = f.Unit(layer::Monster, 100.5f, 0);
    f.w.SetEnabled(b, false);
    f.w.Separate(f.rule, kDt);
    EXPECT_FLOAT_EQ(f.X(a), 100.f) << "a disabled body takes no part";
    // Enabled again so that the overlap is live; otherwise the two checks below would pass
    // whatever the rule or the step.
    f.w.SetEnabled(b, true);
    f.w.Separate(SeparationRule{}, kDt);
    EXPECT_FLOAT_EQ(f.X(a), 100.f) << "an empty rule pushes nothing";
    f.w.Separate(f.rule, 0);
    EXPECT_FLOAT_EQ(f.X(a), 100.f) << "nor does a paused step";
}

TEST(Separation, ACrowdPartsTheSameWayEveryTime) {
    // Twelve monsters dropped in a heap (two on each spot), stepped apart:
    // two worlds made alike end bit for bit alike.
    auto run = [] {
        Field f;
        std::vector<BodyId> ids;
        // Units i and i + 6 share a spot, for example 0 and 6 at the origin. Their distance is
        // zero, so their centres give no direction to part in, and the choice must still be
        // repeatable.
        for (int i = 0; i < 12; ++i)
            ids.push_back(f.Unit(layer::Monster, 0.4f * float(i % 3), 0.3f * float((i / 2) % 3)));
        // Ninety steps are three seconds, time for pushes to spread through the heap at the rule's
        // capped speed.
        for (int s = 0; s < 90; ++s) f.w.Separate(f.rule, kDt);
        std::vector<Vec3> at;
        for (BodyId id : ids) at.push_back(*f.w.Position(id));
        float closest = 1e9f;
        for (size_t i = 0; i < ids.size(); ++i)
            for (size_t j = i + 1; j < ids.size(); ++j)
                closest = std::min(closest, f.Gap(ids[i], ids[j]));
        EXPECT_GT(closest, 0.95f) << "no two still inside each other";
        return at;
    };
    const auto first = run(), second = run();
    for (size_t i = 0; i < first.size(); ++i) {
        // Compared exactly, not within a tolerance, since a small difference in one step can grow
        // over the later ones.
        EXPECT_EQ(first[i].x, second[i].x) << i;
        EXPECT_EQ(first[i].z, second[i].z) << i;
    }
}

}  // namespace
}  // namespace qv
