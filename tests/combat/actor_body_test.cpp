// A unit's body in a physics world: the controller stops at a wall, and the
// body follows the unit and goes with it.
#include <gtest/gtest.h>

#include "actor_fixture.h"
#include "platform/physics/physics_world.h"

namespace qv {
namespace {

using combat_test::World;

TEST(ActorBody, ControllerSlidesInTheWorldAndMovesFreelyWithout) {
    World w;
    PhysicsWorld pw;
    BodyDef wall;
    wall.shape.size = Vec3(20, 3, 0.2f);
    wall.position = Vec3(0, 0, 2);
    wall.layer = layer::Wall;
    pw.CreateBody(wall);
    UnitCollider::SetWorld(&pw);
    Actor* u = w.Unit("u", Vec3(0), Actor::team_hero);
    u->gameObject()->setLayer(layer::Hero);
    auto* col = u->GetComponent<UnitCollider>();
    col->setEnabled(false);  // rebuild the body on the hero layer
    col->setEnabled(true);
    ASSERT_TRUE(pw.Exists(col->body()));
    auto* cc = u->AddComponent<UnitController>();
    uint8_t flags = cc->Move(Vec3(1, 0, 5));
    EXPECT_TRUE(flags & kCollidedSides);
    EXPECT_LT(u->transform().position().z, 1.5f);  // stopped by the wall
    EXPECT_GT(u->transform().position().x, 0.5f);  // slid along it
    BodyId body = col->body();
    w.engine.Destroy(u->gameObject());
    w.Frames(1);
    EXPECT_FALSE(pw.Exists(body));
    UnitCollider::SetWorld(nullptr);

    Actor* free = w.Unit("free", Vec3(0), Actor::team_hero);
    free->AddComponent<UnitController>()->Move(Vec3(1, 0, 5));
    EXPECT_NEAR(free->transform().position().z, 5, 1e-5);
}

}  // namespace
}  // namespace qv
