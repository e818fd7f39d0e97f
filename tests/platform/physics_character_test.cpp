// The character controller: moves, slides along walls and reports hits.
#include <gtest/gtest.h>

#include "combat/game_layers.h"
#include "platform/physics/physics_world.h"
#include "shell/layers.h"

namespace qv {
namespace {

struct Room {
    PhysicsWorld w{GameLayerMatrix()};
    BodyId unit;
    Room() {
        // A wall along x at z = 2 (face at 1.9) and a pillar at (-3, 0).
        BodyDef wall;
        wall.shape.size = Vec3(20, 3, 0.2f);
        wall.position = Vec3(0, 0, 2);
        wall.layer = layer::Wall;
        w.CreateBody(wall);
        BodyDef pillar;
        pillar.shape.type = ShapeType::Circle;
        pillar.shape.radius = 0.5f;
        pillar.position = Vec3(-3, 0, 0);
        pillar.layer = layer::Obstacle;
        w.CreateBody(pillar);
        // A monster bullet and a pet that the hero does not collide with.
        BodyDef pet = pillar;
        pet.layer = layer::Pet;
        pet.position = Vec3(3, 0, 0);
        w.CreateBody(pet);
        BodyDef cc;
        cc.shape.type = ShapeType::Capsule;
        cc.shape.radius = 0.5f;
        cc.shape.size.y = 2;
        cc.type = BodyType::Kinematic;
        cc.layer = layer::Hero;
        unit = w.CreateBody(cc);
    }
};

TEST(PhysicsCharacter, SlidesAlongWall) {
    Room r;
    // Walk diagonally into the wall for a second at 5 units/s.
    uint8_t flags = 0;
    for (int f = 0; f < 50; ++f) flags |= r.w.MoveCharacter(r.unit, Vec3(0.07f, 0, 0.07f));
    Vec3 p = *r.w.Position(r.unit);
    EXPECT_TRUE(flags & kCollidedSides);
    EXPECT_LE(p.z, 1.4f + 1e-3f);   // never inside the wall (face 1.9 - radius 0.5)
    EXPECT_GT(p.z, 1.35f);          // but pressed against it
    EXPECT_NEAR(p.x, 3.5f, 0.05f);  // the sideways part is kept in full
    // Pressed against the wall, walking along it reports no hit.
    EXPECT_EQ(r.w.MoveCharacter(r.unit, Vec3(-0.1f, 0, 0)), kCollidedNone);
    // Walking away is free, walking straight in is stopped.
    EXPECT_EQ(r.w.MoveCharacter(r.unit, Vec3(0, 0, 0.3f)), kCollidedSides);
    EXPECT_LE(r.w.Position(r.unit)->z, 1.4f + 1e-3f);
    float z = r.w.Position(r.unit)->z;
    EXPECT_EQ(r.w.MoveCharacter(r.unit, Vec3(0, 0, -0.3f)), kCollidedNone);
    EXPECT_NEAR(r.w.Position(r.unit)->z, z - 0.3f, 1e-4f);
}

TEST(PhysicsCharacter, FlagsByMove) {
    struct Case {
        Vec3 from, delta;
        uint8_t flags;
        Vec3 to;  // expected end (within 0.05)
    } cases[] = {
        {Vec3(0), Vec3(0.5f, 0, 0), kCollidedNone, Vec3(0.5f, 0, 0)},
        {Vec3(0), Vec3(0.5f, -0.02f, 0), kCollidedBelow, Vec3(0.5f, 0, 0)},
        // Into the pillar: stops at its surface.
        {Vec3(-1, 0, 0), Vec3(-2, 0, 0), kCollidedSides, Vec3(-2, 0, 0)},
        // The pet is not in the hero's matrix: walked through.
        {Vec3(1.5f, 0, 0), Vec3(3, 0, 0), kCollidedNone, Vec3(4.5f, 0, 0)},
        // A long step cannot tunnel through the wall.
        {Vec3(0), Vec3(0, 0, 10), kCollidedSides, Vec3(0, 0, 1.4f)},
    };
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << c.delta.x << "," << c.delta.z);
        Room r;
        r.w.SetPosition(r.unit, c.from);
        EXPECT_EQ(r.w.MoveCharacter(r.unit, c.delta), c.flags);
        Vec3 p = *r.w.Position(r.unit);
        EXPECT_NEAR(p.x, c.to.x, 0.05f);
        EXPECT_NEAR(p.z, c.to.z, 0.05f);
    }
}

TEST(PhysicsCharacter, GoneOrBadInputDoesNothing) {
    Room r;
    EXPECT_EQ(r.w.MoveCharacter(BodyId{999, 1}, Vec3(1, 0, 0)), kCollidedNone);
    EXPECT_EQ(r.w.MoveCharacter(r.unit, Vec3(std::nanf(""), 0, 0)), kCollidedNone);
    EXPECT_EQ(*r.w.Position(r.unit), Vec3(0));
}

}  // namespace
}  // namespace qv
