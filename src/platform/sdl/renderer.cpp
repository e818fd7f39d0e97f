/*
 * Draws a frame with OpenGL: the camera's lit meshes with the sun's shadow, then flat-coloured
 * effects and particles, then world overlays and canvas widgets. Init creates the programs,
 * textures and buffers and must have succeeded before Render runs. The drawing helpers share lists
 * held in Impl: `fx` is filled by the mesh pass and drawn by Trails, while `ui` and `batches` are
 * filled by the canvas helpers and drawn by FlushUi. Meshes are grouped for instancing under an
 * integer key whose numeric order is also the draw order. Counters go through `st`, which Render
 * points at its stats before it draws.
 */
#include "platform/sdl/renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/draw_list.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/render_components.h"
#include "platform/core/resources.h"
#include "platform/core/screen.h"
#include "platform/sdl/fonts.h"
#include "platform/sdl/gl.h"
#include "platform/sdl/gl_program.h"
#include "platform/sdl/meshes.h"
#include "platform/ui/camera_math.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/model_view.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tree.h"
#include "platform/ui/world_widgets.h"

namespace qv {
namespace {

// GLSL 3.30 core; apart from the version line the same source is valid GLSL ES 3.00.
const char* kMeshVs = R"(#version 330 core
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_nrm;
layout(location = 2) in vec4 a_m0;
layout(location = 3) in vec4 a_m1;
layout(location = 4) in vec4 a_m2;
layout(location = 5) in vec4 a_m3;
layout(location = 6) in vec4 a_col;
uniform mat4 u_vp;
uniform mat4 u_lightVP;
out vec3 v_nrm;
out vec3 v_wpos;
out vec4 v_col;
out vec4 v_lpos;
void main() {
    mat4 m = mat4(a_m0, a_m1, a_m2, a_m3);
    vec4 w = m * vec4(a_pos, 1.0);
    v_wpos = w.xyz;
    v_nrm = mat3(m) * a_nrm;
    v_col = a_col;
    v_lpos = u_lightVP * w;
    gl_Position = u_vp * w;
}
)";
// Lit shading: sky/ground ambient, the sun with its shadow, darker wall feet
// and a rim; "floor" adds generated tiles, "glow" pulses unlit.
const char* kMeshFs = R"(#version 330 core
in vec3 v_nrm;
in vec3 v_wpos;
in vec4 v_col;
in vec4 v_lpos;
uniform int u_mode;  // 0 lit, 1 unlit, 2 ice, 3 floor, 4 glow, 5 ground
uniform vec3 u_lightDir;
uniform vec3 u_lightCol;
uniform vec3 u_ambient;
uniform vec3 u_groundAmb;
uniform vec3 u_rim;
uniform vec3 u_eye;
uniform float u_time;
uniform int u_shadowOn;
uniform float u_shadowTexel;
uniform float u_shadowStrength;
uniform sampler2DShadow u_shadow;
uniform sampler2D u_pattern;  // r: floor tiles, g: ground noise; 16 world units a repeat
out vec4 o_col;
float Sun() {
    if (u_shadowOn == 0) return 1.0;
    vec3 p = v_lpos.xyz / v_lpos.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    // One filtered look-up compares the four nearest texels and blends them,
    // softening the edge over a texel; four of them half a texel around the
    // point weigh a 3 x 3 patch (a tent), softening it over two.
    float o = 0.5 * u_shadowTexel, z = p.z - 0.002;
#if QV_SMOOTH_SHADOW
    float s = texture(u_shadow, vec3(p.xy + vec2(-o, -o), z)) +
              texture(u_shadow, vec3(p.xy + vec2(o, -o), z)) +
              texture(u_shadow, vec3(p.xy + vec2(-o, o), z)) +
              texture(u_shadow, vec3(p.xy + vec2(o, o), z));
    return 1.0 - u_shadowStrength * (1.0 - s * 0.25);
#else
    return 1.0 - u_shadowStrength * (1.0 - texture(u_shadow, vec3(p.xy, z)));
#endif
}
void main() {
    if (u_mode == 1) { o_col = v_col; return; }
    if (u_mode == 4) {
        o_col = vec4(v_col.rgb * (1.1 + 0.25 * sin(u_time * 4.0)), v_col.a);
        return;
    }
    vec3 n = normalize(v_nrm);
    vec3 v = normalize(u_eye - v_wpos);
    vec3 base = v_col.rgb;
    if (u_mode == 3 || u_mode == 5) {
        vec4 k = texture(u_pattern, v_wpos.xz / 16.0);
        base *= 2.0 * (u_mode == 3 ? k.r : k.g);
    }
    float d = max(dot(n, -u_lightDir), 0.0);
    vec3 amb = mix(u_groundAmb, u_ambient, n.y * 0.5 + 0.5);
    float foot = mix(mix(0.62, 1.0, clamp(v_wpos.y / 1.2, 0.0, 1.0)), 1.0, abs(n.y));
    float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0);
    vec3 lit = base * (amb * foot + u_lightCol * d * Sun()) + rim * u_rim;
    if (u_mode == 2) {
        vec3 ice = mix(lit, vec3(0.70, 0.86, 1.0) * (0.55 + 0.5 * d), 0.75);
        o_col = vec4(ice + rim * vec3(0.45, 0.65, 0.85), 0.72 * v_col.a);
        return;
    }
    o_col = vec4(lit, v_col.a);
}
)";
// Depth only, from the sun.
const char* kShadowVs = R"(#version 330 core
layout(location = 0) in vec3 a_pos;
layout(location = 2) in vec4 a_m0;
layout(location = 3) in vec4 a_m1;
layout(location = 4) in vec4 a_m2;
layout(location = 5) in vec4 a_m3;
uniform mat4 u_lightVP;
void main() { gl_Position = u_lightVP * mat4(a_m0, a_m1, a_m2, a_m3) * vec4(a_pos, 1.0); }
)";
// An empty main is enough: the shadow framebuffer has no colour buffer, and depth is written
// without the fragment shader's help.
const char* kShadowFs = R"(#version 330 core
void main() {}
)";
// Positions arrive in world space, so the view-projection is the whole transform. Trails, blob
// shadows and unit rings share this program.
const char* kFxVs = R"(#version 330 core
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec4 a_col;
uniform mat4 u_vp;
out vec4 v_col;
void main() { v_col = a_col; gl_Position = u_vp * vec4(a_pos, 1.0); }
)";
const char* kFxFs = R"(#version 330 core
in vec4 v_col;
out vec4 o_col;
void main() { o_col = v_col; }
)";
// Particles: one quad per instance facing the camera, a soft round spot.
const char* kPartVs = R"(#version 330 core
layout(location = 0) in vec2 a_corner;
layout(location = 1) in vec4 a_at;  // centre, size
layout(location = 2) in vec4 a_col;
uniform mat4 u_vp;
uniform vec3 u_right;
uniform vec3 u_up;
out vec2 v_uv;
out vec4 v_col;
void main() {
    v_uv = a_corner;
    v_col = a_col;
    vec3 p = a_at.xyz + (u_right * a_corner.x + u_up * a_corner.y) * (a_at.w * 0.5);
    gl_Position = u_vp * vec4(p, 1.0);
}
)";
const char* kPartFs = R"(#version 330 core
in vec2 v_uv;
in vec4 v_col;
out vec4 o_col;
void main() {
    float d = dot(v_uv, v_uv);
    if (d > 1.0) discard;
    float k = 1.0 - d;
    o_col = vec4(mix(v_col.rgb, vec3(1.0), k * k * 0.35), v_col.a * min(1.0, k * 2.2));
}
)";
// Positions are screen pixels with y upward. On a screen 1920 wide, x = 960 becomes 960 / 1920 * 2
// - 1 = 0, the middle of clip space.
const char* kUiVs = R"(#version 330 core
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_col;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_col;
void main() {
    v_uv = a_uv;
    v_col = a_col;
    gl_Position = vec4(a_pos / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";
// Untextured widgets sample the atlas's white block, so the product leaves their vertex colour as
// it is.
const char* kUiFs = R"(#version 330 core
in vec2 v_uv;
in vec4 v_col;
uniform sampler2D u_tex;
out vec4 o_col;
void main() { o_col = texture(u_tex, v_uv) * v_col; }
)";

// The values are the numbers the mesh shader compares u_mode with, so both must change together.
// GroupKey gives the mode a factor of 8, so a value above 7 would spill into the marked bit.
enum Mode { kLit = 0, kUnlit = 1, kIce = 2, kFloor = 3, kGlow = 4, kGround = 5 };
// Texels along a side of the shadow map. The sun pass's viewport, the texel snapping in FitSun and
// the shader's u_shadowTexel all derive from it.
constexpr int kShadowSize = 1024;

// A primitive's buffers on the GPU; `count` is the number of indices, as glDrawElementsInstanced
// wants it.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
};

// Uploaded as raw bytes: the field order must match the attribute offsets set for uiVao in Init
// (position at 0, uv at 2 floats, colour at 4).
struct UiVert {
    float x, y, u, v, r, g, b, a;
};
// The same rule for fxVao: position first, colour 3 floats in.
struct FxVert {
    float x, y, z, r, g, b, a;
};
// A run of consecutive vertices in `ui` that one draw call can cover, because texture and clip are
// the same throughout.
struct UiBatch {
    GLuint tex;
    GLint first;
    GLsizei count;
    bool clipped;
    Rect2 clip;  // screen pixels
};

// Group key of instanced meshes: opaque before translucent, then material,
// whether the group is a marked unit's (drawn after the rest of its kind,
// writing the stencil), whether the group goes into the sun's pass, whether
// the camera sees it, then the primitive. Keys from kOutlineKey on are the
// outlines of marked units, one per primitive.
int GroupKey(bool translucent, bool marked, int mode, bool casts, bool seen, gfx::Prim p) {
    // Factors by field: prim 1, seen 16, casts 32, mode 64, marked 512, translucent 1024. A
    // visible lit sphere (prim 1) that casts is 32 + 16 + 1 = 49; a marked one that is visible and
    // does not cast is 512 + 16 + 1 = 529. The Key functions below undo these factors, so a change
    // here has to be made there too.
    return ((((int(translucent) * 2 + int(marked)) * 8 + mode) * 2 + int(casts)) * 2 + int(seen)) *
               16 +
           int(p);
}
// Above the largest GroupKey, which is 2047 with all fields full, so the outline groups sort last.
// Its casts bit reads as 0, which keeps outlines out of the sun's pass.
constexpr int kOutlineKey = 1 << 12;
// Room for 16 primitives; a longer Prim list would run into the seen bit.
int KeyPrim(int k) {
    return k % 16;
}
bool KeySeen(int k) {
    return (k / 16) & 1;
}
bool KeyCasts(int k) {
    return (k / 32) & 1;
}
int KeyMode(int k) {
    return (k / 64) % 8;
}
bool KeyMarked(int k) {
    return (k / 512) & 1;
}
bool KeyTranslucent(int k) {
    return (k / 1024) & 1;
}

