// The shipped chapter layouts built for real: the walk mesh joins every
// room to the next through the doors, and the gates and arrows start as the
// run expects.
#include <filesystem>
#include <fstream>

#include "battle/level/lvl_gate.h"
#include "battle/level/lvl_walk_mesh.h"
#include "battle/level/way_on_arrow.h"
#include "platform/core/render_components.h"
#include "platform/ui/camera_math.h"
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

// The camera frames the room the hero is in: chapter 1's rooms at the hero's
// start show no land beside them on a phone's screen, a corridor is half of
// each room, and every room's way on is the chevron arrow.
TEST_F(RunWorld, TheCameraFramesEachShippedRoomAndTheWayOnIsTheChevrons) {
    GameObject* root = engine.Instantiate(std::string_view("chapter/config/c01"));
    ASSERT_NE(root, nullptr);
    LvlsConfig* cfg = root->GetComponent<LvlsConfig>();
    ASSERT_NE(cfg, nullptr);
    GameObject* camGo = engine.Create("cam");
    auto* cam = camGo->AddComponent<Camera>();
    cam->fieldOfView = 40;
    camGo->transform().setEulerAngles({60, 0, 0});
    const float w = 540, h = 960;
    for (int l = 1; l <= cfg->LevelCount(); ++l) {
        SCOPED_TRACE(l);
        const Vec3 start = cfg->GetCurLvlBorthPos(l)->transform().position();
        auto room = cfg->RoomAround(start);
        ASSERT_TRUE(room);
        EXPECT_EQ(room->t, 0.f);
        EXPECT_LE(room->from.zmin, start.z);
        EXPECT_GE(room->from.zmax, start.z);
        EXPECT_FLOAT_EQ(room->from.xmax - room->from.xmin, 14.f);
        auto at = FrameRoomView({camGo->transform().rotation(), 40, w / h}, *room, 0.5f, start);
        ASSERT_TRUE(at);
        camGo->transform().setPosition(*at);
        const CameraView v = MakeCameraView(*cam, w, h);
        Vec2 s;
        ASSERT_TRUE(WorldToScreen(v, start, s));
        EXPECT_GT(s.y, 0) << "the hero on screen";
        // The screen's side edges, row by row, where they meet the room's floor.
        for (float py = 0; py <= h; py += 16) {
            Vec3 o, d;
            ScreenPointToRay(v, {0, py}, o, d);
            const Vec3 left = o + d * (-o.y / d.y);
            if (left.z < room->from.zmin || left.z > room->from.zmax) continue;
            EXPECT_GE(left.x, room->from.xmin - 0.51f) << "row " << py;
        }
        if (l < cfg->LevelCount()) {
            // Halfway along the corridor to the next room.
            const float mid =
                0.5f *
                (room->from.zmax +
                 cfg->RoomAround(cfg->GetCurLvlBorthPos(l + 1)->transform().position())->from.zmin);
            auto between = cfg->RoomAround({0, 0, mid});
            ASSERT_TRUE(between);
            EXPECT_NEAR(between->t, 0.5f, 1e-3f);
            Transform* arrow = cfg->Level(l)->transform().Find("path_arrow");
            ASSERT_NE(arrow, nullptr);
            EXPECT_NE(arrow->gameObject()->GetComponent<WayOnArrow>(), nullptr);
            EXPECT_NE(arrow->Find("chevron2"), nullptr);
        }
    }
    engine.DestroyImmediate(root);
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
    // The way-on arrow the layout includes.
    fs::create_directories(dir / "Prefabs/level");
    fs::copy_file(
        fs::path(QV_SOURCE_DIR) / "Assets/Game/Resources/Prefabs/level/way_on.prefab.json",
        dir / "Prefabs/level/way_on.prefab.json", fs::copy_options::overwrite_existing);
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
