// The shipped chapter layouts built for real: the walk mesh joins every
// room to the next through the doors, and the gates and arrows start as the
// run expects.
#include "battle/level/lvl_gate.h"
#include "battle/level/walk_mesh.h"
#include "run_fixture.h"

namespace qv::run_test {
namespace {

TEST_F(RunWorld, ShippedLayoutsBuildAWalkMeshThroughEveryDoor) {
    for (const char* name : {"chapter/config/c01", "chapter/config/c02"}) {
        SCOPED_TRACE(name);
        GameObject* root = engine.Instantiate(std::string_view(name));
        ASSERT_NE(root, nullptr);
        LvlsConfig* cfg = root->GetComponent<LvlsConfig>();
        ASSERT_NE(cfg, nullptr);
        const NavMesh* mesh = LvlWalkMesh::Current();
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(nav.navigation(), mesh);
        const int n = cfg->LevelCount();
        EXPECT_GE(n, 10);
        for (int l = 1; l < n; ++l) {
            Vec3 from = cfg->GetCurLvlBorthPos(l)->transform().position();
            Vec3 to = cfg->Level(l + 1)->Find("entrance")->transform().position();
            to.y = 0;
            NavPath p = mesh->FindPath(from, to);
            EXPECT_EQ(p.status, PathStatus::Complete) << "level " << l;
        }
        // Gates start closed, arrows hidden.
        for (auto& g : LvlGate::all) EXPECT_TRUE(g->activeSelf());
        for (auto& a : LvlConfig::allLvlArrawEff) EXPECT_FALSE(a->activeSelf());
        engine.DestroyImmediate(root);
        EXPECT_EQ(LvlsConfig::inst, nullptr);
        EXPECT_EQ(nav.navigation(), nullptr);
    }
}

}  // namespace
}  // namespace qv::run_test