// The six planes of a view-projection's clip volume, for culling spheres.
struct Frustum {
    // Left, right, bottom, top, near and far, as (normal, distance) with the normal pointing
    // inward. They are not normalised.
    Vec4 planes[6];
    explicit Frustum(const glm::mat4& m) {
        Vec4 r[4];
        // glm stores columns first, so row i is gathered from element i of the four columns.
        for (int i = 0; i < 4; ++i) r[i] = Vec4(m[0][i], m[1][i], m[2][i], m[3][i]);
        for (int i = 0; i < 3; ++i) {
            // A point is inside the left side when clip x >= -w, which rearranges to dot(row 3 +
            // row 0, point) >= 0; the other five follow the same pattern.
            planes[2 * i] = r[3] + r[i];
            planes[2 * i + 1] = r[3] - r[i];
        }
    }
    // The sphere is rejected when it lies wholly behind one plane. The radius is scaled by the
    // normal's length because the planes are not normalised. A sphere near a corner of the volume
    // may pass although it is outside, which costs a draw but loses nothing visible.
    bool Sees(Vec3 c, float radius) const {
        for (const Vec4& p : planes)
            if (glm::dot(Vec3(p), c) + p.w < -radius * glm::length(Vec3(p))) return false;
        return true;
    }
};

Color Mul(Color c, float a) {
    return {c.r, c.g, c.b, c.a * a};
}

// The generated pattern of floors and land, 16 x 16 world units that tile:
// red holds tiles of one unit with a grout line, each a little lighter or
// darker, over soft noise; green holds the noise alone. Values are half the
// brightness factor (the shader doubles them).
constexpr int kPatternSize = 256;
// A fixed pseudo-random value in 0..1 for a lattice point: the same inputs give the same result,
// so the pattern is identical at every start.
float PatternHash(int x, int y) {
    uint32_t h = uint32_t(x) * 0x8da6b343u ^ uint32_t(y) * 0xd8163841u;
    h = (h ^ (h >> 13)) * 0x85ebca6bu;
    return float((h ^ (h >> 16)) & 0xffff) / 65535.f;
}
// Value noise with a period of `cells` cells across the pattern.
float PatternNoise(float u, float v, int cells) {
    float x = u * float(cells), y = v * float(cells);
    int ix = int(std::floor(x)), iy = int(std::floor(y));
    float fx = x - float(ix), fy = y - float(iy);
    // The 3t² - 2t³ curve has zero slope at both ends, so neighbouring cells join without a
    // visible crease.
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    auto at = [&](int i, int j) {
        // Lattice indices wrap at `cells`, which makes the pattern tile: with 7 cells, index 7
        // reads the same value as index 0. Adding `cells` before the second modulo also brings
        // negative indices into range.
        return PatternHash((i % cells + cells) % cells, (j % cells + cells) % cells);
    };
    float a = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * fx;
    float b = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * fx;
    return a + (b - a) * fy;
}
std::vector<uint8_t> MakePattern() {
    std::vector<uint8_t> px(size_t(kPatternSize) * kPatternSize * 4);
    // 256 / 16 = 16 texels to a world unit.
    const float perUnit = kPatternSize / 16.f;
    for (int y = 0; y < kPatternSize; ++y)
        for (int x = 0; x < kPatternSize; ++x) {
            // Sampled at texel centres, so the left and right borders lie half a texel from the
            // seam and repeat evenly.
            float u = (float(x) + 0.5f) / kPatternSize, v = (float(y) + 0.5f) / kPatternSize;
            // Two octaves: broad patches at 7 cells carry 70 %, finer grain at 29 cells the rest.
            // The weights add to 1, so n stays in 0..1.
            float n = PatternNoise(u, v, 7) * 0.7f + PatternNoise(u, v, 29) * 0.3f;
            float wx = (float(x) + 0.5f) / perUnit, wy = (float(y) + 0.5f) / perUnit;
            float fx = wx - std::floor(wx), fy = wy - std::floor(wy);
            // The distance to the nearest border of the tile, in world units, from 0 to 0.5.
            float edge = std::min({fx, 1 - fx, fy, 1 - fy});
            // Ranges from 0.82 to 1.12: a shade of its own for the tile, plus a little noise. The
            // 1000 keeps the tile hash away from the lattice points the noise reads.
            float tile = 0.9f + 0.14f * PatternHash(int(wx) + 1000, int(wy)) + 0.16f * (n - 0.5f);
            // The grout. The first texel centre lies 0.5 / 16 = 0.031 from the border, giving a
            // factor of 0.8 + 0.2 * 0.031 / 0.06 = 0.90; the second, at 0.094, is outside the
            // line. So the line is one texel wide on either side of a border.
            tile *= edge < 0.06f ? 0.8f + 0.2f * edge / 0.06f : 1.f;
            float ground = 0.84f + 0.28f * n;
            // Factors go above 1 (up to 1.12), which a byte channel cannot hold; halved, 1.12 is
            // stored as 143 of 255.
            uint8_t* p = &px[(size_t(y) * kPatternSize + size_t(x)) * 4];
            // Never negative (clamped): adding a half rounds them.
            // NOLINTBEGIN(bugprone-incorrect-roundings)
            p[0] = uint8_t(std::clamp(tile * 0.5f, 0.f, 1.f) * 255.f + 0.5f);
            p[1] = uint8_t(std::clamp(ground * 0.5f, 0.f, 1.f) * 255.f + 0.5f);
            // NOLINTEND(bugprone-incorrect-roundings)
            p[2] = 128;
            p[3] = 255;
        }
    return px;
}

// The next mip level of a square RGBA image: each texel the rounded mean of
// the four it covers.
std::vector<uint8_t> HalvePattern(const std::vector<uint8_t>& px, int size) {
    // `size` must be even. The 2 added before dividing rounds to nearest: 10, 10, 11, 11 sum to
    // 42, and 44 / 4 gives 11 where 42 / 4 would be cut to 10.
    const int half = size / 2;
    std::vector<uint8_t> out(size_t(half) * size_t(half) * 4);
    auto at = [&](int x, int y, int c) {
        return int(px[(size_t(y) * size_t(size) + size_t(x)) * 4 + size_t(c)]);
    };
    for (int y = 0; y < half; ++y)
        for (int x = 0; x < half; ++x)
            for (int c = 0; c < 4; ++c)
                out[(size_t(y) * size_t(half) + size_t(x)) * 4 + size_t(c)] =
                    uint8_t((at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) +
                             at(2 * x, 2 * y + 1, c) + at(2 * x + 1, 2 * y + 1, c) + 2) /
                            4);
    return out;
}

}  // namespace

struct Renderer::Impl {
    GLuint meshProg = 0, fxProg = 0, uiProg = 0, shadowProg = 0, partProg = 0;
    GLuint partVao = 0, partQuad = 0, partVbo = 0;
    // Eight floats a particle, in the layout that Init describes to partVao. The vector is kept
    // between frames so its storage is reused.
    std::vector<float> parts;  // per particle: centre, size, colour
    GLuint shadowTex = 0, shadowFbo = 0, patternTex = 0;
    // The frame is drawn into a 4x multisampled framebuffer and resolved into
    // the window's at the end; where the GL offers fewer samples or will not
    // make it, straight into the window's (target 0).
    GLuint msFbo = 0, msColor = 0, msDepth = 0, target = 0;
    int msW = 0, msH = 0, msSamples = 0;
    // Smooth edges (multisampling, the four-look-up shadow): on, but off on
    // a software rasterizer, where they double the frame's cost.
    bool smooth = true;
    // World to the sun's clip space. Meshes refits it when the shadow map is in use; otherwise it
    // holds an older value, which the shader ignores because u_shadowOn is 0.
    glm::mat4 lightVP{1.f};
    bool clipOn = false;  // the clip of the widgets drawn now (screen pixels)
    Rect2 clipPx;
    // Indexed by gfx::Prim, in the order of that enum.
    GpuMesh meshes[int(gfx::Prim::Count)];
    // One buffer for the instance data of all groups of a mesh pass; BindInstances aims the
    // attributes at a group's part of it.
    GLuint instVbo = 0;
    GLuint fxVao = 0, fxVbo = 0, uiVao = 0, uiVbo = 0;
    gfx::GlyphAtlas atlas;
    // False when the atlas found no font: text and icon glyphs are then skipped, while plain
    // shapes are still drawn.
    bool fonts = false;
    // An image that could not be loaded is kept as 0, so the load is not tried again in every
    // frame.
    std::map<std::string, GLuint> textures;  // image file -> texture
    std::set<std::string> warned;
    std::vector<UiVert> ui;
    std::vector<UiBatch> batches;
    // World-space triangles waiting to be drawn: the mesh pass adds blobs and rings, then Trails
    // adds its ribbons, draws the lot and empties the list.
    std::vector<FxVert> fx;
    // Set by Render at the start of a frame; the drawing methods below write through it without a
    // null test.
    RenderStats* st = nullptr;

    // Logs a message the first time it appears. These problems recur each frame, and without the
    // set they would flood the log.
    void Warn(const std::string& m) {
        if (warned.insert(m).second) log::Error(m);
    }

    // ---- canvas geometry
    void Tri(GLuint tex, const UiVert& a, const UiVert& b, const UiVert& c) {
        // A new batch starts when the texture or the clip differs from the last one; otherwise the
        // triangle joins it. Only the last batch is looked at, because widgets must be painted in
        // the order they were queued. The rectangles are compared only while clipping is on.
        if (batches.empty() || batches.back().tex != tex || batches.back().clipped != clipOn ||
            (clipOn &&
             (batches.back().clip.min != clipPx.min || batches.back().clip.max != clipPx.max)))
            batches.push_back({tex, GLint(ui.size()), 0, clipOn, clipPx});
        ui.insert(ui.end(), {a, b, c});
        batches.back().count += 3;
    }
    // A quad from four pixel corners (LL, UL, UR, LR) and its uv rectangle.
    void Quad(GLuint tex, const Vec2 p[4], Vec2 uvTL, Vec2 uvBR, Color c) {
        // The lower corners take uvBR.y and the upper ones uvTL.y, because v grows downward in the
        // image while y grows upward on the screen.
        UiVert v[4] = {{p[0].x, p[0].y, uvTL.x, uvBR.y, c.r, c.g, c.b, c.a},
                       {p[1].x, p[1].y, uvTL.x, uvTL.y, c.r, c.g, c.b, c.a},
                       {p[2].x, p[2].y, uvBR.x, uvTL.y, c.r, c.g, c.b, c.a},
                       {p[3].x, p[3].y, uvBR.x, uvBR.y, c.r, c.g, c.b, c.a}};
        Tri(tex, v[0], v[1], v[2]);
        Tri(tex, v[0], v[2], v[3]);
        // Counted per quad, so a text adds one for each glyph it draws, and its rim copies count
        // as well.
        ++st->widgets;
    }
    void SolidRect(Vec2 mn, Vec2 mx, Color c) {
        Vec2 p[4] = {mn, {mn.x, mx.y}, mx, {mx.x, mn.y}};
        // Both uv corners are the same point inside the atlas's white block, so the rectangle
        // shares a batch with text.
        Vec2 w = atlas.whiteUv();
        Quad(atlas.texture(), p, w, w, c);
    }

