#include "platform/sdl/renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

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
out vec3 v_nrm;
out vec3 v_wpos;
out vec4 v_col;
void main() {
    mat4 m = mat4(a_m0, a_m1, a_m2, a_m3);
    vec4 w = m * vec4(a_pos, 1.0);
    v_wpos = w.xyz;
    v_nrm = mat3(m) * a_nrm;
    v_col = a_col;
    gl_Position = u_vp * w;
}
)";
const char* kMeshFs = R"(#version 330 core
in vec3 v_nrm;
in vec3 v_wpos;
in vec4 v_col;
uniform int u_mode;  // 0 lit, 1 unlit, 2 ice
uniform vec3 u_lightDir;
uniform vec3 u_lightCol;
uniform vec3 u_ambient;
uniform vec3 u_eye;
out vec4 o_col;
void main() {
    if (u_mode == 1) { o_col = v_col; return; }
    vec3 n = normalize(v_nrm);
    float d = max(dot(n, -u_lightDir), 0.0);
    vec3 lit = v_col.rgb * (u_ambient + u_lightCol * d);
    if (u_mode == 2) {
        vec3 v = normalize(u_eye - v_wpos);
        float rim = pow(1.0 - abs(dot(n, v)), 2.0);
        vec3 ice = mix(lit, vec3(0.70, 0.86, 1.0) * (0.55 + 0.5 * d), 0.75);
        o_col = vec4(ice + rim * vec3(0.45, 0.65, 0.85), 0.72 * v_col.a);
        return;
    }
    o_col = vec4(lit, v_col.a);
}
)";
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
const char* kUiFs = R"(#version 330 core
in vec2 v_uv;
in vec4 v_col;
uniform sampler2D u_tex;
out vec4 o_col;
void main() { o_col = texture(u_tex, v_uv) * v_col; }
)";

enum Mode { kLit = 0, kUnlit = 1, kIce = 2 };

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
};

struct UiVert {
    float x, y, u, v, r, g, b, a;
};
struct FxVert {
    float x, y, z, r, g, b, a;
};
struct UiBatch {
    GLuint tex;
    GLint first;
    GLsizei count;
};

Color Mul(Color c, float a) {
    return {c.r, c.g, c.b, c.a * a};
}

}  // namespace

struct Renderer::Impl {
    GLuint meshProg = 0, fxProg = 0, uiProg = 0;
    GpuMesh meshes[int(gfx::Prim::Count)];
    GLuint instVbo = 0;
    GLuint fxVao = 0, fxVbo = 0, uiVao = 0, uiVbo = 0;
    gfx::GlyphAtlas atlas;
    bool fonts = false;
    std::map<std::string, GLuint> textures;  // image file -> texture
    std::set<std::string> warned;
    std::vector<UiVert> ui;
    std::vector<UiBatch> batches;
    std::vector<FxVert> fx;
    RenderStats* st = nullptr;

    void Warn(const std::string& m) {
        if (warned.insert(m).second) log::Error(m);
    }

    // ---- canvas geometry
    void Tri(GLuint tex, const UiVert& a, const UiVert& b, const UiVert& c) {
        if (batches.empty() || batches.back().tex != tex)
            batches.push_back({tex, GLint(ui.size()), 0});
        ui.insert(ui.end(), {a, b, c});
        batches.back().count += 3;
    }
    // A quad from four pixel corners (LL, UL, UR, LR) and its uv rectangle.
    void Quad(GLuint tex, const Vec2 p[4], Vec2 uvTL, Vec2 uvBR, Color c) {
        UiVert v[4] = {{p[0].x, p[0].y, uvTL.x, uvBR.y, c.r, c.g, c.b, c.a},
                       {p[1].x, p[1].y, uvTL.x, uvTL.y, c.r, c.g, c.b, c.a},
                       {p[2].x, p[2].y, uvBR.x, uvTL.y, c.r, c.g, c.b, c.a},
                       {p[3].x, p[3].y, uvBR.x, uvBR.y, c.r, c.g, c.b, c.a}};
        Tri(tex, v[0], v[1], v[2]);
        Tri(tex, v[0], v[2], v[3]);
        ++st->widgets;
    }
    void SolidRect(Vec2 mn, Vec2 mx, Color c) {
        Vec2 p[4] = {mn, {mn.x, mx.y}, mx, {mx.x, mn.y}};
        Vec2 w = atlas.whiteUv();
        Quad(atlas.texture(), p, w, w, c);
    }

