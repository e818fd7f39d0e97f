// The walk mesh built with Recast and queried with Detour.
#include "platform/nav/nav_mesh.h"

#include <gtest/gtest.h>

#include "platform/core/packed_json.h"

namespace qv {
namespace {

// A 10 x 16 room with one obstacle across its middle (x -3..3, z -0.5..0.5).
NavBuildInput Room(bool circleObstacle = false) {
    NavBuildInput in;
    in.floors.push_back({Vec3(0), Vec2(10, 16), 0});
    if (circleObstacle)
        in.circles.push_back({Vec3(0), 3.f, 2.f});
    else
        in.boxes.push_back({Vec3(0, 1, 0), Vec3(6, 2, 1), 0});
    return in;
}

bool InsideBox(const Vec3& p, float grow) {
    return std::abs(p.x) < 3 + grow && std::abs(p.z) < 0.5f + grow;
}

TEST(NavMesh, PathGoesAroundObstacle) {
    for (bool circle : {false, true}) {
        SCOPED_TRACE(circle ? "circle" : "box");
        std::string err;
        auto mesh = NavMesh::Build(Room(circle), &err);
        ASSERT_TRUE(mesh) << err;
        EXPECT_GT(mesh->PolygonCount(), 1);
        const Vec3 from(0, 0, -5), to(0, 0, 5);
        NavPath p = mesh->FindPath(from, to);
        ASSERT_EQ(p.status, PathStatus::Complete);
        ASSERT_GE(p.corners.size(), 3u);  // at least one turn
        EXPECT_LT(PlaneDistance(p.corners.front(), from), 0.05f);
        EXPECT_LT(PlaneDistance(p.corners.back(), to), 0.05f);
        EXPECT_GT(p.Length(), 10.5f);  // longer than the straight line
        EXPECT_LT(p.Length(), 14.5f);  // but no wild detour
        // Every leg keeps clear of the obstacle: sample along the legs.
        for (size_t i = 1; i < p.corners.size(); ++i)
            for (float t = 0; t <= 1; t += 0.05f) {
                Vec3 q = glm::mix(p.corners[i - 1], p.corners[i], t);
                if (circle)
                    EXPECT_GT(glm::length(Vec2(q.x, q.z)), 3.2f);
                else
                    EXPECT_FALSE(InsideBox(q, 0.2f)) << q.x << "," << q.z;
            }
    }
}

TEST(NavMesh, NearestPointChecksThePolygon) {
    auto mesh = NavMesh::Build(Room());
    ASSERT_TRUE(mesh);
    struct Case {
        Vec3 p;
        float within;
        bool found;
    } cases[] = {
        {Vec3(2, 0, 4), 0.5f, true},      // on the floor
        {Vec3(20, 0, 20), 1.f, false},    // far outside the room
        {Vec3(5.2f, 0, 0), 0.2f, false},  // just past the wall, radius too small
        {Vec3(5.2f, 0, 3), 1.f, true},    // same, larger radius
        {Vec3(0, 0, 0), 0.5f, false},     // inside the obstacle
        {Vec3(0, 0, 0), 1.5f, true},      // ... reaching past its edge
        {Vec3(2, 5, 4), 1.f, false},      // high above the floor
        {Vec3(2, 0, 4), -1.f, false},     // bad radius
    };
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.p.x << "," << c.p.y << "," << c.p.z << " r " << c.within);
        auto q = mesh->NearestPoint(c.p, c.within);
        EXPECT_EQ(q.has_value(), c.found);
        if (!q) continue;
        EXPECT_LE(PlaneDistance(*q, c.p), c.within + 1e-3f);
        EXPECT_FALSE(InsideBox(*q, 0.3f));
        EXPECT_LE(std::abs(q->x), 5.f - 0.3f);
    }
}

TEST(NavMesh, UnreachableAndOffMeshPaths) {
    NavBuildInput in = Room();
    in.floors.push_back({Vec3(20, 0, 0), Vec2(4, 4), 0});  // an island
    auto mesh = NavMesh::Build(in);
    ASSERT_TRUE(mesh);
    // To a point inside the obstacle: partial, ending beside it.
    NavPath p = mesh->FindPath(Vec3(0, 0, -5), Vec3(0, 0, 0));
    EXPECT_EQ(p.status, PathStatus::Partial);
    ASSERT_FALSE(p.corners.empty());
    EXPECT_FALSE(InsideBox(p.corners.back(), 0.3f));
    EXPECT_LT(p.corners.back().z, -0.5f);
    // To the island: partial, ending in the room.
    p = mesh->FindPath(Vec3(0, 0, -5), Vec3(20, 0, 0));
    EXPECT_EQ(p.status, PathStatus::Partial);
    EXPECT_LT(p.corners.back().x, 5.f);
    // From off the mesh: invalid.
    p = mesh->FindPath(Vec3(50, 0, 50), Vec3(0, 0, 5));
    EXPECT_EQ(p.status, PathStatus::Invalid);
    EXPECT_TRUE(p.corners.empty());
    // A unit pressed against the wall (within its radius of the mesh) still
    // finds a complete path, as does a target there.
    p = mesh->FindPath(Vec3(4.8f, 0, -5), Vec3(-4.8f, 0, 5));
    EXPECT_EQ(p.status, PathStatus::Complete);
}