    GLuint Texture(const std::string& file) {
        auto it = textures.find(file);
        if (it != textures.end()) return it->second;
        GLuint t = 0;
        SDL_Surface* s = IMG_Load(file.c_str());
        if (s) {
            // This format has the bytes in the order R, G, B, A on a little-endian machine, which
            // is what GL_RGBA with GL_UNSIGNED_BYTE reads.
            SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
            SDL_FreeSurface(s);
            s = c;
        }
        if (s) {
            glGenTextures(1, &t);
            glBindTexture(GL_TEXTURE_2D, t);
            // Surface rows may be padded, so GL is told the real row length in pixels. It is set
            // back to 0 afterwards, or later uploads would be read with this image's stride.
            glPixelStorei(GL_UNPACK_ROW_LENGTH, s->pitch / 4);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, s->w, s->h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         s->pixels);
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            SDL_FreeSurface(s);
        } else {
            Warn("renderer: cannot load image " + file + ": " + IMG_GetError());
        }
        // Stored on failure too, as 0.
        textures[file] = t;
        return t;
    }

    // A rounded rectangle in the node's local units (corner radius `rad`),
    // as a fan of triangles; `grow` widens it on every side.
    void RoundRect(const UiNode& n, Rect2 r, float rad, Color c, Color edge, float grow) {
        r.min -= Vec2(grow);
        r.max += Vec2(grow);
        // The radius grows with the rectangle, then is held to half the shorter side, where the
        // corners meet and the shape becomes a pill.
        rad = std::min({rad + grow, r.size().x * 0.5f, r.size().y * 0.5f});
        Vec2 w = atlas.whiteUv();
        auto V = [&](Vec2 local, Color k) {
            // Local units go to canvas units through the node's transform, and dividing by the
            // node's scale gives pixels. The other widget methods convert the same way.
            Vec2 p = n.toCanvas.Apply(local) / n.scale;
            return UiVert{p.x, p.y, w.x, w.y, k.r, k.g, k.b, k.a};
        };
        constexpr int kSteps = 5;
        std::vector<Vec2> ring;
        const Vec2 centres[4] = {{r.max.x - rad, r.max.y - rad},
                                 {r.min.x + rad, r.max.y - rad},
                                 {r.min.x + rad, r.min.y + rad},
                                 {r.max.x - rad, r.min.y + rad}};
        // Quarter turns in counter-clockwise order from the upper right corner, six points each,
        // so the ring has 24 points. The straight sides come from joining the last point of one
        // corner to the first of the next.
        for (int q = 0; q < 4; ++q)
            for (int i = 0; i <= kSteps; ++i) {
                float a = (float(q) + float(i) / kSteps) * 1.5707963f;
                ring.push_back(centres[q] + Vec2(std::cos(a), std::sin(a)) * rad);
            }
        UiVert mid = V(r.center(), c);
        // The middle has colour c and the ring colour `edge`. Passing a clear `edge` therefore
        // gives a shape that fades outward, as the shadows of DrawImage do.
        for (size_t i = 0; i < ring.size(); ++i)
            Tri(atlas.texture(), mid, V(ring[i], edge), V(ring[(i + 1) % ring.size()], edge));
        ++st->widgets;
    }

    // An icon sprite: a rounded tile of its colour with the icon font's
    // glyph centred on it, three quarters of the tile's height.
    void DrawIcon(const UiNode& n, char32_t cp, Color tile, Color glyph, bool withTile) {
        const Rect2& r = n.rect;
        float side = std::min(r.size().x, r.size().y);
        if (withTile) {
            RoundRect(n, r, side * 0.2f, tile, tile, 0);
        } else {
            // Without a tile to carry it, the sprite's colour tints the glyph instead.
            glyph = {glyph.r * tile.r, glyph.g * tile.g, glyph.b * tile.b, glyph.a};
        }
        Vec2 a = n.toCanvas.Apply(r.min) / n.scale, b = n.toCanvas.Apply(r.max) / n.scale;
        // Measured in pixels after the transform, because the glyph is rasterised at this size and
        // drawn one bitmap pixel to one screen pixel.
        float px = std::fabs(std::min(b.x - a.x, b.y - a.y)) * 0.72f;
        gfx::Glyph g = atlas.Get(cp, std::clamp(int(px), 4, 256));
        if (!g.ok) return;
        // Centres the glyph's bitmap rather than its advance box, so the visible shape sits in the
        // middle.
        Vec2 mid = (a + b) * 0.5f, half(g.w * 0.5f, g.h * 0.5f);
        Vec2 p[4] = {mid - half,
                     {mid.x - half.x, mid.y + half.y},
                     mid + half,
                     {mid.x + half.x, mid.y - half.y}};
        Quad(atlas.texture(), p, g.uv0, g.uv1, {glyph.r, glyph.g, glyph.b, glyph.a * tile.a});
    }

    // A frame of colour c along r's edges fading to clear `edge` inside, in
    // two bands so the fade eases out (a vignette).
    void EdgeFrame(const UiNode& n, const Rect2& r, float edge, Color c, GLuint tex, Vec2 uv) {
        // Held to half of each side, so frames from opposite edges meet in the middle and do not
        // cross.
        const float e = std::min({edge, r.size().x * 0.5f, r.size().y * 0.5f});
        // With an edge of 100 and alpha 1, alpha falls from 1 to 0.3 over the first 35 units and
        // from 0.3 to 0 over the other 65.
        const float band[3] = {0, e * 0.35f, e};
        const float alpha[3] = {c.a, c.a * 0.3f, 0};
        auto corners = [&](float in, Vec2 out[4]) {
            out[0] = r.min + Vec2(in);
            out[1] = {r.min.x + in, r.max.y - in};
            out[2] = r.max - Vec2(in);
            out[3] = {r.max.x - in, r.min.y + in};
        };
        auto V = [&](Vec2 p, float a) {
            Vec2 q = n.toCanvas.Apply(p) / n.scale;
            return UiVert{q.x, q.y, uv.x, uv.y, c.r, c.g, c.b, a};
        };
        for (int b = 0; b < 2; ++b) {
            Vec2 o[4], i[4];
            corners(band[b], o);
            corners(band[b + 1], i);
            // Each side of each band is a trapezoid between the outer and inner corners k and k +
            // 1, cut into two triangles. Nothing is drawn inside the inner ring.
            for (int k = 0; k < 4; ++k) {
                int j = (k + 1) % 4;
                Tri(tex, V(o[k], alpha[b]), V(o[j], alpha[b]), V(i[j], alpha[b + 1]));
                Tri(tex, V(o[k], alpha[b]), V(i[j], alpha[b + 1]), V(i[k], alpha[b + 1]));
            }
        }
        ++st->widgets;
    }

    void DrawImage(const UiNode& n, Image& img) {
        Color c = img.color;
        bool pressed = false;
        // A pressed control is darkened by a fifth; the rounded panels further down also use
        // `pressed` to move the face.
        if (auto* s = n.go->GetComponent<Selectable>(); s && s->pressed()) {
            pressed = true;
            c = {c.r * 0.8f, c.g * 0.8f, c.b * 0.8f, c.a};
        }
        GLuint tex = atlas.texture();
        // White-block defaults: an image without a sprite, or whose file fails to load, is drawn
        // as a plain shape in its colour.
        Vec2 uv0 = atlas.whiteUv(), uv1 = uv0;
        bool textured = false;
        char32_t icon = 0;
        bool iconTile = true;
        Color glyphColor{1, 1, 1, 1};
        if (!img.sprite.empty()) {
            auto sp = Resources::Get().Sprite(img.sprite);
            if (!sp) {
                Warn("renderer: no sprite " + img.sprite);
            } else if (!sp->file.empty()) {
                if (GLuint t = Texture(sp->file)) {
                    tex = t;
                    uv0 = Vec2(0);
                    uv1 = Vec2(1);
                    textured = true;
                }
            } else {
                // Packed as 0xRRGGBBAA and multiplied into the image's own colour: 0xFF8000FF
                // scales it by 1, 0.502, 0 and 1.
                uint32_t k = sp->color;
                c = {c.r * float(k >> 24) / 255.f, c.g * float((k >> 16) & 255) / 255.f,
                     c.b * float((k >> 8) & 255) / 255.f, c.a * float(k & 255) / 255.f};
                // Without fonts the code point is dropped, so the sprite is drawn as a plain shape
                // of its colour.
                icon = fonts ? sp->icon : 0;
                iconTile = sp->tile;
                uint32_t g = sp->iconColor;
                glyphColor = {float(g >> 24) / 255.f, float((g >> 16) & 255) / 255.f,
                              float((g >> 8) & 255) / 255.f, float(g & 255) / 255.f};
            }
        }
        c.a *= n.alpha;
        // An alpha of 0.002 is about half a step of an 8-bit channel, so skipping such widgets
        // changes nothing that can be seen.
        if (c.a <= 0.002f) return;
        const Rect2& r = n.rect;
        // From here the first matching look wins: icon, edge frame, rounded panel, then the
        // general triangles. The first three need an image without a fill method, because they
        // draw the whole rectangle.
        if (icon && img.fill() == FillMethod::None) {
            DrawIcon(n, icon, c, glyphColor, iconTile);
            return;
        }
        if (img.edge > 0 && !textured && img.fill() == FillMethod::None) {
            EdgeFrame(n, r, img.edge, c, tex, uv0);
            return;
        }
        // Plain panels and buttons: a soft shadow, then a rounded face that
        // sinks onto the shadow while pressed.
        if (!textured && img.fill() == FillMethod::None &&
            (img.cornerRadius > 0 || img.shadow > 0)) {
            Rect2 face = r;
            if (img.shadow > 0) {
                // With a shadow of 10 units, the dark shape lies 10 lower and is widened by 6 with
                // a clear rim; a pressed face sinks by 6. The shadow must be queued first, since
                // later triangles paint over earlier ones.
                Rect2 sh{r.min - Vec2(0, img.shadow), r.max - Vec2(0, img.shadow)};
                float k = 0.35f * c.a;
                RoundRect(n, sh, img.cornerRadius, {0, 0, 0, k}, {0, 0, 0, 0}, img.shadow * 0.6f);
                if (pressed) {
                    face.min.y -= img.shadow * 0.6f;
                    face.max.y -= img.shadow * 0.6f;
                }
            }
            RoundRect(n, face, img.cornerRadius, c, c, 0);
            return;
        }
        // Triangles in the unit square of the rectangle, three points each. This path serves
        // textured images and the fill methods.
        std::vector<Vec2> tris;
        img.FillTriangles(tris);
        for (size_t i = 0; i + 2 < tris.size(); i += 3) {
            UiVert v[3];
            for (int k = 0; k < 3; ++k) {
                Vec2 u = tris[i + size_t(k)];
                Vec2 p = n.toCanvas.Apply(r.min + u * r.size()) / n.scale;
                // The same fraction picks position and texel, so a partly filled image is cut off,
                // not squeezed. 1 - u.y turns the upward y into the image's downward v.
                Vec2 t(uv0.x + (uv1.x - uv0.x) * u.x, uv0.y + (uv1.y - uv0.y) * (1 - u.y));
                v[k] = {p.x, p.y, t.x, t.y, c.r, c.g, c.b, c.a};
            }
            Tri(tex, v[0], v[1], v[2]);
        }
        ++st->widgets;
    }

    // Draws laid-out text; `toPx` maps the text's local space to pixels with
    // `pxPerUnit` pixels per local unit.
    void DrawLayout(const TextLayout& L, const Rect2& r, Vec2 align, float fontSize, float alpha,
                    const Affine2& toPx, float pxPerUnit) {
        if (!fonts || L.lines.empty()) return;
        // Glyphs are rasterised at the size they will have on the screen, as a whole number of
        // pixels, so they are not blurred by scaling.
        int px = std::clamp(int(std::lround(fontSize * pxPerUnit)), 4, 256);
        // Local units per bitmap pixel. A font size of 30 at 0.5 pixels a unit gives px = 15 and k
        // = 2: a glyph 8 pixels wide takes 16 units, which is 8 pixels on the screen again. The
        // rounding and clamping of px are undone by k.
        float k = fontSize / float(px);
        float asc, desc;
        atlas.Metrics(px, asc, desc);
        for (size_t li = 0; li < L.lines.size(); ++li) {
            const TextLine& line = L.lines[li];
            Vec2 o = Text::LineOrigin(L, li, r, align);
            // Centres the font box in the line. desc is negative, so asc - desc is the box's
            // height. With a line height of 40, asc 12, desc -3 and k 2, the box is 30 high,
            // starts 5 above the line's origin and has its baseline at 5 + 6 = 11.
            float boxBottom = o.y + (L.lineHeight - (asc - desc) * k) * 0.5f;
            float baseline = boxBottom - desc * k;
            for (size_t i = 0; i < line.chars.size(); ++i) {
                char32_t cp = line.chars[i].cp;
                // Blanks have nothing to draw; their width is already in the positions of the
                // characters after them.
                if (cp == U' ' || cp == U'\t') continue;
                gfx::Glyph g = atlas.Get(cp, px);
                if (!g.ok) continue;
                Color c = line.chars[i].color;
                c.a *= alpha;
                float x0 = o.x + line.x[i], x1 = x0 + g.w * k;
                float y1 = baseline + g.ascent * k, y0 = y1 - g.h * k;
                // The corners are transformed one by one, so rotated or slanted text keeps its
                // shape.
                Vec2 p[4] = {toPx.Apply({x0, y0}), toPx.Apply({x0, y1}), toPx.Apply({x1, y1}),
                             toPx.Apply({x1, y0})};
                Quad(atlas.texture(), p, g.uv0, g.uv1, c);
            }
        }
    }

    void DrawText(const UiNode& n, Text& t) {
        if (t.text.empty() || n.alpha <= 0.002f) return;
        TextLayout L = t.Layout(n.rect);
        Affine2 toPx = n.toCanvas;
        // Matrix and offset are both divided by the scale, which makes the transform end in pixels
        // instead of canvas units.
        toPx.m /= n.scale;
        toPx.t /= n.scale;
        // The square root of the area factor: exact for even scaling with rotation, a mean for
        // uneven scaling. A scale of 0.5 has determinant 0.25 and gives 0.5.
        float pxPerUnit = std::sqrt(std::fabs(toPx.Determinant()));
        if (t.outline > 0) {
            // The rim: the same glyphs in the outline colour, eight times
            // around the text, drawn first.
            TextLayout O = L;
            // The layout is copied so only the colours change and the rim's glyphs line up with
            // the text. The rim keeps each character's alpha, so a character that fades takes its
            // rim along.
            for (TextLine& line : O.lines)
                for (TextChar& ch : line.chars)
                    ch.color = {t.outlineColor.r, t.outlineColor.g, t.outlineColor.b,
                                t.outlineColor.a * ch.color.a};
            // Steps of 45 degrees. The shift is made by moving the rectangle, so it is in the
            // text's local units and scales with it.
            for (int k = 0; k < 8; ++k) {
                float a = float(k) * 0.7853982f;
                Vec2 d(std::cos(a) * t.outline, std::sin(a) * t.outline);
                DrawLayout(O, {n.rect.min + d, n.rect.max + d}, t.alignFactors(), t.fontSize,
                           n.alpha, toPx, pxPerUnit);
            }
        }
        DrawLayout(L, n.rect, t.alignFactors(), t.fontSize, n.alpha, toPx, pxPerUnit);
    }

    void WorldOverlays(const CameraView* cv, const std::vector<GameObject*>& roots) {
        if (!cv) return;
        // Overlay sizes are given in units of the reference canvas; dividing by this scale turns
        // them into pixels, so they do not shrink with distance.
        float scale = ui::CanvasScale({ui::kRefWidth, ui::kRefHeight});
        for (auto* b : DrawList<WorldBar>::Entries()) {
            if (!b || !b->enabled()) continue;
            Vec2 s;
            // The result is in pixels with y upward, as the canvas geometry expects. Points for
            // which no screen position is found are skipped.
            if (!WorldToScreen(*cv, b->transform().position() + b->offset, s)) continue;
            Vec2 half = b->size / scale * 0.5f;
            // A fill that is infinite or not a number counts as empty, so it does not reach the
            // vertices.
            float f = std::isfinite(b->fill) ? std::clamp(b->fill, 0.f, 1.f) : 0.f;
            if (b->outline > 0) {
                // At least one pixel, so the outline does not vanish on small screens.
                Vec2 o(std::max(1.f, b->outline / scale));
                SolidRect(s - half - o, s + half + o, b->outlineColor);
            }
            SolidRect(s - half, s + half, b->backColor);
            // The fill grows from the left edge: at f = 0.25 it covers a quarter of the full width
            // of 2 * half.x.
            Vec2 mx(s.x - half.x + 2 * half.x * f, s.y + half.y);
            if (f > 0) SolidRect(s - half, mx, b->fillColor);
        }
        // Texts in rising layer order (crits over ordinary numbers), in list
        // order within a layer.
        std::vector<WorldText*> texts;
        for (auto* t : DrawList<WorldText>::Entries())
            if (t) texts.push_back(t);
        // The sort must be stable to keep the list order among texts of one layer. Null entries
        // were dropped before it, since the comparison reads through the pointers.
        std::stable_sort(texts.begin(), texts.end(), [](const WorldText* a, const WorldText* b) {
            return a->layer < b->layer;
        });
        for (auto* t : texts) {
            if (!t->enabled() || t->text.empty()) continue;
            Vec2 s;
            if (!WorldToScreen(*cv, t->transform().position() + t->offset, s)) continue;
            Rect2 r;
            if (t->shadow) {
                // A dark rim: the text in a dark colour eight times around it.
                Color dark{0.08f, 0.06f, 0.05f, 0.8f * t->color.a};
                TextLayout D = ui::LayoutText(t->text, t->fontSize, 1, 0, dark, true);
                // The rectangle is centred on the origin, so the transform's offset, the screen
                // point, becomes the middle of the text.
                r = {Vec2(-D.width / 2, -D.height / 2), Vec2(D.width / 2, D.height / 2)};
                // The rim is 7 % of the text's pixel size and at least 1.5 pixels, so it stays
                // visible under small numbers.
                float off = std::max(1.5f, t->fontSize / scale * 0.07f);
                for (int k = 0; k < 8; ++k) {
                    float ang = float(k) * 0.7853982f;
                    Affine2 at{glm::mat2(1.f / scale),
                               s + Vec2(std::cos(ang) * off, std::sin(ang) * off)};
                    DrawLayout(D, r, Vec2(0.5f), t->fontSize, 1, at, 1.f / scale);
                }
            }
            TextLayout L = ui::LayoutText(t->text, t->fontSize, 1, 0, t->color, true);
            r = {Vec2(-L.width / 2, -L.height / 2), Vec2(L.width / 2, L.height / 2)};
            Affine2 toPx{glm::mat2(1.f / scale), s};
            DrawLayout(L, r, Vec2(0.5f), t->fontSize, 1, toPx, 1.f / scale);
        }
    }

    void FlushUi(int w, int h) {
        // May run more than once a frame: View calls it to put the widgets queued so far under its
        // models. It sets the state it needs each time and relies on nothing left by the world
        // pass.
        if (ui.empty()) return;
        // Glyphs rasterised since the last flush must reach the texture before the quads that
        // sample them are drawn.
        atlas.Flush();
        // Widgets cover one another by draw order alone.
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(uiProg);
        glUniform2f(glGetUniformLocation(uiProg, "u_screen"), float(w), float(h));
        glUniform1i(glGetUniformLocation(uiProg, "u_tex"), 0);
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(ui.size() * sizeof(UiVert)), ui.data(),
                     GL_STREAM_DRAW);
        for (auto& b : batches) {
            if (b.clipped) {
                glEnable(GL_SCISSOR_TEST);
                // Rounded outward to whole pixels, so a clip edge between pixels does not shave
                // off the widget's border. The scissor's origin is the lower left, like that of
                // the canvas pixels.
                int x0 = int(std::floor(b.clip.min.x)), y0 = int(std::floor(b.clip.min.y));
                int x1 = int(std::ceil(b.clip.max.x)), y1 = int(std::ceil(b.clip.max.y));
                glScissor(x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            glBindTexture(GL_TEXTURE_2D, b.tex);
            glDrawArrays(GL_TRIANGLES, b.first, b.count);
            ++st->drawCalls;
        }
        // Left on, the scissor would also limit later clears and the world pass.
        glDisable(GL_SCISSOR_TEST);
        ui.clear();
        batches.clear();
    }

    // ---- world pass
    void Trails(const CameraView& cv, const std::vector<GameObject*>& roots, double now) {
        for (auto* t : DrawList<TrailRenderer>::Entries()) {
            if (!t || !t->enabled()) continue;
            // A copy, because the trail's present position is added at its end for this frame
            // alone.
            std::vector<TrailRenderer::Point> pts = t->points;
            Vec3 head = t->transform().position();
            // Added unless the last point is already there; a segment without length has no
            // direction to widen it in.
            if (pts.empty() || glm::length(pts.back().pos - head) > 1e-4f)
                pts.push_back({head, now});
            // A lifetime of zero or less becomes 0.3 seconds, which also keeps the division in
            // `fade` valid.
            float life = t->time > 0 ? t->time : 0.3f;
            for (size_t i = 0; i + 1 < pts.size(); ++i) {
                Vec3 a = pts[i].pos, b = pts[i + 1].pos;
                Vec3 seg = b - a;
                // Perpendicular to both the segment and the line to the camera, so the flat ribbon
                // turns its width toward the viewer.
                Vec3 side = glm::cross(seg, cv.position - a);
                float len = glm::length(side);
                // No such direction exists when the segment has no length or points straight at
                // the camera; it is left out.
                if (len < 1e-6f) continue;
                // Scaled to half the width, since the ribbon extends to both sides.
                side *= t->width * 0.5f / len;
                // Alpha falls in a straight line with age: a point 0.1 s old on a trail of 0.4 s
                // has 75 % left. The two ends fade separately, and the colour blends between them.
                auto fade = [&](double when) {
                    float k = 1 - float(std::clamp((now - when) / life, 0.0, 1.0));
                    return Mul(t->color, k);
                };
                Color ca = fade(pts[i].t), cb = fade(pts[i + 1].t);
                FxVert v[4] = {{a.x - side.x, a.y - side.y, a.z - side.z, ca.r, ca.g, ca.b, ca.a},
                               {a.x + side.x, a.y + side.y, a.z + side.z, ca.r, ca.g, ca.b, ca.a},
                               {b.x + side.x, b.y + side.y, b.z + side.z, cb.r, cb.g, cb.b, cb.a},
                               {b.x - side.x, b.y - side.y, b.z - side.z, cb.r, cb.g, cb.b, cb.a}};
                fx.insert(fx.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
                ++st->trailSegments;
            }
        }
        // Blobs and rings queued by the mesh pass are drawn here as well, so this must run after
        // Meshes even in a scene without trails.
        if (!fx.empty()) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            // Depth is still tested, so walls hide the effects, but not written, so a translucent
            // surface does not hide what is drawn behind it later.
            glDepthMask(GL_FALSE);
            glUseProgram(fxProg);
            glUniformMatrix4fv(glGetUniformLocation(fxProg, "u_vp"), 1, GL_FALSE,
                               &cv.viewProj[0][0]);
            glBindVertexArray(fxVao);
            glBindBuffer(GL_ARRAY_BUFFER, fxVbo);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(fx.size() * sizeof(FxVert)), fx.data(),
                         GL_STREAM_DRAW);
            glDrawArrays(GL_TRIANGLES, 0, GLsizei(fx.size()));
            ++st->drawCalls;
            glDepthMask(GL_TRUE);
            // Emptied here, or the next frame would draw these triangles again.
            fx.clear();
        }
        Particles(cv, roots);
    }

    // Every live particle of every burst in one instanced draw.
    void Particles(const CameraView& cv, const std::vector<GameObject*>& roots) {
        std::vector<ParticleBurst::Particle> ps;
        for (auto* b : DrawList<ParticleBurst>::Entries())
            if (b && b->enabled()) b->Particles(ps);
        parts.clear();
        for (auto& p : ps) {
            // Written as negated comparisons so a size or alpha that is not a number is skipped
            // too.
            if (!(p.color.a > 0.002f) || !(p.size > 0)) continue;
            parts.insert(parts.end(), {p.pos.x, p.pos.y, p.pos.z, p.size, p.color.r, p.color.g,
                                       p.color.b, p.color.a});
        }
        if (parts.empty()) return;
        // Eight floats each, so 24 floats are 3 particles.
        st->particles = int(parts.size() / 8);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        glUseProgram(partProg);
        glUniformMatrix4fv(glGetUniformLocation(partProg, "u_vp"), 1, GL_FALSE, &cv.viewProj[0][0]);
        // The camera's own axes span the quad, which makes it face the camera without a matrix per
        // particle.
        glUniform3f(glGetUniformLocation(partProg, "u_right"), cv.right.x, cv.right.y, cv.right.z);
        glUniform3f(glGetUniformLocation(partProg, "u_up"), cv.up.x, cv.up.y, cv.up.z);
        glBindVertexArray(partVao);
        glBindBuffer(GL_ARRAY_BUFFER, partVbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(parts.size() * sizeof(float)), parts.data(),
                     GL_STREAM_DRAW);
        // Four corners as a strip, repeated per instance; the size is the full width, since the
        // corners lie at -1 and 1 and the shader halves it.
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, GLsizei(parts.size() / 8));
        ++st->drawCalls;
        glDepthMask(GL_TRUE);
    }

    void DropTarget() {
        if (msFbo) glDeleteFramebuffers(1, &msFbo);
        for (GLuint* rb : {&msColor, &msDepth})
            if (*rb) glDeleteRenderbuffers(1, rb);
        // With `target` back at 0 drawing goes to the window, and the cleared size makes
        // BindTarget build anew if samples are still wanted.
        msFbo = msColor = msDepth = target = 0;
        msW = msH = 0;
    }
    // Binds the frame's framebuffer for w x h, made anew when the size changes.
    void BindTarget(int w, int h) {
        // msSamples of 0 skips all this, and the window's framebuffer is bound below.
        if (msSamples > 0 && (w != msW || h != msH)) {
            DropTarget();
            glGenRenderbuffers(1, &msColor);
            glBindRenderbuffer(GL_RENDERBUFFER, msColor);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, msSamples, GL_RGBA8, w, h);
            glGenRenderbuffers(1, &msDepth);
            glBindRenderbuffer(GL_RENDERBUFFER, msDepth);
            // Depth and stencil together: the outlines of marked units need the stencil. Both
            // attachments must have the same sample count.
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, msSamples, GL_DEPTH24_STENCIL8, w, h);
            glBindRenderbuffer(GL_RENDERBUFFER, 0);
            glGenFramebuffers(1, &msFbo);
            glBindFramebuffer(GL_FRAMEBUFFER, msFbo);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                      msColor);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                      msDepth);
            if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
                log::Info("renderer: no multisampled framebuffer; drawing without multisampling");
                glBindFramebuffer(GL_FRAMEBUFFER, 0);
                DropTarget();
                // Gives up for good, so a driver that refuses is not asked again in each frame.
                msSamples = 0;
            } else {
                target = msFbo;
                // The size is recorded only after success, as the sign that this framebuffer fits.
                msW = w;
                msH = h;
            }
        }
        glBindFramebuffer(GL_FRAMEBUFFER, target);
    }
    // Resolves the multisampled frame into the window's framebuffer.
    void ResolveTarget(int w, int h) {
        if (!target) return;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, target);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // A multisampled blit needs source and destination rectangles of the same size. Only
        // colour is copied; depth and stencil have no use after the frame.
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    // The sun's view fitted around what the camera sees of the ground (the
    // room in view), padded so casters just outside still throw shadows in.
    glm::mat4 FitSun(const CameraView& cv, Vec3 ld) {
        // Turns corners of the clip volume back into world space, to get the rays along the edges
        // of the view.
        glm::mat4 inv = glm::inverse(cv.viewProj);
        std::vector<Vec3> pts;
        for (float x : {-1.f, 1.f})
            for (float y : {-1.f, 1.f}) {
                // A ray per screen corner, from the near plane to the far one; dividing by w
                // undoes the perspective.
                Vec4 a = inv * Vec4(x, y, -1, 1), b = inv * Vec4(x, y, 1, 1);
                Vec3 o = Vec3(a) / a.w, e = Vec3(b) / b.w;
                Vec3 d = glm::normalize(e - o);
                float t = 40;
                // Where the ray meets the ground at y = 0: from height 10 with d.y = -0.5 that is
                // 20 units along. Rays that are level, rise or go farther stop at 40, so a view of
                // the horizon does not stretch the shadow map without end.
                if (d.y < -1e-3f) t = std::min(t, -o.y / d.y);
                pts.push_back(o + d * std::max(t, 0.f));
            }
        Vec3 centre(0);
        for (Vec3 p : pts) centre += p * 0.25f;
        // lookAt needs an up vector that is not parallel to the view, so a sun almost straight
        // overhead uses z.
        Vec3 up = std::fabs(ld.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
        // Placed 50 units back along the light; the projection below spans 1 to 100, so the centre
        // is about in the middle of the depth range.
        glm::mat4 view = glm::lookAt(centre - ld * 50.f, centre, up);
        Vec2 mn(1e9f), mx(-1e9f);
        // Each ground point is also taken 2.5 units up, so that things standing on the visible
        // ground fit in the box.
        for (Vec3 p : pts)
            for (float h : {0.f, 2.5f}) {
                Vec4 l = view * Vec4(p + Vec3(0, h, 0), 1);
                mn = glm::min(mn, Vec2(l));
                mx = glm::max(mx, Vec2(l));
            }
        // The padding also keeps the box at least 4 units wide, so the texel size below is not
        // zero.
        mn -= Vec2(2);
        mx += Vec2(2);
        // Whole texels, so the shadow does not crawl as the camera moves.
        Vec2 texel = (mx - mn) / float(kShadowSize);
        // With a texel of 0.04, a lower edge of -20.49 moves to -20.52. The upper edge is derived
        // from it, so the box keeps its size; the shift of less than a texel is covered by the
        // padding.
        mn = glm::floor(mn / texel) * texel;
        mx = mn + texel * float(kShadowSize);
        return glm::ortho(mn.x, mx.x, mn.y, mx.y, 1.f, 100.f) * view;
    }

    // A soft dark disc on the ground under an object (the cheap shadow):
    // even inside, fading out over its outer half.
    void Blob(Vec3 at, float radius, float alpha) {
        constexpr int kSides = 14;
        // The height is fixed at 0.02, a little above the ground at y = 0, whatever the object's
        // own height: level with the floor, the two would flicker against each other.
        auto P = [&](float ang, float r, float a) {
            return FxVert{at.x + std::cos(ang) * r, 0.02f, at.z + std::sin(ang) * r, 0, 0, 0, a};
        };
        FxVert mid{at.x, 0.02f, at.z, 0, 0, 0, alpha};
        for (int i = 0; i < kSides; ++i) {
            float a0 = float(i) * 6.2831853f / kSides, a1 = float(i + 1) * 6.2831853f / kSides;
            FxVert i0 = P(a0, radius * 0.5f, alpha), i1 = P(a1, radius * 0.5f, alpha);
            FxVert o0 = P(a0, radius, 0), o1 = P(a1, radius, 0);
            // Three triangles a side: one of the even inner disc out to half the radius, and two
            // that fade to alpha 0 at the rim.
            fx.insert(fx.end(), {mid, i0, i1, i0, o0, o1, i0, o1, i1});
        }
    }

    // A unit's ring: a thin band around `at` on the ground with a faint disc
    // inside, so the unit's place reads on any floor.
    void Ring(Vec3 at, float radius, float width, Color c) {
        constexpr int kSides = 32;
        // The band lies half its width to either side of the radius; the inner edge stops at 0
        // when the band is wider than the circle allows.
        const float r0 = std::max(radius - width * 0.5f, 0.f), r1 = radius + width * 0.5f;
        auto P = [&](float ang, float r, float a) {
            // Drawn at 0.035, above the blobs' 0.02, so the two do not flicker where they overlap.
            return FxVert{
                at.x + std::cos(ang) * r, 0.035f, at.z + std::sin(ang) * r, c.r, c.g, c.b, a};
        };
        // The disc inside has 12 % of the ring's alpha. d0 and i0 share a place but not an alpha,
        // which gives the band a hard inner edge.
        FxVert mid = P(0, 0, c.a * 0.12f);
        for (int i = 0; i < kSides; ++i) {
            float a0 = float(i) * 6.2831853f / kSides, a1 = float(i + 1) * 6.2831853f / kSides;
            FxVert d0 = P(a0, r0, c.a * 0.12f), d1 = P(a1, r0, c.a * 0.12f);
            FxVert i0 = P(a0, r0, c.a), i1 = P(a1, r0, c.a), o0 = P(a0, r1, c.a),
                   o1 = P(a1, r1, c.a);
            fx.insert(fx.end(), {mid, d0, d1, i0, o0, o1, i0, o1, i1});
        }
    }

    // Points the per-instance attributes 2 to 6 at a group's first instance, because the GL level
    // used here has no draw call with a base instance. `firstFloat` counts floats from the start
    // of instVbo: 40 gives byte 160, and the colour, the fifth column, begins 64 bytes later at
    // 224. The offset lives in the mesh's VAO, so this must be called before each instanced draw.
    void BindInstances(const GpuMesh& gm, size_t firstFloat) {
        glBindVertexArray(gm.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instVbo);
        size_t base = firstFloat * sizeof(float);
        for (int c = 0; c < 5; ++c) {
            glVertexAttribPointer(
                GLuint(2 + c), 4, GL_FLOAT, GL_FALSE, 20 * sizeof(float),
                reinterpret_cast<const void*>(base + size_t(c) * 4 * sizeof(float)));
        }
    }

    using Spans = std::vector<std::pair<int, std::pair<size_t, size_t>>>;

    // The depth of every casting group into the shadow map, from the sun.
    void SunPass(const Spans& spans, int w, int h) {
        // Viewport and framebuffer are changed for the map and set back at the end; the camera's
        // pass relies on that.
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glViewport(0, 0, kShadowSize, kShadowSize);
        glClear(GL_DEPTH_BUFFER_BIT);
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        // Stores casters slightly farther from the sun than they are, so that lit surfaces do not
        // shadow themselves in stripes.
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 3.f);
        glUseProgram(shadowProg);
        glUniformMatrix4fv(glGetUniformLocation(shadowProg, "u_lightVP"), 1, GL_FALSE,
                           &lightVP[0][0]);
        for (auto& [key, span] : spans) {
            // Groups the camera does not see are drawn here too if they cast, since their shadows
            // may fall into view.
            if (!KeyCasts(key)) continue;
            const GpuMesh& gm = meshes[KeyPrim(key)];
            BindInstances(gm, span.first);
            glDrawElementsInstanced(GL_TRIANGLES, gm.count, GL_UNSIGNED_SHORT, nullptr,
                                    GLsizei(span.second));
            ++st->drawCalls;
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        glViewport(0, 0, w, h);
    }

    // Outlines: the marked units' shapes, flat, only where something nearer
    // covers them (behind in depth, not their own pixels).
    void DrawOutlines(const Spans& spans, GLint modeLoc) {
        // The stencil is now only read: pixels holding 1 show the unit itself and are left out, so
        // an outline does not cover the unit's own front parts.
        glStencilMask(0);
        glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
        // Passes where the depth already drawn is nearer than the unit, that is, where something
        // hides it. It depends on the groups of DrawMeshSpans having been drawn before.
        glDepthFunc(GL_GREATER);
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glUniform1i(modeLoc, kUnlit);
        for (auto& [key, span] : spans) {
            // The outline groups have the highest keys; taking away kOutlineKey leaves the
            // primitive.
            if (key < kOutlineKey) continue;
            const GpuMesh& gm = meshes[key - kOutlineKey];
            BindInstances(gm, span.first);
            glDrawElementsInstanced(GL_TRIANGLES, gm.count, GL_UNSIGNED_SHORT, nullptr,
                                    GLsizei(span.second));
            ++st->drawCalls;
        }
        // Back to what the rest of the frame expects: the usual depth test, and a writable stencil
        // so that the next clear reaches it.
        glDepthFunc(GL_LEQUAL);
        glStencilMask(0xFF);
        glDisable(GL_STENCIL_TEST);
    }

    // Queues every unit's ring and returns the meshes of the units outlined
    // through cover, with their outline colour.
    std::unordered_map<const MeshRenderer*, Color> MarkUnits(
        const std::vector<GameObject*>& roots) {
        std::unordered_map<const MeshRenderer*, Color> outlined;
        std::vector<UnitMarker*> markers;
        for (auto* r : roots) r->GetComponentsInChildren(markers);
        for (UnitMarker* k : markers) {
            if (!k->enabled()) continue;
            // The ring and the outline are independent: a marker with no width can still have its
            // unit outlined, and the other way round.
            if (k->width > 0 && k->color.a > 0.002f)
                Ring(k->transform().position(), k->radius, k->width, k->color);
            if (!k->outline) continue;
            std::vector<MeshRenderer*> own;
            k->gameObject()->GetComponentsInChildren(own);
            // emplace keeps the first entry, so a mesh under two markers takes the outline colour
            // of the one found first.
            for (MeshRenderer* m : own) outlined.emplace(m, k->outlineColor);
        }
        return outlined;
    }

    // The scene's sun and ambient light: the main directional light's, or a
    // default when there is none.
    struct SceneLight {
        Vec3 dir = glm::normalize(Vec3(0.3f, -1.f, 0.5f));
        Color col{1, 0.97f, 0.9f, 1}, amb{0.35f, 0.38f, 0.45f, 1}, gamb{0.24f, 0.22f, 0.2f, 1},
            rim{0.35f, 0.38f, 0.45f, 1};
        float intensity = 1, strength = 0.6f;
        std::string shadows = "soft";
    };
    static SceneLight CurrentLight() {
        SceneLight s;
        if (auto* l = DirectionalLight::main()) {
            Vec3 f = l->transform().forward();
            // A forward vector of almost no length cannot be normalised, so the default direction
            // stays.
            if (glm::length(f) > 1e-6f) s.dir = glm::normalize(f);
            s.col = l->color;
            s.amb = l->ambient;
            s.gamb = l->groundAmbient;
            s.rim = l->rimColor;
            s.intensity = l->intensity;
            s.strength = std::clamp(l->shadowStrength, 0.f, 1.f);
            s.shadows = l->shadows;
        }
        return s;
    }

    // Maps a material name to the shader's mode. An empty name is lit without a word; an unknown
    // one is lit too, with a warning.
    int MaterialMode(const std::string& mat) {
        if (mat == "unlit") return kUnlit;
        if (mat == "ice") return kIce;
        if (mat == "floor") return kFloor;
        if (mat == "glow") return kGlow;
        if (mat == "ground") return kGround;
        if (mat != "lit" && !mat.empty()) Warn("renderer: unknown material " + mat + ", drawn lit");
        return kLit;
    }

    // One frame's meshes sorted into instance groups by GroupKey (16 floats
    // of matrix and 4 of colour each), and the blob shadows by model.
    struct MeshBatch {
        // Both matrices must be final when this is built, because the culling planes are taken
        // from them here.
        MeshBatch(const glm::mat4& viewProj, const glm::mat4& sunProj)
            : view(viewProj), sun(sunProj) {}
        Frustum view, sun;
        // `mapped`: this pass renders the shadow map. `blobs`: it queues discs instead. The two
        // exclude each other, and both may be false.
        bool mapped = false, blobs = false;
        std::unordered_map<const MeshRenderer*, Color> outlined;
        // An ordered map on purpose: walking it yields the groups in draw order.
        std::map<int, std::vector<float>> groups;
        std::map<GameObject*, std::pair<Vec3, float>> blobAt;  // per model: place, radius
    };

    // Puts one mesh in its groups: the camera's, the sun's when it casts,
    // the outline's when its unit is outlined; and its blob shadow.
    void QueueMesh(MeshRenderer& mr, MeshBatch& b) {
        // The override wins as long as it is not empty.
        const std::string& mat = mr.overrideMaterial.empty() ? mr.material : mr.overrideMaterial;
        const int mode = MaterialMode(mat);
        gfx::Prim prim;
        if (!gfx::PrimFromName(mr.mesh, prim))
            Warn("renderer: unknown mesh " + mr.mesh + ", drawn as a box");
        Color col = mr.color;
        // The flash moves the colour toward white: at 0.5, a red of 0.2 becomes 0.2 + 0.8 * 0.5 =
        // 0.6. If it is not finite it counts as 0, and a fade that is not finite as 1, so bad
        // values leave the mesh as it was.
        float fl = std::isfinite(mr.flash) ? std::clamp(mr.flash, 0.f, 1.f) : 0.f;
        col = {col.r + (1 - col.r) * fl, col.g + (1 - col.g) * fl, col.b + (1 - col.b) * fl,
               col.a * (std::isfinite(mr.fade) ? std::clamp(mr.fade, 0.f, 1.f) : 1.f)};
        if (col.a <= 0.002f) return;
        // Ice is blended whatever its alpha, since its shader lowers it.
        bool translucent = mode == kIce || col.a < 0.999f;
        bool casts = mr.castShadow && !translucent && mode != kFloor && mode != kGround &&
                     mode != kUnlit && prim != gfx::Prim::Plane;
        glm::mat4 m = mr.transform().localToWorld();
        // Things smaller than a hand (shots, sparks) throw no shadow worth its cost.
        float extent =
            std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
        if (extent < 0.3f) casts = false;
        // Unit primitives reach one unit from their centre (a plane five).
        float reach = extent * (prim == gfx::Prim::Plane ? 7.1f : 1.75f);
        Vec3 centre(m[3]);
        bool seen = b.view.Sees(centre, reach);
        const bool throws = casts;  // a shadow of some kind
        // The map itself needs casting meshes within the sun's box; `throws` keeps the answer from
        // before this step, which the blobs below depend on.
        casts = casts && b.mapped && b.sun.Sees(centre, reach);
        // A mesh outside the camera's view is still kept when its shadow can fall into it.
        if (!seen && !casts) return;
        const float* f = &m[0][0];
        // Appends 20 floats, the matrix and the colour, in the layout BindInstances describes.
        auto put = [&](int key, Color c) {
            auto& g = b.groups[key];
            g.insert(g.end(), f, f + 16);
            g.insert(g.end(), {c.r, c.g, c.b, c.a});
        };
        // Translucent meshes are treated as unmarked: they write neither depth nor stencil, which
        // the outline test depends on.
        auto out = translucent ? b.outlined.end() : b.outlined.find(&mr);
        if (out == b.outlined.end()) {
            // One entry serves both passes, with the key's casts and seen bits telling which of
            // them draw it.
            put(GroupKey(translucent, false, mode, casts, seen, prim), col);
        } else {
            // Its shadow goes with everyone's; the camera's copy marks the
            // stencil, and where it is hidden its outline shows.
            if (casts) put(GroupKey(false, false, mode, true, false, prim), col);
            if (seen) {
                put(GroupKey(false, true, mode, false, true, prim), col);
                // The flat copy is queued for the whole mesh; the depth and stencil tests in
                // DrawOutlines cut it down to the hidden part.
                put(kOutlineKey + int(prim), out->second);
            }
        }
        ++st->meshes;
        if (!b.blobs || !throws || !seen) return;
        // Measured across x and z, the extents that matter on the ground.
        float rad = std::max(glm::length(Vec3(m[0])), glm::length(Vec3(m[2])));
        Vec3 p(m[3]);
        if (rad > 1.6f || p.y < 0.05f) return;  // walls and flat things
        // A figure built of several meshes gets one disc: the parent's place is the key, and the
        // widest part sets the radius.
        GameObject* model = mr.gameObject()->parent();
        if (!model) model = mr.gameObject();
        auto [it, fresh] =
            b.blobAt.emplace(model, std::make_pair(model->transform().position(), rad));
        if (!fresh) it->second.second = std::max(it->second.second, rad);
    }

    void MeshUniforms(const CameraView& cv, const SceneLight& l, bool mapped, double now) {
        const Vec3 ld = l.dir;
        const Color lc = l.col, amb = l.amb, gamb = l.gamb, rim = l.rim;
        const float li = l.intensity;
        glUseProgram(meshProg);
        glUniformMatrix4fv(glGetUniformLocation(meshProg, "u_vp"), 1, GL_FALSE, &cv.viewProj[0][0]);
        glUniformMatrix4fv(glGetUniformLocation(meshProg, "u_lightVP"), 1, GL_FALSE,
                           &lightVP[0][0]);
        glUniform3f(glGetUniformLocation(meshProg, "u_lightDir"), ld.x, ld.y, ld.z);
        glUniform3f(glGetUniformLocation(meshProg, "u_lightCol"), lc.r * li, lc.g * li, lc.b * li);
        glUniform3f(glGetUniformLocation(meshProg, "u_ambient"), amb.r, amb.g, amb.b);
        glUniform3f(glGetUniformLocation(meshProg, "u_groundAmb"), gamb.r, gamb.g, gamb.b);
        // The rim colour's alpha serves as its strength, because the shader takes only three
        // components.
        glUniform3f(glGetUniformLocation(meshProg, "u_rim"), rim.r * rim.a, rim.g * rim.a,
                    rim.b * rim.a);
        glUniform3f(glGetUniformLocation(meshProg, "u_eye"), cv.position.x, cv.position.y,
                    cv.position.z);
        // Kept below 1000, because a float loses its fine steps as time grows and the glow's pulse
        // would become jerky.
        glUniform1f(glGetUniformLocation(meshProg, "u_time"), float(std::fmod(now, 1000.0)));
        glUniform1i(glGetUniformLocation(meshProg, "u_shadowOn"), mapped ? 1 : 0);
        glUniform1f(glGetUniformLocation(meshProg, "u_shadowTexel"), 1.f / kShadowSize);
        glUniform1f(glGetUniformLocation(meshProg, "u_shadowStrength"), l.strength);
        // The shadow sampler and the pattern sampler have different types and must not share a
        // texture unit, even while shadows are off: GL rejects such a draw.
        glUniform1i(glGetUniformLocation(meshProg, "u_shadow"), 1);
        glUniform1i(glGetUniformLocation(meshProg, "u_pattern"), 2);
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_2D, patternTex);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadowTex);
        // Unit 0 is made active again for code that binds textures without choosing a unit.
        glActiveTexture(GL_TEXTURE0);
    }

    // The camera's groups, opaque then translucent as the keys sort; with
    // `stencil`, marked units write 1 into the stencil.
    void DrawMeshSpans(const Spans& spans, bool stencil, GLint modeLoc) {
        for (auto& [key, span] : spans) {
            // Skips the outline copies and the groups that exist only for the sun's pass.
            if (key >= kOutlineKey || !KeySeen(key)) continue;
            bool translucent = KeyTranslucent(key);
            int mode = KeyMode(key);
            const GpuMesh& gm = meshes[KeyPrim(key)];
            if (translucent) {
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                // Translucent groups come after the opaque ones by key, so they test against a
                // finished depth buffer without adding to it.
                glDepthMask(GL_FALSE);
            } else {
                glDisable(GL_BLEND);
                glDepthMask(GL_TRUE);
            }
            if (stencil) {
                // Opaque groups write the stencil, 1 for marked and 0 for others, so the nearest
                // surface decides. Translucent groups do not write, so glass in front of a unit
                // does not wipe out its mark.
                glStencilMask(translucent ? 0 : 0xFF);
                glStencilFunc(GL_ALWAYS, KeyMarked(key) ? 1 : 0, 0xFF);
            }
            glUniform1i(modeLoc, mode);
            BindInstances(gm, span.first);
            glDrawElementsInstanced(GL_TRIANGLES, gm.count, GL_UNSIGNED_SHORT, nullptr,
                                    GLsizei(span.second));
            ++st->drawCalls;
        }
    }

    // Draws the meshes `keep` accepts (none: all); without `shadowsOn`, no
    // shadow of any kind; with `marks`, the units' rings and outlines.
    void Meshes(const CameraView& cv, const std::vector<GameObject*>& roots, int w, int h,
                double now, const std::function<bool(const MeshRenderer&)>& keep = nullptr,
                bool shadowsOn = true, bool marks = true) {
        const SceneLight light = CurrentLight();
        // "blob" and "off" do without the map, as does a GL that could not make its framebuffer;
        // any other word selects it.
        bool mapped = shadowsOn && light.shadows != "blob" && light.shadows != "off" && shadowFbo;
        // Must come before MeshBatch is built, which culls against this matrix.
        if (mapped) lightVP = FitSun(cv, light.dir);
        MeshBatch b(cv.viewProj, lightVP);
        b.mapped = mapped;
        b.blobs = shadowsOn && light.shadows == "blob";
        if (marks) b.outlined = MarkUnits(roots);
        for (auto* mr : DrawList<MeshRenderer>::Entries()) {
            if (!mr || !mr->enabled() || (keep && !keep(*mr))) continue;
            QueueMesh(*mr, b);
        }
        for (auto& [go, pr] : b.blobAt) {
            // The disc fades as its model rises and is gone at a height of 4: with a strength of
            // 0.6 and a height of 2, alpha is 0.6 * 0.8 * 0.5 = 0.24.
            float a = light.strength * 0.8f * std::clamp(1 - pr.first.y / 4, 0.f, 1.f);
            if (a > 0.01f) Blob(pr.first, std::max(pr.second, 0.5f), a);
        }
        // Rings and blobs queued so far remain in `fx` and are still drawn by Trails.
        if (b.groups.empty()) return;
        std::vector<float> all;
        Spans spans;
        for (auto& [k, v] : b.groups) {
            // The start is counted in floats, the length in instances: after a first group of 3
            // instances, the second starts at float 60.
            spans.push_back({k, {all.size(), v.size() / 20}});
            all.insert(all.end(), v.begin(), v.end());
        }
        // Uploaded once, before the sun's pass, because that pass and the camera's both draw from
        // it.
        glBindBuffer(GL_ARRAY_BUFFER, instVbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(all.size() * sizeof(float)), all.data(),
                     GL_STREAM_DRAW);

        // Sun pass: depth of every casting group into the shadow map.
        if (mapped) SunPass(spans, w, h);

        MeshUniforms(cv, light, mapped, now);
        GLint modeLoc = glGetUniformLocation(meshProg, "u_mode");
        // Every primitive is closed and wound counter-clockwise from outside
        // (the plane from above) in its own right-handed terms; the world is
        // left-handed and the camera's projection too, so on screen a face
        // turned toward the camera runs clockwise. Faces turned away are not
        // drawn. (The sun's pass draws both sides.)
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW);
        // The stencil holds 1 where a marked unit is the nearest thing drawn.
        const bool stencil = !b.outlined.empty();
        if (stencil) {
            glEnable(GL_STENCIL_TEST);
            // REPLACE applies only where the depth test passes, so a marked unit behind a wall
            // leaves no 1 there and its outline can show.
            glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        }
        DrawMeshSpans(spans, stencil, modeLoc);
        if (stencil) DrawOutlines(spans, modeLoc);
        // Trail ribbons, particles and widgets may have either winding, so culling must be off
        // again before they are drawn.
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }

    // A widget window onto the 3D world: what is queued so far is drawn,
    // then the view's models, depth-tested among themselves only, clipped
    // to the widget's rectangle (and its mask).
    void View(const UiNode& n, const ModelView& v, const CameraView& cv,
              const std::vector<GameObject*>& roots, int w, int h, double now) {
        Vec2 mn(1e9f), mx(-1e9f);
        // All four corners are transformed, because a rotated node can have its outermost pixel at
        // any of them; the window is their bounding box.
        for (Vec2 c : {n.rect.min, Vec2(n.rect.min.x, n.rect.max.y), n.rect.max,
                       Vec2(n.rect.max.x, n.rect.min.y)}) {
            Vec2 px = n.toCanvas.Apply(c) / n.scale;
            mn = glm::min(mn, px);
            mx = glm::max(mx, px);
        }
        if (n.clipped) {
            // clipPx was set by Render for this very node.
            mn = glm::max(mn, clipPx.min);
            mx = glm::min(mx, clipPx.max);
        }
        int x0 = std::max(int(std::floor(mn.x)), 0), y0 = std::max(int(std::floor(mn.y)), 0);
        int x1 = std::min(int(std::ceil(mx.x)), w), y1 = std::min(int(std::ceil(mx.y)), h);
        // Off the screen or masked away. It returns before flushing, so the queue is not split for
        // nothing.
        if (x1 <= x0 || y1 <= y0) return;
        // What was queued earlier lies under the models; widgets queued after this call are drawn
        // over them.
        FlushUi(w, h);
        glEnable(GL_SCISSOR_TEST);
        glScissor(x0, y0, x1 - x0, y1 - y0);
        glDepthMask(GL_TRUE);
        // The scissor limits the clear to the window. Without it, the scene's depth would hide the
        // models.
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        // Shadows and marks are off, so nothing is added to `fx`, whose drawing is already over by
        // now.
        Meshes(
            cv, roots, w, h, now, [&v](const MeshRenderer& mr) { return v.Holds(mr.gameObject()); },
            false, false);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_SCISSOR_TEST);
    }
};

