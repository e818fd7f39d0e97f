// A unit's body is the engine's: the controller stops at a wall and slides
// along it, the collider's bounds size the unit before its first physics
// step, and a unit made at run time gets a disabled navigation agent.
#include <gtest/gtest.h>

#include "actor_fixture.h"
#include "shell/layers.h"

namespace qv {
namespace {

using combat_test::World;

TEST(ActorBody, ControllerSlidesAlongAWallAndTheBodyGoesWithTheUnit) {
    World w;
    GameObject* wall = w.engine.Create("wall");
    wall->setLayer(layer::Wall);
    wall->transform().setPosition(Vec3(0, 0, 2));
    wall->transform().setLocalScale(Vec3(20, 3, 0.2f));
    wall->AddComponent<Collider>();
    GameObject* go = w.engine.Create("u");
    go->setLayer(layer::Hero);
    auto* cc = go->AddComponent<CharacterController>();
    cc->radius = 0.4f;
    Actor* u = go->AddComponent<Actor>();
    u->Init();
    EXPECT_NEAR(u->bodyHalfSize.x, 0.4f, 1e-5);
    uint8_t flags = cc->Move(Vec3(1, 0, 5));
    EXPECT_TRUE(flags & kCollidedSides);
    EXPECT_LT(u->transform().position().z, 1.6f);  // stopped by the wall
    EXPECT_GT(u->transform().position().x, 0.5f);  // slid along it
    BodyId body = cc->body();
    ASSERT_TRUE(w.phys.world().Exists(body));
    w.engine.Destroy(go);
    w.Frames(1);
    EXPECT_FALSE(w.phys.world().Exists(body));
}

TEST(ActorBody, RunTimeUnitsGetADisabledAgentSizedByTheCollider) {
    World w;
    Actor* m = w.Unit("m", Vec3(0), Actor::team_monster);
    m->GetComponent<Collider>()->size = Vec3(1.2f, 2, 1.2f);
    m->AddNavBody();
    auto* nav = m->GetComponent<NavMeshAgent>();
    ASSERT_NE(nav, nullptr);
    EXPECT_FALSE(nav->enabled());
    EXPECT_NEAR(nav->params.radius, 0.6f, 1e-5);
    EXPECT_NEAR(nav->params.height, 2.f, 1e-5);
    m->AddNavBody();  // a second call keeps the one agent
    std::vector<NavMeshAgent*> all;
    m->gameObject()->GetComponents(all);
    EXPECT_EQ(all.size(), 1u);
}

}  // namespace
}  // namespace qv