TEST(NavMesh, MoveAlongStopsAtEdges) {
    auto mesh = NavMesh::Build(Room());
    ASSERT_TRUE(mesh);
    Vec3 r = mesh->MoveAlong(Vec3(0, 0, -3), Vec3(0, 0, 3));  // into the obstacle
    EXPECT_LT(r.z, -0.8f);
    EXPECT_GT(r.z, -1.f);
    r = mesh->MoveAlong(Vec3(4, 0, 4), Vec3(9, 0, 4));  // into the wall
    EXPECT_NEAR(r.x, 4.6f, 0.1f);
    r = mesh->MoveAlong(Vec3(50, 0, 50), Vec3(51, 0, 50));  // off the mesh: stays
    EXPECT_EQ(r, Vec3(50, 0, 50));
}

TEST(NavMesh, BadInputIsRefused) {
    std::string err;
    NavBuildInput none;
    EXPECT_FALSE(NavMesh::Build(none, &err));
    EXPECT_EQ(err, "no floor");
    NavBuildInput neg = Room();
    neg.floors[0].size.x = -1;
    EXPECT_FALSE(NavMesh::Build(neg, &err));
    EXPECT_FALSE(err.empty());
    NavBuildInput huge = Room();
    huge.floors[0].size = Vec2(1e5f, 1e5f);
    EXPECT_FALSE(NavMesh::Build(huge, &err));
    EXPECT_EQ(err, "walk area too large for the cell size");
    // Obstacles covering all of the floor leave nothing to walk on.
    NavBuildInput blocked = Room();
    blocked.boxes.push_back({Vec3(0, 1, 0), Vec3(12, 2, 18), 0});
    EXPECT_FALSE(NavMesh::Build(blocked, &err));
    EXPECT_EQ(err, "nothing is walkable");
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

// A baked mesh is the built one, taken only for the input it was baked from.
TEST(NavMesh, BakedMeshIsTakenOnlyForItsOwnInput) {
    std::string err;
    const NavBuildInput in = Room();
    const std::vector<uint8_t> baked = NavMesh::Bake(in, &err);
    ASSERT_FALSE(baked.empty()) << err;
    auto built = NavMesh::Build(in);
    auto loaded = NavMesh::FromBaked(baked, in, &err);
    ASSERT_TRUE(built && loaded) << err;
    EXPECT_EQ(loaded->PolygonCount(), built->PolygonCount());
    const NavPath a = built->FindPath(Vec3(0, 0, -5), Vec3(1, 0, 5));
    const NavPath b = loaded->FindPath(Vec3(0, 0, -5), Vec3(1, 0, 5));
    EXPECT_EQ(a.status, PathStatus::Complete);
    EXPECT_EQ(a.corners, b.corners);

    // Any change of the input is a stale bake: an obstacle a millimetre
    // over, a floor more, another agent radius.
    NavBuildInput moved = in;
    moved.boxes[0].center.x += 0.001f;
    NavBuildInput wider = in;
    wider.floors.push_back({Vec3(0, 0, 10), Vec2(2, 4), 0});
    NavBuildInput thinner = in;
    thinner.agentRadius = 0.3f;
    for (const NavBuildInput* other : {&moved, &wider, &thinner}) {
        EXPECT_EQ(NavMesh::FromBaked(baked, *other, &err), nullptr);
        EXPECT_NE(err.find("another layout"), std::string::npos) << err;
    }
    // A damaged file, or one that is no bake at all, is refused.
    std::vector<uint8_t> cut(baked.begin(), baked.end() - 9);
    EXPECT_EQ(NavMesh::FromBaked(cut, in, &err), nullptr);
    EXPECT_FALSE(err.empty());
    EXPECT_EQ(NavMesh::FromBaked(PackJson(Json::parse(R"({"version":1})")), in, &err), nullptr);
    EXPECT_NE(err.find("not a baked walk mesh"), std::string::npos) << err;
    // Input that gives no mesh bakes nothing.
    EXPECT_TRUE(NavMesh::Bake(NavBuildInput{}, &err).empty());
    EXPECT_EQ(err, "no floor");
}

}  // namespace
}  // namespace qv