Renderer::Renderer() : m_(std::make_unique<Impl>()) {}
// The GL context must still be current here. Names that are still 0 after a failed Init are
// harmless, because GL ignores 0 when deleting.
Renderer::~Renderer() {
    if (!m_) return;
    for (auto& gm : m_->meshes) {
        glDeleteVertexArrays(1, &gm.vao);
        glDeleteBuffers(1, &gm.vbo);
        glDeleteBuffers(1, &gm.ibo);
    }
    for (GLuint b : {m_->instVbo, m_->fxVbo, m_->uiVbo, m_->partQuad, m_->partVbo})
        glDeleteBuffers(1, &b);
    for (GLuint a : {m_->fxVao, m_->uiVao, m_->partVao}) glDeleteVertexArrays(1, &a);
    for (auto& [f, t] : m_->textures)
        if (t) glDeleteTextures(1, &t);
    m_->DropTarget();
    if (m_->shadowFbo) glDeleteFramebuffers(1, &m_->shadowFbo);
    if (m_->shadowTex) glDeleteTextures(1, &m_->shadowTex);
    if (m_->patternTex) glDeleteTextures(1, &m_->patternTex);
    for (GLuint p : {m_->meshProg, m_->fxProg, m_->uiProg, m_->shadowProg, m_->partProg})
        if (p) glDeleteProgram(p);
    // The text layout would otherwise go on measuring through the atlas that is about to be
    // destroyed.
    ui::SetTextMeasure(nullptr);
}