    GLuint Texture(const std::string& file) {
        auto it = textures.find(file);
        if (it != textures.end()) return it->second;
        GLuint t = 0;
        SDL_Surface* s = IMG_Load(file.c_str());
        if (s) {
            SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
            SDL_FreeSurface(s);
            s = c;
        }
        if (s) {
            glGenTextures(1, &t);
            glBindTexture(GL_TEXTURE_2D, t);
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
        textures[file] = t;
        return t;
    }

    void DrawImage(const UiNode& n, Image& img) {
        Color c = img.color;
        if (auto* s = n.go->GetComponent<Selectable>(); s && s->pressed())
            c = {c.r * 0.8f, c.g * 0.8f, c.b * 0.8f, c.a};
        GLuint tex = atlas.texture();
        Vec2 uv0 = atlas.whiteUv(), uv1 = uv0;
        if (!img.sprite.empty()) {
            auto sp = Resources::Get().Sprite(img.sprite);
            if (!sp) {
                Warn("renderer: no sprite " + img.sprite);
            } else if (!sp->file.empty()) {
                if (GLuint t = Texture(sp->file)) {
                    tex = t;
                    uv0 = Vec2(0);
                    uv1 = Vec2(1);
                }
            } else {
                uint32_t k = sp->color;
                c = {c.r * float(k >> 24) / 255.f, c.g * float((k >> 16) & 255) / 255.f,
                     c.b * float((k >> 8) & 255) / 255.f, c.a * float(k & 255) / 255.f};
            }
        }
        c.a *= n.alpha;
        if (c.a <= 0.002f) return;
        std::vector<Vec2> tris;
        img.FillTriangles(tris);
        const Rect2& r = n.rect;
        for (size_t i = 0; i + 2 < tris.size(); i += 3) {
            UiVert v[3];
            for (int k = 0; k < 3; ++k) {
                Vec2 u = tris[i + size_t(k)];
                Vec2 p = n.toCanvas.Apply(r.min + u * r.size()) / n.scale;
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
        int px = std::clamp(int(std::lround(fontSize * pxPerUnit)), 4, 256);
        float k = fontSize / float(px);
        float asc, desc;
        atlas.Metrics(px, asc, desc);
        for (size_t li = 0; li < L.lines.size(); ++li) {
            const TextLine& line = L.lines[li];
            Vec2 o = Text::LineOrigin(L, li, r, align);
            float boxBottom = o.y + (L.lineHeight - (asc - desc) * k) * 0.5f;
            float baseline = boxBottom - desc * k;
            for (size_t i = 0; i < line.chars.size(); ++i) {
                char32_t cp = line.chars[i].cp;
                if (cp == U' ' || cp == U'\t') continue;
                gfx::Glyph g = atlas.Get(cp, px);
                if (!g.ok) continue;
                Color c = line.chars[i].color;
                c.a *= alpha;
                float x0 = o.x + line.x[i], x1 = x0 + g.w * k;
                float y1 = baseline + g.ascent * k, y0 = y1 - g.h * k;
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
        toPx.m /= n.scale;
        toPx.t /= n.scale;
        float pxPerUnit = std::sqrt(std::fabs(toPx.Determinant()));
        DrawLayout(L, n.rect, t.alignFactors(), t.fontSize, n.alpha, toPx, pxPerUnit);
    }

    void WorldOverlays(const CameraView* cv, const std::vector<GameObject*>& roots) {
        if (!cv) return;
        float scale = ui::CanvasScale({ui::kRefWidth, ui::kRefHeight});
        std::vector<WorldBar*> bars;
        std::vector<WorldText*> texts;
        for (auto* r : roots) {
            r->GetComponentsInChildren(bars);
            r->GetComponentsInChildren(texts);
        }
        for (auto* b : bars) {
            if (!b->enabled()) continue;
            Vec2 s;
            if (!WorldToScreen(*cv, b->transform().position() + b->offset, s)) continue;
            Vec2 half = b->size / scale * 0.5f;
            float f = std::isfinite(b->fill) ? std::clamp(b->fill, 0.f, 1.f) : 0.f;
            SolidRect(s - half, s + half, b->backColor);
            Vec2 mx(s.x - half.x + 2 * half.x * f, s.y + half.y);
            if (f > 0) SolidRect(s - half, mx, b->fillColor);
        }
        for (auto* t : texts) {
            if (!t->enabled() || t->text.empty()) continue;
            Vec2 s;
            if (!WorldToScreen(*cv, t->transform().position() + t->offset, s)) continue;
            TextLayout L = ui::LayoutText(t->text, t->fontSize, 1, 0, t->color, true);
            Rect2 r{Vec2(-L.width / 2, -L.height / 2), Vec2(L.width / 2, L.height / 2)};
            Affine2 toPx{glm::mat2(1.f / scale), s};
            DrawLayout(L, r, Vec2(0.5f), t->fontSize, 1, toPx, 1.f / scale);
        }
    }

    void FlushUi(int w, int h) {
        if (ui.empty()) return;
        atlas.Flush();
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
            glBindTexture(GL_TEXTURE_2D, b.tex);
            glDrawArrays(GL_TRIANGLES, b.first, b.count);
            ++st->drawCalls;
        }
        ui.clear();
        batches.clear();
    }

    // ---- world pass
    void Trails(const CameraView& cv, const std::vector<GameObject*>& roots, double now) {
        std::vector<TrailRenderer*> trails;
        for (auto* r : roots) r->GetComponentsInChildren(trails);
        for (auto* t : trails) {
            if (!t->enabled()) continue;
            std::vector<TrailRenderer::Point> pts = t->points;
            Vec3 head = t->transform().position();
            if (pts.empty() || glm::length(pts.back().pos - head) > 1e-4f)
                pts.push_back({head, now});
            float life = t->time > 0 ? t->time : 0.3f;
            for (size_t i = 0; i + 1 < pts.size(); ++i) {
                Vec3 a = pts[i].pos, b = pts[i + 1].pos;
                Vec3 seg = b - a;
                Vec3 side = glm::cross(seg, cv.position - a);
                float len = glm::length(side);
                if (len < 1e-6f) continue;
                side *= t->width * 0.5f / len;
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
        std::vector<ParticleBurst*> bursts;
        for (auto* r : roots) r->GetComponentsInChildren(bursts);
        std::vector<ParticleBurst::Particle> ps;
        for (auto* b : bursts) {
            if (!b->enabled()) continue;
            ps.clear();
            b->Particles(ps);
            for (auto& p : ps) {
                Vec3 rx = cv.right * p.size * 0.5f, uy = cv.up * p.size * 0.5f;
                Vec3 q[4] = {p.pos - rx - uy, p.pos - rx + uy, p.pos + rx + uy, p.pos + rx - uy};
                Color c = p.color;
                auto V = [&](Vec3 x) { return FxVert{x.x, x.y, x.z, c.r, c.g, c.b, c.a}; };
                fx.insert(fx.end(), {V(q[0]), V(q[1]), V(q[2]), V(q[0]), V(q[2]), V(q[3])});
            }
        }
        if (fx.empty()) return;
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        glUseProgram(fxProg);
        glUniformMatrix4fv(glGetUniformLocation(fxProg, "u_vp"), 1, GL_FALSE, &cv.viewProj[0][0]);
        glBindVertexArray(fxVao);
        glBindBuffer(GL_ARRAY_BUFFER, fxVbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(fx.size() * sizeof(FxVert)), fx.data(),
                     GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(fx.size()));
        ++st->drawCalls;
        glDepthMask(GL_TRUE);
        fx.clear();
    }

    void Meshes(const CameraView& cv, const std::vector<GameObject*>& roots) {
        // Group key: translucent, mode, primitive; opaque groups first.
        std::map<int, std::vector<float>> groups;
        std::vector<MeshRenderer*> mrs;
        for (auto* r : roots) r->GetComponentsInChildren(mrs);
        for (auto* mr : mrs) {
            if (!mr->enabled()) continue;
            const std::string& mat =
                mr->overrideMaterial.empty() ? mr->material : mr->overrideMaterial;
            int mode = kLit;
            if (mat == "unlit")
                mode = kUnlit;
            else if (mat == "ice")
                mode = kIce;
            else if (mat != "lit" && !mat.empty())
                Warn("renderer: unknown material " + mat + ", drawn lit");
            gfx::Prim prim;
            if (!gfx::PrimFromName(mr->mesh, prim))
                Warn("renderer: unknown mesh " + mr->mesh + ", drawn as a box");
            bool translucent = mode == kIce || mr->color.a < 0.999f;
            if (mr->color.a <= 0.002f) continue;
            int key = (translucent ? 1000 : 0) + mode * 100 + int(prim);
            glm::mat4 m = mr->transform().localToWorld();
            auto& g = groups[key];
            const float* f = &m[0][0];
            g.insert(g.end(), f, f + 16);
            g.insert(g.end(), {mr->color.r, mr->color.g, mr->color.b, mr->color.a});
            ++st->meshes;
        }
        if (groups.empty()) return;
        std::vector<float> all;
        std::vector<std::pair<int, std::pair<size_t, size_t>>> spans;
        for (auto& [k, v] : groups) {
            spans.push_back({k, {all.size(), v.size() / 20}});
            all.insert(all.end(), v.begin(), v.end());
        }
        glBindBuffer(GL_ARRAY_BUFFER, instVbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(all.size() * sizeof(float)), all.data(),
                     GL_STREAM_DRAW);
        glUseProgram(meshProg);
        glUniformMatrix4fv(glGetUniformLocation(meshProg, "u_vp"), 1, GL_FALSE, &cv.viewProj[0][0]);
        Vec3 ld = glm::normalize(Vec3(0.3f, -1.f, 0.5f));
        Color lc{1, 0.97f, 0.9f, 1}, amb{0.35f, 0.38f, 0.45f, 1};
        float li = 1;
        if (auto* l = DirectionalLight::main()) {
            Vec3 f = l->transform().forward();
            if (glm::length(f) > 1e-6f) ld = glm::normalize(f);
            lc = l->color;
            amb = l->ambient;
            li = l->intensity;
        }
        glUniform3f(glGetUniformLocation(meshProg, "u_lightDir"), ld.x, ld.y, ld.z);
        glUniform3f(glGetUniformLocation(meshProg, "u_lightCol"), lc.r * li, lc.g * li, lc.b * li);
        glUniform3f(glGetUniformLocation(meshProg, "u_ambient"), amb.r, amb.g, amb.b);
        glUniform3f(glGetUniformLocation(meshProg, "u_eye"), cv.position.x, cv.position.y,
                    cv.position.z);
        GLint modeLoc = glGetUniformLocation(meshProg, "u_mode");
        for (auto& [key, span] : spans) {
            bool translucent = key >= 1000;
            int mode = (key % 1000) / 100;
            const GpuMesh& gm = meshes[key % 100];
            if (translucent) {
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                glDepthMask(GL_FALSE);
            } else {
                glDisable(GL_BLEND);
                glDepthMask(GL_TRUE);
            }
            glUniform1i(modeLoc, mode);
            glBindVertexArray(gm.vao);
            glBindBuffer(GL_ARRAY_BUFFER, instVbo);
            size_t base = span.first * sizeof(float);
            for (int c = 0; c < 5; ++c) {
                glVertexAttribPointer(
                    GLuint(2 + c), 4, GL_FLOAT, GL_FALSE, 20 * sizeof(float),
                    reinterpret_cast<const void*>(base + size_t(c) * 4 * sizeof(float)));
            }
            glDrawElementsInstanced(GL_TRIANGLES, gm.count, GL_UNSIGNED_SHORT, nullptr,
                                    GLsizei(span.second));
            ++st->drawCalls;
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
};

Renderer::Renderer() : m_(std::make_unique<Impl>()) {}
Renderer::~Renderer() {
    if (!m_) return;
    for (auto& gm : m_->meshes) {
        glDeleteVertexArrays(1, &gm.vao);
        glDeleteBuffers(1, &gm.vbo);
        glDeleteBuffers(1, &gm.ibo);
    }
    for (GLuint b : {m_->instVbo, m_->fxVbo, m_->uiVbo}) glDeleteBuffers(1, &b);
    for (GLuint a : {m_->fxVao, m_->uiVao}) glDeleteVertexArrays(1, &a);
    for (auto& [f, t] : m_->textures)
        if (t) glDeleteTextures(1, &t);
    for (GLuint p : {m_->meshProg, m_->fxProg, m_->uiProg})
        if (p) glDeleteProgram(p);
    ui::SetTextMeasure(nullptr);
}

namespace {
gfx::GlyphAtlas* g_measureAtlas = nullptr;
float AtlasAdvance(char32_t cp, float size) {
    return g_measureAtlas->Advance(cp, size);
}
}  // namespace

bool Renderer::Init() {
    Impl& m = *m_;
    m.meshProg = gfx::BuildProgram("mesh", kMeshVs, kMeshFs);
    m.fxProg = gfx::BuildProgram("fx", kFxVs, kFxFs);
    m.uiProg = gfx::BuildProgram("canvas", kUiVs, kUiFs);
    if (!m.meshProg || !m.fxProg || !m.uiProg) return false;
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
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gm.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(d.indices.size() * sizeof(uint16_t)),
                     d.indices.data(), GL_STATIC_DRAW);
        gm.count = GLsizei(d.indices.size());
        glBindBuffer(GL_ARRAY_BUFFER, m.instVbo);
        for (int c = 0; c < 5; ++c) {
            glEnableVertexAttribArray(GLuint(2 + c));
            glVertexAttribPointer(GLuint(2 + c), 4, GL_FLOAT, GL_FALSE, 20 * sizeof(float),
                                  reinterpret_cast<const void*>(size_t(c) * 4 * sizeof(float)));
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
    m.fonts = m.atlas.Init();
    if (m.fonts) {
        g_measureAtlas = &m.atlas;
        ui::SetTextMeasure(&AtlasAdvance);
    }
    return true;
}

void Renderer::Render(int w, int h) {
    Impl& m = *m_;
    stats_ = {};
    m.st = &stats_;
    glViewport(0, 0, w, h);
    glDisable(GL_CULL_FACE);
    Camera* cam = Camera::main();
    Color bg = cam ? cam->background : Color{0.12f, 0.14f, 0.18f, 1};
    glClearColor(bg.r, bg.g, bg.b, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!Engine::Exists()) return;
    std::vector<GameObject*> roots = Engine::Get().Roots();
    CameraView cv;
    if (cam) {
        cv = MakeCameraView(*cam, float(w), float(h));
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        m.Meshes(cv, roots);
        m.Trails(cv, roots, Engine::Get().clock().time());
    }
    // Canvas pass: world overlays, then the widgets in draw order.
    m.WorldOverlays(cam ? &cv : nullptr, roots);
    std::vector<UiNode> nodes;
    ui::BuildDrawList(nodes);
    for (const UiNode& n : nodes) {
        for (auto& c : n.go->components()) {
            if (!c->enabled()) continue;
            if (auto* img = dynamic_cast<Image*>(c.get()))
                m.DrawImage(n, *img);
            else if (auto* t = dynamic_cast<Text*>(c.get()))
                m.DrawText(n, *t);
        }
    }
    m.FlushUi(w, h);
    glBindVertexArray(0);
}

}  // namespace qv
