/*
 * Builds the vertex and index lists of the primitives on the CPU. BuildMesh() picks a recipe and
 * feeds one Builder, which appends vertices and hands back their indices; round shapes come from
 * Lathe() turning a profile around y, closed by Cap() where the ends are flat. Indices are 16 bits
 * wide, so one mesh must stay within 65536 vertices.
 */
#include "platform/sdl/meshes.h"

#include <cmath>

namespace qv::gfx {
namespace {
constexpr float kPi = 3.14159265f;

struct Builder {
    MeshData m;
    uint16_t Vert(Vec3 p, Vec3 n) {
        // Six floats make one vertex, so the size divided by 6, less one, is the index just added.
        m.verts.insert(m.verts.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
        return uint16_t(m.verts.size() / 6 - 1);
    }
    void Tri(uint16_t a, uint16_t b, uint16_t c) { m.indices.insert(m.indices.end(), {a, b, c}); }
    // Counter-clockwise seen from outside (front faces are CCW).
    void Quad(uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
        Tri(a, b, c);
        Tri(a, c, d);
    }
};

void Box(Builder& b) {
    const Vec3 n[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vec3& f : n) {
        // Any axis not parallel to the normal will do: the top and bottom faces take x and the
        // sides take y. Corners are not shared between faces, since each needs its own flat
        // normal.
        Vec3 u = std::fabs(f.y) > 0.5f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
        Vec3 v = glm::cross(f, u);
        Vec3 c = f * 0.5f;
        uint16_t i0 = b.Vert(c - u * 0.5f - v * 0.5f, f);
        uint16_t i1 = b.Vert(c + u * 0.5f - v * 0.5f, f);
        uint16_t i2 = b.Vert(c + u * 0.5f + v * 0.5f, f);
        uint16_t i3 = b.Vert(c - u * 0.5f + v * 0.5f, f);
        // Winding so the face is CCW seen along -f.
        if (glm::dot(glm::cross(u, v), f) > 0)
            b.Quad(i0, i1, i2, i3);
        else
            b.Quad(i0, i3, i2, i1);
    }
}

// A surface of revolution around y from a profile of (radius, y, normal r, normal y).
void Lathe(Builder& b, const std::vector<glm::vec4>& prof, int seg) {
    // The profile must run from low y to high y for the quads to face outwards. Each ring has seg
    // + 1 vertices, the last repeating the first position, so a 9-point sphere profile with 14
    // segments gives 9 * 15 = 135 vertices.
    uint16_t base = uint16_t(b.m.verts.size() / 6);
    for (const auto& p : prof)
        for (int s = 0; s <= seg; ++s) {
            float a = 2 * kPi * float(s) / float(seg);
            float c = std::cos(a), sn = std::sin(a);
            b.Vert({p.x * c, p.y, p.x * sn},
                   glm::normalize(Vec3(p.z * c, p.w, p.z * sn) + Vec3(1e-9f)));
        }
    int row = seg + 1;
    for (size_t r = 0; r + 1 < prof.size(); ++r)
        for (int s = 0; s < seg; ++s) {
            uint16_t a = uint16_t(base + r * row + s), c = uint16_t(a + row);
            b.Quad(a, c, uint16_t(c + 1), uint16_t(a + 1));
        }
}

void Cap(Builder& b, float y, float r, bool up, int seg) {
    Vec3 n(0, up ? 1 : -1, 0);
    uint16_t c = b.Vert({0, y, 0}, n);
    uint16_t first = uint16_t(b.m.verts.size() / 6);
    // A fan around the centre vertex; the two facings need opposite index orders.
    for (int s = 0; s <= seg; ++s) {
        float a = 2 * kPi * float(s) / float(seg);
        b.Vert({r * std::cos(a), y, r * std::sin(a)}, n);
    }
    for (int s = 0; s < seg; ++s) {
        uint16_t i = uint16_t(first + s), j = uint16_t(i + 1);
        if (up)
            b.Tri(c, j, i);
        else
            b.Tri(c, i, j);
    }
}

std::vector<glm::vec4> SphereProfile(float r, float yc, float from, float to, int rings) {
    std::vector<glm::vec4> p;
    for (int i = 0; i <= rings; ++i) {
        // Angle 0 is the bottom pole, pi / 2 the equator and pi the top. The normal is the same
        // direction without the radius.
        float t = from + (to - from) * float(i) / float(rings);  // angle from the bottom pole
        float s = std::sin(t), c = -std::cos(t);
        p.push_back({r * s, yc + r * c, s, c});
    }
    return p;
}
}  // namespace

bool PrimFromName(std::string_view n, Prim& out) {
    static const std::pair<std::string_view, Prim> names[] = {
        {"box", Prim::Box},           {"cube", Prim::Box},        {"sphere", Prim::Sphere},
        {"cylinder", Prim::Cylinder}, {"capsule", Prim::Capsule}, {"cone", Prim::Cone},
        {"plane", Prim::Plane},       {"quad", Prim::Plane}};
    for (auto& [k, v] : names)
        if (k == n) return out = v, true;
    out = Prim::Box;
    return false;
}

MeshData BuildMesh(Prim p) {
    Builder b;
    // Low-poly on purpose: the toy look, and a light vertex load.
    const int seg = 14;
    switch (p) {
        case Prim::Box:
            Box(b);
            break;
        case Prim::Sphere:
            Lathe(b, SphereProfile(0.5f, 0, 0, kPi, 8), seg);
            break;
        case Prim::Cylinder:
            Lathe(b, {{0.5f, -1, 1, 0}, {0.5f, 1, 1, 0}}, seg);
            Cap(b, 1, 0.5f, true, seg);
            Cap(b, -1, 0.5f, false, seg);
            break;
        case Prim::Capsule: {
            // Two half spheres with centres one unit apart; the quads between the last ring of lo
            // and the first of hi form the straight side.
            auto lo = SphereProfile(0.5f, -0.5f, 0, kPi / 2, 4);
            auto hi = SphereProfile(0.5f, 0.5f, kPi / 2, kPi, 4);
            lo.insert(lo.end(), hi.begin(), hi.end());
            Lathe(b, lo, seg);
            break;
        }
        case Prim::Cone: {
            // 1 / sqrt(1.25) is about 0.894, so the normal is (0.894, 0.447), which has length 1.
            float s = 1 / std::sqrt(1.25f);  // slope normal of radius 0.5 over height 1
            Lathe(b, {{0.5f, -0.5f, s, 0.5f * s}, {0.0f, 0.5f, s, 0.5f * s}}, seg);
            Cap(b, -0.5f, 0.5f, false, seg);
            break;
        }
        case Prim::Plane: {
            Vec3 n(0, 1, 0);
            uint16_t a = b.Vert({-5, 0, -5}, n), c = b.Vert({5, 0, -5}, n);
            uint16_t d = b.Vert({5, 0, 5}, n), e = b.Vert({-5, 0, 5}, n);
            b.Quad(a, e, d, c);
            break;
        }
        default:
            Box(b);
            break;
    }
    return b.m;
}

}  // namespace qv::gfx
