// quivra-walkmesh: bakes the walk mesh of a chapter layout.
//
//   quivra-walkmesh LAYOUT.prefab.json OUT.nav.bytes
//
// The layout is built in an engine of its own with the components the walk
// mesh reads (floors, colliders, gates), so the mesh is gathered by the very
// code the game runs; the file holds that input and the mesh built from it
// (LvlWalkMesh takes it only for the same input). Exit status 0 on success,
// 1 when the layout cannot be read or built or gives no mesh (nothing is
// written then), 2 on bad arguments.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "battle/level/lvl_gate.h"
#include "battle/level/lvl_walk_mesh.h"
#include "platform/core/component_registry.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/physics/physics_components.h"

namespace fs = std::filesystem;
using namespace qv;

int main(int argc, char** argv) {
    if (argc != 3 || std::string(argv[1]).starts_with("-")) {
        std::cerr << "usage: quivra-walkmesh LAYOUT.prefab.json OUT.nav.bytes\n";
        return 2;
    }
    const std::string in = argv[1], out = argv[2];
    std::ifstream f(in, std::ios::binary);
    if (!f) {
        std::cerr << "cannot read " << in << "\n";
        return 1;
    }
    std::stringstream s;
    s << f.rdbuf();
    TemplateRes tpl;
    tpl.path = in;
    try {
        tpl.data = Json::parse(s.str());
    } catch (const std::exception& e) {
        std::cerr << in << ": " << e.what() << "\n";
        return 1;
    }
    // Only what the mesh is gathered from; the rest of the layout (renderers,
    // level logic) is left out of this engine, silently.
    auto& reg = ComponentRegistry::Get();
    reg.Add<LvlFloor>();
    reg.Add<LvlGate>();
    reg.Add<Collider>();
    int errors = 0;
    log::SetSink([&](log::Level l, std::string_view m) {
        if (m.find("unknown component type") != std::string_view::npos) return;
        if (l == log::Level::Error) ++errors;
        if (l != log::Level::Info) std::cerr << in << ": " << m << "\n";
    });
    Engine engine;
    GameObject* root = engine.Instantiate(tpl);
    if (!root || errors) {
        std::cerr << in << ": the layout cannot be built\n";
        return 1;
    }
    const float radius = LvlWalkMesh{}.agentRadius;
    float agentRadius = radius;
    for (auto& c : tpl.data.value("components", Json::array()))
        if (c.value("type", "") == "LvlWalkMesh") agentRadius = c.value("agentRadius", radius);
    std::string err;
    const std::vector<uint8_t> baked = NavMesh::Bake(LvlWalkMesh::Gather(*root, agentRadius), &err);
    if (baked.empty()) {
        std::cerr << in << ": no walk mesh: " << err << "\n";
        return 1;
    }
    std::error_code ec;
    fs::create_directories(fs::path(out).parent_path(), ec);
    const std::string tmp = out + ".tmp";
    {
        std::ofstream o(tmp, std::ios::binary | std::ios::trunc);
        o.write(reinterpret_cast<const char*>(baked.data()), std::streamsize(baked.size()));
        if (!o) {
            std::cerr << "cannot write " << tmp << "\n";
            fs::remove(tmp, ec);
            return 1;
        }
    }
    fs::rename(tmp, out, ec);
    if (ec) {
        std::cerr << "cannot write " << out << ": " << ec.message() << "\n";
        fs::remove(tmp, ec);
        return 1;
    }
    return 0;
}
