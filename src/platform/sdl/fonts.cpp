/*
 * Resolves font files and rasterises glyphs on demand into a CPU copy of the atlas, which Flush()
 * sends to one GL texture. Init() makes the texture, plants the white block and starts SDL_ttf
 * before it looks up the paths. A request to Get() goes through the glyph cache to For(), which
 * picks a font, and then to a shelf packer that writes the pixels and marks the atlas dirty.
 * Advance() measures at one size and scales, so layout takes no atlas space. Flush() must run
 * between the last Get() and the draw that samples the new glyphs.
 */
#include "platform/sdl/fonts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <unordered_map>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/sdl/gl.h"

namespace qv::gfx {
namespace fs = std::filesystem;

namespace {
std::string FirstExisting(const Json& list) {
    if (!list.is_array()) return {};
    for (auto& p : list)
        if (p.is_string() && fs::is_regular_file(p.get<std::string>())) return p.get<std::string>();
    return {};
}

// Walks each folder recursively and returns the first file whose name matches exactly. The
// error_code overloads make a missing folder or a failed walk count as not found there instead of
// throwing.
std::string SearchSystem(const std::string& name) {
    for (const char* dir : {"/usr/share/fonts", "/usr/local/share/fonts"}) {
        std::error_code ec;
        if (!fs::is_directory(dir, ec)) continue;
        for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::end(it);
             it.increment(ec))
            if (it->path().filename() == name) return it->path().string();
    }
    return {};
}
}  // namespace

FontPaths FindFontPaths() {
    FontPaths out;
    for (const auto& root : Resources::Get().Roots()) {
        std::ifstream f(root + "/Settings/fonts.json");
        if (!f) continue;
        Json j = Json::parse(f, nullptr, false);
        if (j.is_discarded() || !j.is_object()) {
            log::Error("fonts: " + root + "/Settings/fonts.json is not a JSON object");
            continue;
        }
        // Roots are tried in order and each kind is settled by the first root that yields an
        // existing file, so latin may come from one folder and icons from another.
        if (out.latin.empty() && j.contains("latin")) out.latin = FirstExisting(j["latin"]);
        if (out.cjk.empty() && j.contains("cjk")) out.cjk = FirstExisting(j["cjk"]);
        if (out.icons.empty() && j.contains("icons")) out.icons = FirstExisting(j["icons"]);
    }
    if (out.latin.empty()) out.latin = SearchSystem("DejaVuSans.ttf");
    if (out.cjk.empty()) out.cjk = SearchSystem("wqy-microhei.ttc");
    if (out.icons.empty()) out.icons = SearchSystem("materialdesignicons-webfont.ttf");
    // Without a Latin font the CJK one takes its place, since Init() refuses to go on with an
    // empty latin path.
    if (out.latin.empty()) out.latin = out.cjk;
    return out;
}

namespace {
constexpr int kAtlas = 1024;
constexpr int kMeasurePx = 64;
}  // namespace

struct GlyphAtlas::Impl {
    FontPaths paths;
    // Open fonts by pixel size. A null entry records a failed open, so a bad file is tried and
    // logged once per size.
    std::map<int, TTF_Font*> latin, cjk, icons;
    std::unordered_map<uint64_t, Glyph> glyphs;
    std::unordered_map<char32_t, float> advance64;
    std::vector<uint8_t> pixels = std::vector<uint8_t>(size_t(kAtlas) * kAtlas * 4, 0);
    unsigned tex = 0;
    int penX = 4, penY = 0, rowH = 0;
    bool dirty = true, ttfUp = false;
    Glyph none;

    TTF_Font* Font(std::map<int, TTF_Font*>& cache, const std::string& path, int px) {
        if (path.empty()) return nullptr;
        auto it = cache.find(px);
        if (it != cache.end()) return it->second;
        TTF_Font* f = TTF_OpenFont(path.c_str(), px);
        if (!f) log::Error("fonts: cannot open " + path + ": " + TTF_GetError());
        cache[px] = f;
        return f;
    }
    // Picks the first font that has the glyph: icons for private-use code points, then Latin, then
    // CJK. If none has it, whichever of Latin and CJK opened is returned, and null means neither
    // did.
    TTF_Font* For(char32_t cp, int px) {
        if (IsIconCodePoint(cp)) {
            TTF_Font* i = Font(icons, paths.icons, px);
            if (i && TTF_GlyphIsProvided32(i, Uint32(cp))) return i;
        }
        TTF_Font* l = Font(latin, paths.latin, px);
        if (l && TTF_GlyphIsProvided32(l, Uint32(cp))) return l;
        TTF_Font* c = Font(cjk, paths.cjk, px);
        if (c && TTF_GlyphIsProvided32(c, Uint32(cp))) return c;
        return l ? l : c;
    }
    void Reset() {
        glyphs.clear();
        std::fill(pixels.begin(), pixels.end(), 0);
        // A white block at the corner for plain quads.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                uint8_t* p = &pixels[(size_t(y) * kAtlas + size_t(x)) * 4];
                p[0] = p[1] = p[2] = p[3] = 255;
            }
        // The pen starts two pixels right of the white block and the row is at least 6 high, so no
        // glyph overwrites or touches the block.
        penX = 6;
        penY = 0;
        rowH = 6;
        dirty = true;
    }
};

GlyphAtlas::GlyphAtlas() : m_(std::make_unique<Impl>()) {}