namespace {
// The measuring hook is a plain function without a context pointer, so the atlas it uses is held
// here. Init sets it before it installs AtlasAdvance.
gfx::GlyphAtlas* g_measureAtlas = nullptr;
float AtlasAdvance(char32_t cp, float size) {
    return g_measureAtlas->Advance(cp, size);
}
}  // namespace

namespace {
// Smooth edges unless the GL is a software rasterizer; QUIVRA_SMOOTH_EDGES
// set to 1 or 0 decides instead (to look at them, or to measure).
bool SmoothEdges() {
    // Only the first character is looked at; other values fall through to the driver test.
    if (const char* e = std::getenv("QUIVRA_SMOOTH_EDGES"); e && (*e == '0' || *e == '1'))
        return *e == '1';
    // Needs a current context. Without a name to look at, the answer is smooth.
    const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string name = r ? r : "";
    for (const char* soft : {"llvmpipe", "softpipe", "SwiftShader", "swrast"})
        if (name.find(soft) != std::string::npos) return false;
    return true;
}
}  // namespace

bool Renderer::Init() {
    Impl& m = *m_;
    m.smooth = SmoothEdges();
    {
        // The shadow's look-ups are chosen when the shader is compiled: a
        // software rasterizer would run both sides of a branch.
        std::string fs = kMeshFs;
        // Goes in after the first line, because #version must stay first in a shader. The define
        // is part of the source and so of the cache key, so a change of the setting compiles a
        // fresh program.
        fs.insert(fs.find('\n') + 1,
                  std::string("#define QV_SMOOTH_SHADOW ") + (m.smooth ? "1\n" : "0\n"));
        m.meshProg = gfx::BuildProgram("mesh", kMeshVs, fs);
    }
    m.fxProg = gfx::BuildProgram("fx", kFxVs, kFxFs);
    m.uiProg = gfx::BuildProgram("canvas", kUiVs, kUiFs);
    m.shadowProg = gfx::BuildProgram("shadow", kShadowVs, kShadowFs);
    m.partProg = gfx::BuildProgram("particles", kPartVs, kPartFs);
    // All are built before the test, so one start logs the errors of every program.
    if (!m.meshProg || !m.fxProg || !m.uiProg || !m.shadowProg || !m.partProg) return false;
    {
        std::vector<uint8_t> px = MakePattern();
        glGenTextures(1, &m.patternTex);
        glBindTexture(GL_TEXTURE_2D, m.patternTex);
        // The mip chain is built here, not by glGenerateMipmap: a software
        // driver compiles a blit program for that at start-up (80 ms here).
        int size = kPatternSize;
        // The chain runs 256, 128, ... 1, nine levels. The trilinear filter set below needs it
        // complete; a missing level would leave the texture unusable.
        for (int level = 0;; ++level) {
            glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         px.data());
            if (size == 1) break;
            px = HalvePattern(px, size);
            size /= 2;
        }
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Repeats, since the shader looks it up with world positions divided by 16.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    }
    // The sun's depth map; without a complete framebuffer shadows fall back to none.
    glGenTextures(1, &m.shadowTex);
    glBindTexture(GL_TEXTURE_2D, m.shadowTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Makes a look-up return the result of comparing with the stored depth, as sampler2DShadow
    // requires; with linear filtering, four such results are blended.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &m.shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m.shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m.shadowTex, 0);
    {
        // There is no colour attachment, so drawing and reading colour are both switched off to
        // let the framebuffer count as complete.
        const GLenum none = GL_NONE;  // GLES 3 has only the plural form
        glDrawBuffers(1, &none);
    }
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        log::Error("renderer: no shadow map framebuffer; drawing without shadows");
        glDeleteFramebuffers(1, &m.shadowFbo);
        // A zero here is what Meshes tests to go without the map.
        m.shadowFbo = 0;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Smooth edges where the GL can sample four times a pixel: a window that
    // is multisampled already (the browser's canvas) is drawn into as it is.
    GLint maxSamples = 0, windowSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    glGetIntegerv(GL_SAMPLE_BUFFERS, &windowSamples);
    // All or nothing: 4 samples or none, and BindTarget can still drop to 0 later.
    m.msSamples = (m.smooth && maxSamples >= 4 && windowSamples == 0) ? 4 : 0;
    log::Info(std::string("renderer: ") +
              (windowSamples ? "the window is multisampled"
                             : (m.msSamples ? "4x multisampling" : "no multisampling")) +
              (m.smooth ? ", smooth shadow edges" : ", plain shadow edges"));
    glGenBuffers(1, &m.instVbo);
    for (int p = 0; p < int(gfx::Prim::Count); ++p) {
        gfx::MeshData d = gfx::BuildMesh(gfx::Prim(p));
        GpuMesh& gm = m.meshes[p];
        glGenVertexArrays(1, &gm.vao);
        glBindVertexArray(gm.vao);
        glGenBuffers(1, &gm.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, gm.vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(d.verts.size() * sizeof(float)), d.verts.data(),
                     GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                              reinterpret_cast<const void*>(3 * sizeof(float)));
        glGenBuffers(1, &gm.ibo);
        // The index buffer's binding is stored in the VAO, so it has to be bound while this VAO
        // is.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gm.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(d.indices.size() * sizeof(uint16_t)),
                     d.indices.data(), GL_STATIC_DRAW);
        gm.count = GLsizei(d.indices.size());
        // Attributes 0 and 1 keep the vertex buffer they were set up with; switching the array
        // buffer affects only the pointers set after it. The offsets here are placeholders that
        // BindInstances replaces before each draw.
        glBindBuffer(GL_ARRAY_BUFFER, m.instVbo);
        for (int c = 0; c < 5; ++c) {
            glEnableVertexAttribArray(GLuint(2 + c));
            glVertexAttribPointer(GLuint(2 + c), 4, GL_FLOAT, GL_FALSE, 20 * sizeof(float),
                                  reinterpret_cast<const void*>(size_t(c) * 4 * sizeof(float)));
            // A divisor of 1 advances the attribute once an instance instead of once a vertex.
            glVertexAttribDivisor(GLuint(2 + c), 1);
        }
    }
    glGenVertexArrays(1, &m.fxVao);
    glBindVertexArray(m.fxVao);
    glGenBuffers(1, &m.fxVbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.fxVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(FxVert), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(FxVert),
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    {
        // Particles: a unit quad's corners, then centre, size and colour per instance.
        const float corners[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
        glGenVertexArrays(1, &m.partVao);
        glBindVertexArray(m.partVao);
        glGenBuffers(1, &m.partQuad);
        glBindBuffer(GL_ARRAY_BUFFER, m.partQuad);
        glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
        glGenBuffers(1, &m.partVbo);
        glBindBuffer(GL_ARRAY_BUFFER, m.partVbo);
        for (int c = 0; c < 2; ++c) {
            glEnableVertexAttribArray(GLuint(1 + c));
            glVertexAttribPointer(GLuint(1 + c), 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                                  reinterpret_cast<const void*>(size_t(c) * 4 * sizeof(float)));
            glVertexAttribDivisor(GLuint(1 + c), 1);
        }
    }
    glGenVertexArrays(1, &m.uiVao);
    glBindVertexArray(m.uiVao);
    glGenBuffers(1, &m.uiVbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.uiVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVert), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVert),
                          reinterpret_cast<const void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVert),
                          reinterpret_cast<const void*>(4 * sizeof(float)));
    glBindVertexArray(0);
    // A missing font is not a failure of Init: the renderer runs on without text.
    m.fonts = m.atlas.Init();
    if (m.fonts) {
        g_measureAtlas = &m.atlas;
        ui::SetTextMeasure(&AtlasAdvance);
    }
    return true;
}

