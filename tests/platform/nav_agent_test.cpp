// Navigation agents: steering on the real mesh and path scheduling against a
// scripted navigation.
#include "platform/nav/nav_agent.h"

#include <gtest/gtest.h>

#include "platform/nav/nav_mesh.h"
#include "platform/nav/scripted_navigation.h"

namespace qv {
namespace {

constexpr float kDt = 0.02f;

TEST(NavAgent, ReachesDestinationAroundObstacle) {
    NavBuildInput in;
    in.floors.push_back({Vec3(0), Vec2(10, 16), 0});
    in.boxes.push_back({Vec3(0, 1, 0), Vec3(6, 2, 1), 0});
    auto mesh = NavMesh::Build(in);
    ASSERT_TRUE(mesh);
    NavAgents agents(mesh.get());
    NavAgentParams params;
    params.speed = 3.5f;
    params.acceleration = 20;
    params.angularSpeed = 360;
    NavAgentId id = agents.Add(Vec3(0, 0, -5), params);
    NavAgent* a = agents.Get(id);
    ASSERT_TRUE(a && a->isOnNavMesh());
    ASSERT_TRUE(a->SetDestination(Vec3(0, 0, 5)));
    EXPECT_TRUE(a->pathPending());
    int frames = 0;
    float lastYaw = a->yaw();
    for (; frames < 500; ++frames) {
        agents.Step(kDt);
        Vec3 p = a->position();
        ASSERT_FALSE(std::abs(p.x) < 3.2f && std::abs(p.z) < 0.7f) << "inside at " << frames;
        float turn = std::abs(std::fmod(a->yaw() - lastYaw + 540.f, 360.f) - 180.f);
        EXPECT_LE(turn, 360 * kDt + 1e-3f);
        EXPECT_LE(glm::length(a->velocity()), params.speed + 1e-3f);
        lastYaw = a->yaw();
        if (!a->hasPath() && !a->pathPending()) break;
    }
    EXPECT_LT(PlaneDistance(a->position(), Vec3(0, 0, 5)), 0.05f);
    EXPECT_EQ(a->pathStatus(), PathStatus::Complete);
    EXPECT_EQ(a->remainingDistance(), 0.f);
    // At 3.5 units/s the detour (about 12 units) takes well under 6 s.
    EXPECT_GT(frames, 150);
    EXPECT_LT(frames, 300);
}

TEST(NavAgent, RepathsAtABoundedRate) {
    ScriptedNavigation nav;
    NavAgents agents(&nav);
    NavAgent* a = agents.Get(agents.Add(Vec3(0)));
    // A chase that sets the destination every frame for one second.
    for (int f = 0; f < 50; ++f) {
        a->SetDestination(Vec3(0, 0, 10 + 0.1f * f));
        agents.Step(kDt);
    }
    EXPECT_GE(nav.pathCalls, 4);
    EXPECT_LE(nav.pathCalls, 6);
    EXPECT_TRUE(a->hasPath());
    EXPECT_GT(a->position().z, 1.f);  // it kept walking on its old path meanwhile
}

TEST(NavAgent, PathBudgetPerStepServesEveryone) {
    ScriptedNavigation nav;
    NavAgents agents(&nav);
    std::vector<NavAgent*> all;
    for (int i = 0; i < 20; ++i) all.push_back(agents.Get(agents.Add(Vec3(float(i), 0, 0))));
    for (auto* a : all) a->SetDestination(Vec3(0, 0, 10));
    auto pending = [&] {
        int n = 0;
        for (auto* a : all) n += a->pathPending();
        return n;
    };
    agents.Step(kDt);
    EXPECT_EQ(nav.pathCalls, 8);
    EXPECT_EQ(pending(), 12);
    agents.Step(kDt);
    agents.Step(kDt);
    EXPECT_EQ(nav.pathCalls, 20);
    EXPECT_EQ(pending(), 0);
}

TEST(NavAgent, FailedPathsAndStates) {
    ScriptedNavigation nav;
    NavAgents agents(&nav);
    NavAgentId id = agents.Add(Vec3(0));
    NavAgent* a = agents.Get(id);
    // Invalid path: no path, nothing pending, no movement.
    nav.path = [](const Vec3&, const Vec3&) { return NavPath{}; };
    a->SetDestination(Vec3(0, 0, 5));
    agents.Step(kDt);
    EXPECT_FALSE(a->hasPath());
    EXPECT_FALSE(a->pathPending());
    EXPECT_EQ(a->pathStatus(), PathStatus::Invalid);
    agents.Step(kDt);
    EXPECT_EQ(a->position(), Vec3(0));
    // Partial path: reported, walked to its end.
    nav.path = [](const Vec3& f, const Vec3&) {
        return NavPath{PathStatus::Partial, {f, Vec3(0, 0, 1)}};
    };
    a->SetDestination(Vec3(0, 0, 5));
    for (int i = 0; i < 15 && a->pathPending(); ++i) agents.Step(kDt);  // waits out the rate
    EXPECT_EQ(a->pathStatus(), PathStatus::Partial);
    EXPECT_EQ(a->destination(), Vec3(0, 0, 1));  // the end it can reach
    for (int i = 0; i < 100 && a->hasPath(); ++i) agents.Step(kDt);
    EXPECT_LT(PlaneDistance(a->position(), Vec3(0, 0, 1)), 1e-3f);
    // Disabled: refuses destinations and stays put.
    a->SetEnabled(false);
    EXPECT_FALSE(a->SetDestination(Vec3(3, 0, 0)));
    Vec3 before = a->position();
    agents.Step(kDt);
    EXPECT_EQ(a->position(), before);
    // Off the mesh: not placed, refuses destinations.
    nav.nearest = [](const Vec3&, float) { return std::optional<Vec3>(); };
    EXPECT_FALSE(a->Warp(Vec3(9, 0, 9)));
    a->SetEnabled(true);
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_FALSE(a->SetDestination(Vec3(3, 0, 0)));
    // Removed: the handle reads as gone.
    EXPECT_TRUE(agents.Remove(id));
    EXPECT_EQ(agents.Get(id), nullptr);
    EXPECT_FALSE(agents.Remove(id));
}

TEST(NavAgent, AcceleratesAndTurnsAtItsRates) {
    ScriptedNavigation nav;
    NavAgents agents(&nav);
    NavAgentParams p;
    p.speed = 4;
    p.acceleration = 2;
    p.angularSpeed = 90;
    NavAgent* a = agents.Get(agents.Add(Vec3(0), p));
    a->SetDestination(Vec3(0, 0, -100));            // straight behind (yaw 0 faces +z)
    for (int f = 0; f < 50; ++f) agents.Step(kDt);  // one second
    EXPECT_NEAR(glm::length(a->velocity()), 2.f, 0.05f);
    float yaw = a->yaw();
    EXPECT_NEAR(std::min(yaw, 360 - yaw), 90.f, 2.f);
    for (int f = 0; f < 75; ++f) agents.Step(kDt);
    EXPECT_NEAR(a->yaw(), 180.f, 1.f);
    EXPECT_NEAR(glm::length(a->velocity()), 4.f, 1e-3f);
}

}  // namespace
}  // namespace qv