GlyphAtlas::~GlyphAtlas() {
    // Fonts must be closed before TTF_Quit(), which shuts down the library they belong to.
    for (auto* cache : {&m_->latin, &m_->cjk, &m_->icons})
        for (auto& [px, f] : *cache)
            if (f) TTF_CloseFont(f);
    if (m_->tex) glDeleteTextures(1, &m_->tex);
    if (m_->ttfUp) TTF_Quit();
}

bool GlyphAtlas::Init() {
    glGenTextures(1, &m_->tex);
    glBindTexture(GL_TEXTURE_2D, m_->tex);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    m_->Reset();
    Flush();
    if (TTF_Init() != 0) {
        log::Error(std::string("fonts: ") + TTF_GetError());
        return false;
    }
    m_->ttfUp = true;
    m_->paths = FindFontPaths();
    if (m_->paths.latin.empty()) {
        log::Error("fonts: no font found; text is not drawn");
        return false;
    }
    log::Info("fonts: " + m_->paths.latin + (m_->paths.cjk.empty() ? "" : ", " + m_->paths.cjk) +
              (m_->paths.icons.empty() ? "" : ", " + m_->paths.icons));
    return true;
}

unsigned GlyphAtlas::texture() const {
    return m_->tex;
}
Vec2 GlyphAtlas::whiteUv() const {
    // Pixel (2, 2) is the middle of the 4 x 4 white block, so linear filtering blends white texels
    // only.
    return Vec2(2.f / kAtlas);
}

float GlyphAtlas::Advance(char32_t cp, float size) {
    auto it = m_->advance64.find(cp);
    if (it == m_->advance64.end()) {
        float adv = -1;
        if (TTF_Font* f = m_->For(cp, kMeasurePx)) {
            int minx, maxx, miny, maxy, a;
            if (TTF_GlyphMetrics32(f, Uint32(cp), &minx, &maxx, &miny, &maxy, &a) == 0)
                adv = float(a);
        }
        // An unmeasurable character still gets a width, a full em from U+2E80 on and half an em
        // below, and the guess is cached like a real advance.
        if (adv < 0) adv = cp >= 0x2E80 ? kMeasurePx : kMeasurePx * 0.5f;
        it = m_->advance64.emplace(cp, adv).first;
    }
    // An advance of 40 measured at 64 px gives 40 * 16 / 64 = 10 at size 16.
    return it->second * size / kMeasurePx;
}

void GlyphAtlas::Metrics(int px, float& ascent, float& descent) {
    TTF_Font* f = m_->Font(m_->latin, m_->paths.latin, px);
    ascent = f ? float(TTF_FontAscent(f)) : px * 0.8f;
    descent = f ? float(TTF_FontDescent(f)) : -px * 0.2f;
}

// The reference holds until a later call fills the atlas and Reset() clears the map, so copy the
// Glyph when more requests follow.
const Glyph& GlyphAtlas::Get(char32_t cp, int px) {
    // The code point sits above 16 bits of pixel size: 'A' (0x41) at 32 px gives 0x410020.
    uint64_t key = (uint64_t(cp) << 16) | uint64_t(px & 0xffff);
    auto it = m_->glyphs.find(key);
    if (it != m_->glyphs.end()) return it->second;
    Glyph g;
    TTF_Font* f = m_->For(cp, px);
    SDL_Surface* s =
        f ? TTF_RenderGlyph32_Blended(f, Uint32(cp), SDL_Color{255, 255, 255, 255}) : nullptr;
    if (s) {
        SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
        SDL_FreeSurface(s);
        s = c;
    }
    if (s && s->w < kAtlas / 2 && s->h < kAtlas / 2) {
        // Glyphs fill rows from left to right with two pixels between them. One that would cross
        // the right edge opens a new row below the tallest glyph of the current one.
        if (m_->penX + s->w + 2 > kAtlas) {
            m_->penX = 0;
            m_->penY += m_->rowH + 2;
            m_->rowH = 0;
        }
        if (m_->penY + s->h + 2 > kAtlas) {
            // Full: start over; glyphs of this frame are re-made as needed.
            m_->Reset();
        }
        for (int y = 0; y < s->h; ++y) {
            const uint8_t* src = static_cast<const uint8_t*>(s->pixels) + size_t(y) * s->pitch;
            uint8_t* dst = &m_->pixels[(size_t(m_->penY + y) * kAtlas + size_t(m_->penX)) * 4];
            for (int x = 0; x < s->w; ++x) {
                // Colour is forced to white and the coverage kept in alpha, so the vertex colour
                // alone tints the text.
                dst[x * 4 + 0] = dst[x * 4 + 1] = dst[x * 4 + 2] = 255;
                dst[x * 4 + 3] = src[x * 4 + 3];
            }
        }
        g.ok = true;
        g.w = float(s->w);
        g.h = float(s->h);
        g.uv0 = Vec2(float(m_->penX) / kAtlas, float(m_->penY) / kAtlas);
        g.uv1 = Vec2(float(m_->penX + s->w) / kAtlas, float(m_->penY + s->h) / kAtlas);
        g.ascent = float(TTF_FontAscent(f));
        m_->penX += s->w + 2;
        m_->rowH = std::max(m_->rowH, s->h);
        m_->dirty = true;
    }
    if (s) SDL_FreeSurface(s);
    // Failures are stored too, with ok false, so they are not rendered again on each request.
    return m_->glyphs.emplace(key, g).first->second;
}

void GlyphAtlas::Flush() {
    if (!m_->dirty) return;
    glBindTexture(GL_TEXTURE_2D, m_->tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kAtlas, kAtlas, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 m_->pixels.data());
    m_->dirty = false;
}

}  // namespace qv::gfx
