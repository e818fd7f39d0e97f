// The shipped monsters' shapes: every place (a chapter's monsters, normal and
// hard copies alike) has at least four silhouettes no other place's ordinary
// monsters share, and no boss has the shape of any ordinary monster.
//
// A silhouette is the body's outline seen from the front and from the side,
// on a 16 x 16 grid over its bounds, scaled alike on every axis (so a
// monster drawn larger keeps its silhouette, and a recoloured copy is the
// same one). Two are the same when their cells overlap by 80 % or more
// (intersection over union). tools/content/monster_looks.py measures the
// same way when it draws them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/resources.h"
#include "support/shipped_tables.h"

namespace qv {
namespace {

constexpr int kGrid = 16;
constexpr double kSame = 0.8;
using Outline = std::set<int>;  // view * kGrid^2 + column * kGrid + row

bool Inside(const std::string& mesh, float x, float y, float z) {
    if (mesh == "sphere") return x * x + y * y + z * z <= 0.25f;
    if (mesh == "cylinder") return x * x + z * z <= 0.25f && std::fabs(y) <= 1;
    if (mesh == "capsule") {
        const float yy = std::max(0.f, std::fabs(y) - 0.5f);
        return x * x + yy * yy + z * z <= 0.25f;
    }
    if (mesh == "cone") {
        const float r = 0.5f * (0.5f - y);
        return y >= -0.5f && y <= 0.5f && x * x + z * z <= r * r;
    }
    return std::fabs(x) <= 0.5f && std::fabs(y) <= 0.5f && std::fabs(z) <= 0.5f;
}

Vec3 Vec(const Json& j, Vec3 fallback) {
    if (!j.is_array() || j.size() != 3) return fallback;
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

// Points filling the parts of a template's "body" group.
std::vector<Vec3> BodyPoints(const Json& t) {
    std::vector<Vec3> out;
    for (const Json& c : t.value("children", Json::array())) {
        if (c.value("name", "") != "body") continue;
        for (const Json& part : c.value("children", Json::array())) {
            std::string mesh;
            for (const Json& comp : part.value("components", Json::array()))
                if (comp.value("type", "") == "MeshRenderer") mesh = comp.value("mesh", "box");
            if (mesh.empty()) continue;
            const float ext = mesh == "cylinder" || mesh == "capsule" ? 1.f : 0.5f;
            const Vec3 s = Vec(part.value("scale", Json()), {1, 1, 1});
            const Vec3 p = Vec(part.value("pos", Json()), {0, 0, 0});
            const Quat q = QuatFromEuler(Vec(part.value("rot", Json()), {0, 0, 0}));
            constexpr int n = 9;
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j)
                    for (int k = 0; k < n; ++k) {
                        const Vec3 l(-0.5f + (i + 0.5f) / n, -ext + 2 * ext * (j + 0.5f) / n,
                                     -0.5f + (k + 0.5f) / n);
                        if (Inside(mesh, l.x, l.y, l.z)) out.push_back(q * (l * s) + p);
                    }
        }
    }
    return out;
}

Outline Silhouette(const Json& t) {
    const std::vector<Vec3> pts = BodyPoints(t);
    Outline cells;
    if (pts.empty()) return cells;
    Vec3 lo = pts[0], hi = pts[0];
    for (const Vec3& p : pts) lo = glm::min(lo, p), hi = glm::max(hi, p);
    const Vec3 ext = hi - lo, mid = (lo + hi) * 0.5f;
    float span = std::max({ext.x, ext.y, ext.z});
    if (span <= 0) span = 1;
    auto cell = [](float v) { return std::clamp(int(v * kGrid), 0, kGrid - 1); };
    for (const Vec3& p : pts) {
        const int row = cell((p.y - lo.y) / span);
        cells.insert(0 * kGrid * kGrid + cell((p.x - mid.x) / span + 0.5f) * kGrid + row);
        cells.insert(1 * kGrid * kGrid + cell((p.z - mid.z) / span + 0.5f) * kGrid + row);
    }
    return cells;
}

double Overlap(const Outline& a, const Outline& b) {
    size_t both = 0;
    for (int c : a) both += b.count(c);
    const size_t either = a.size() + b.size() - both;
    return either ? double(both) / double(either) : 1;
}

Json ReadTemplate(const std::string& res) {
    const std::string path =
        std::string(QV_SOURCE_DIR) + "/Assets/Game/Resources/Prefabs/" + res + ".prefab.json";
    std::ifstream f(path);
    EXPECT_TRUE(f.good()) << path;
    std::stringstream s;
    s << f.rdbuf();
    return Json::parse(s.str(), nullptr, false);
}

struct Look {
    int place;
    bool boss;
    Outline outline;
};

// Every monster template of the chapters' monsters, by name.
std::map<std::string, Look> ShippedLooks() {
    std::map<std::string, Look> out;
    const SdTable monsters = test_support::ShippedTable("monsters");
    for (const auto& [id, row] : monsters) {
        if (id < 1100 || id >= 5000) continue;  // pets and boss allies are no chapter's monsters
        const std::string res = row.Get("resname");
        const std::string name = res.substr(res.rfind('/') + 1);
        if (out.count(name)) continue;
        const Json t = ReadTemplate(res);
        EXPECT_TRUE(t.is_object()) << res;
        out[name] = {(id - 1000) / 100, row.Get("isboss") == "1", Silhouette(t)};
        EXPECT_FALSE(out[name].outline.empty()) << name << " has no body";
    }
    return out;
}

TEST(MonsterLooks, EachPlaceHasFourSilhouettesOfItsOwnAndBossesLookLikeNoOrdinaryMonster) {
    const std::map<std::string, Look> looks = ShippedLooks();
    std::set<int> places;
    for (const auto& [name, l] : looks) places.insert(l.place);
    ASSERT_EQ(places.size(), 14u);
    for (int place : places) {
        // Silhouettes of this place that no other place's monster has,
        // counted once each.
        std::vector<const Outline*> own;
        for (const auto& [name, l] : looks) {
            if (l.place != place || l.boss) continue;
            bool shared = false;
            for (const auto& [other, o] : looks)
                if (o.place != place && !o.boss && Overlap(l.outline, o.outline) >= kSame)
                    shared = true;
            for (const Outline* s : own)
                if (Overlap(l.outline, *s) >= kSame) shared = true;
            if (!shared) own.push_back(&l.outline);
        }
        EXPECT_GE(own.size(), 4u) << "place " << place;
    }
    for (const auto& [name, l] : looks) {
        if (!l.boss) continue;
        for (const auto& [other, o] : looks) {
            if (o.boss) continue;
            EXPECT_LT(Overlap(l.outline, o.outline), kSame)
                << "the boss " << name << " has the shape of " << other;
        }
    }
}

TEST(MonsterLooks, TheSilhouetteIgnoresSizeAndColourButNotShape) {
    // A slab with two claws; the same drawn twice the size and in another
    // colour; and a ball on a stalk.
    auto part = [](const char* mesh, Vec3 pos, Vec3 scale, const char* color) {
        return Json{
            {"pos", {pos.x, pos.y, pos.z}},
            {"scale", {scale.x, scale.y, scale.z}},
            {"components",
             Json::array({Json{{"type", "MeshRenderer"}, {"mesh", mesh}, {"color", color}}})}};
    };
    auto unit = [&](float k, const char* color) {
        Json body = Json::array(
            {part("box", {0, 0.5f * k, 0}, {k, 0.6f * k, k}, color),
             part("box", {-0.6f * k, 0.4f * k, 0.3f * k}, {0.2f * k, 0.2f * k, 0.6f * k}, color),
             part("box", {0.6f * k, 0.4f * k, 0.3f * k}, {0.2f * k, 0.2f * k, 0.6f * k}, color)});
        return Json{{"children", Json::array({Json{{"name", "body"}, {"children", body}}})}};
    };
    Json ball = {{"children",
                  Json::array({Json{
                      {"name", "body"},
                      {"children", Json::array({part("sphere", {0, 1, 0}, {1, 1, 1}, "#ffffffff"),
                                                part("cylinder", {0, 0.25f, 0}, {0.3f, 0.25f, 0.3f},
                                                     "#ffffffff")})}}})}};
    const Outline small = Silhouette(unit(1, "#ff0000ff")), big = Silhouette(unit(2, "#00ff00ff"));
    EXPECT_GE(Overlap(small, big), 0.95);
    EXPECT_LT(Overlap(small, Silhouette(ball)), kSame);
    EXPECT_TRUE(Silhouette(Json{{"children", Json::array()}}).empty());
}

}  // namespace
}  // namespace qv