void Renderer::Render(int w, int h) {
    // The calling thread's own CPU time: the driver's threads and waits on
    // them are not the renderer's walk and submission.
    auto cpuMs = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
    };
    // Its destructor fills in submitMs on any way out of Render. It is declared before `resolve`
    // and so destroyed after it, which puts the resolve inside the measured time.
    struct Timed {
        RenderStats& s;
        double (*now)();
        double t0;
        ~Timed() { s.submitMs = now() - t0; }
    };
    Impl& m = *m_;
    stats_ = {};
    Timed timed{stats_, +cpuMs, cpuMs()};
    m.st = &stats_;
    // Comes before the viewport and the clear, which must act on the frame's own target.
    m.BindTarget(w, h);
    // Resolves on leaving the function, so the early return without an engine still shows the
    // cleared background.
    struct Resolve {
        Impl& m;
        int w, h;
        ~Resolve() { m.ResolveTarget(w, h); }
    } resolve{m, w, h};
    glViewport(0, 0, w, h);
    glDisable(GL_CULL_FACE);
    Camera* cam = Camera::main();
    Color bg = cam ? cam->background : Color{0.12f, 0.14f, 0.18f, 1};
    glClearColor(bg.r, bg.g, bg.b, 1);
    // Clears obey the write masks, so both are opened first, whatever the last frame left.
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    if (!Engine::Exists()) return;
    std::vector<GameObject*> roots = Engine::Get().Roots();
    std::vector<UiNode> nodes;
    ui::BuildDrawList(nodes);
    // Models shown in a widget window are drawn there, not in the 3D pass.
    std::vector<const ModelView*> views;
    // The same conditions decide below whether the view is drawn, so that models left out of the
    // 3D pass appear in their widget.
    for (const UiNode& n : nodes)
        if (auto* mv = n.go->GetComponent<ModelView>();
            mv && mv->enabled() && !mv->layers.empty() && n.alpha > 0.002f)
            views.push_back(mv);
    auto inView = [&views](const MeshRenderer& mr) {
        for (const ModelView* v : views)
            if (v->Holds(mr.gameObject())) return true;
        return false;
    };
    CameraView cv;
    const double now = Engine::Get().clock().time();
    if (cam) {
        // Without a camera there is no 3D pass, no overlays and no widget windows, but the canvas
        // is still drawn.
        cv = MakeCameraView(*cam, float(w), float(h));
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        if (views.empty())
            m.Meshes(cv, roots, w, h, now);
        else
            m.Meshes(cv, roots, w, h, now, [&](const MeshRenderer& mr) { return !inView(mr); });
        // After the meshes: it tests against their depth and draws the blobs and rings they
        // queued.
        m.Trails(cv, roots, now);
    }
    // Canvas pass: world overlays, then the widgets in draw order.
    m.WorldOverlays(cam ? &cv : nullptr, roots);
    for (const UiNode& n : nodes) {
        m.clipOn = n.clipped;
        // Set for each node before anything of it is drawn, since Tri and View read it.
        m.clipPx = {n.clip.min / n.scale, n.clip.max / n.scale};
        if (n.clipped && (m.clipPx.max.x <= m.clipPx.min.x || m.clipPx.max.y <= m.clipPx.min.y))
            continue;  // masked away entirely
        ModelView* view = nullptr;
        // Components are drawn in their own order. A model view is kept aside until the node's
        // images and texts are queued, so its models appear over the node's background.
        for (auto& c : n.go->components()) {
            if (!c->enabled()) continue;
            if (auto* img = dynamic_cast<Image*>(c.get()))
                m.DrawImage(n, *img);
            else if (auto* t = dynamic_cast<Text*>(c.get()))
                m.DrawText(n, *t);
            else if (auto* mv = dynamic_cast<ModelView*>(c.get()))
                view = mv;
        }
        if (view && cam && !view->layers.empty() && n.alpha > 0.002f)
            m.View(n, *view, cv, roots, w, h, now);
    }
    // Reset so that the overlays of the next frame are not clipped by the last widget's mask.
    m.clipOn = false;
    // Draws what was queued since the last widget window, or the whole canvas when there was none.
    m.FlushUi(w, h);
    glBindVertexArray(0);
}

}  // namespace qv
