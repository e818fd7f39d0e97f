// The shipped chapter layouts built for real: the walk mesh joins every
// room to the next through the doors, and the gates and arrows start as the
// run expects.
#include <filesystem>
#include <fstream>

#include "battle/level/lvl_gate.h"
#include "battle/level/lvl_walk_mesh.h"
#include "run_fixture.h"
#include "shell/layers.h"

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

// Every layout of the built resources (packed, with its mesh baked at build
// time) starts on its baked mesh: none was baked from an older layout.
TEST_F(RunWorld, ShippedLayoutsStartOnTheirBakedMesh) {
    Resources::Get().SetRoots({QV_RES_DIR});
    std::vector<std::string> warnings;
    log::SetSink([&](log::Level lv, std::string_view m) {
        if (lv != log::Level::Info) warnings.emplace_back(m);
    });
    int layouts = 0;
    for (const auto& e : std::filesystem::directory_iterator(
             std::string(QV_SOURCE_DIR) + "/Assets/Game/Resources/chapter/config")) {
        const std::string file = e.path().filename().string();
        if (!file.ends_with(".prefab.json")) continue;
        const std::string name = "chapter/config/" + file.substr(0, file.find('.'));
        SCOPED_TRACE(name);
        ++layouts;
        GameObject* root = engine.Instantiate(std::string_view(name));
        ASSERT_NE(root, nullptr);
        LvlWalkMesh* w = root->GetComponent<LvlWalkMesh>();
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->baked());
        EXPECT_EQ(nav.navigation(), w->mesh());
        engine.DestroyImmediate(root);
        Resources::Get().Unload();
    }
    EXPECT_EQ(layouts, 28);
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

// A layout edited after its mesh was baked never plays on the old mesh: the
// bake is refused with a warning and the mesh is built from the layout.
TEST_F(RunWorld, AStaleBakedMeshIsNotTaken) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("qv_stale_nav_" + std::to_string(::getpid()));
    fs::create_directories(dir / "chapter/config");
    fs::copy_file(fs::path(QV_RES_DIR) / "chapter/config/c01.nav.bytes",
                  dir / "chapter/config/c01.nav.bytes", fs::copy_options::overwrite_existing);
    std::ifstream in(std::string(QV_SOURCE_DIR) +
                     "/Assets/Game/Resources/chapter/config/c01.prefab.json");
    Json j = Json::parse(in);
    // The first room's west wall moves half a metre.
    bool moved = false;
    for (auto& c : j["children"][0]["children"])
        if (!moved && c.value("name", "") == "wall_w" && c.value("layer", 0) == layer::Wall) {
            c["pos"][0] = c["pos"][0].get<float>() + 0.5f;
            moved = true;
        }
    ASSERT_TRUE(moved);
    std::ofstream(dir / "chapter/config/c01.prefab.json") << j.dump();
    Resources::Get().SetRoots({dir.string()});
    std::vector<std::string> warnings;
    log::SetSink([&](log::Level lv, std::string_view m) {
        if (lv != log::Level::Info) warnings.emplace_back(m);
    });
    GameObject* root = engine.Instantiate(std::string_view("chapter/config/c01"));
    ASSERT_NE(root, nullptr);
    LvlWalkMesh* w = root->GetComponent<LvlWalkMesh>();
    ASSERT_TRUE(w && w->mesh());
    EXPECT_FALSE(w->baked());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("baked from another layout"), std::string::npos) << warnings[0];
    engine.DestroyImmediate(root);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace qv::run_test
