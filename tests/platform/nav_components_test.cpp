// NavMeshAgent on a game object, stepped by the engine's frame.
#include "platform/nav/nav_components.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/nav/nav_mesh.h"

namespace qv {
namespace {

TEST(NavComponents, AgentWalksItsObjectAndFollowsTeleports) {
    NavBuildInput in;
    in.floors.push_back({Vec3(0), Vec2(10, 16), 0});
    in.boxes.push_back({Vec3(0, 1, 0), Vec3(6, 2, 1), 0});
    auto mesh = NavMesh::Build(in);
    ASSERT_TRUE(mesh);
    Engine engine;
    NavSystem nav(engine, mesh.get());
    GameObject* go = engine.Create("monster");
    go->transform().setPosition(Vec3(0, 0, -5));
    auto* agent = go->AddComponent<NavMeshAgent>();
    agent->params.speed = 5;
    agent->params.acceleration = 50;
    agent->params.angularSpeed = 720;
    agent->ApplyParams();
    ASSERT_TRUE(agent->agent());
    ASSERT_TRUE(agent->agent()->SetDestination(Vec3(0, 0, 5)));
    for (int f = 0; f < 30; ++f) engine.Frame(0.02f);
    Vec3 mid = go->transform().position();
    EXPECT_GT(PlaneDistance(mid, Vec3(0, 0, -5)), 2.5f);  // moved its object
    // Moved by code to the far side: placed there, still heading for the goal.
    go->transform().setPosition(Vec3(4, 0, 3));
    for (int f = 0; f < 200 && (agent->agent()->hasPath() || agent->agent()->pathPending()); ++f)
        engine.Frame(0.02f);
    EXPECT_LT(PlaneDistance(go->transform().position(), Vec3(0, 0, 5)), 0.05f);
    // Facing the last leg's direction (from (4, 3) toward (0, 5): west-north-west).
    float yaw = go->transform().eulerAngles().y;
    EXPECT_NEAR(yaw, 360 + std::atan2(-4.f, 2.f) * kRad2Deg, 3.f);
    // A disabled agent leaves its object alone.
    agent->setEnabled(false);
    go->transform().setPosition(Vec3(1, 0, 1));
    engine.Frame(0.02f);
    EXPECT_EQ(go->transform().position(), Vec3(1, 0, 1));
    EXPECT_FALSE(agent->agent()->SetDestination(Vec3(0, 0, 5)));
}

TEST(NavComponents, APushedAgentKeepsWalkingAndAMovedOneAsksAgain) {
    NavBuildInput in;
    in.floors.push_back({Vec3(0), Vec2(10, 16), 0});
    auto mesh = NavMesh::Build(in);
    ASSERT_TRUE(mesh);
    Engine engine;
    NavSystem nav(engine, mesh.get());
    GameObject* go = engine.Create("monster");
    go->transform().setPosition(Vec3(0, 0, -5));
    auto* agent = go->AddComponent<NavMeshAgent>();
    agent->params.speed = 5;
    agent->ApplyParams();
    ASSERT_TRUE(agent->agent()->SetDestination(Vec3(0, 0, 5)));
    for (int f = 0; f < 5; ++f) engine.Frame(0.02f);
    ASSERT_TRUE(agent->agent()->hasPath());
    // Pushed aside by a neighbour: the same path, and the next step walks on.
    go->transform().setPosition(go->transform().position() + Vec3(0.2f, 0, 0));
    const float z = go->transform().position().z;
    engine.Frame(0.02f);
    EXPECT_TRUE(agent->agent()->hasPath());
    EXPECT_FALSE(agent->agent()->pathPending());
    EXPECT_GT(go->transform().position().z, z);
    // Carried off: placed anew and its path asked for again.
    go->transform().setPosition(go->transform().position() + Vec3(-2, 0, 0));
    nav.Step(0.f);
    EXPECT_TRUE(agent->agent()->pathPending() || agent->agent()->hasPath());
    EXPECT_NEAR(agent->agent()->position().x, go->transform().position().x, 1e-3f);
}

}  // namespace
}  // namespace qv
