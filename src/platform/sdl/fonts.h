#pragma once
// Fonts and the glyph atlas: a Latin font, a CJK fallback and an icon font
// for the private-use code points (SDL2_ttf), their paths from the settings
// file Settings/fonts.json in the resource folders ({"latin": [paths],
// "cjk": [paths], "icons": [paths]}, first existing wins) with a search of
// the system font folders as the fallback. Glyphs are rasterised
// white into one RGBA atlas texture that also holds a white block for plain
// quads, so text and untextured widgets share one texture.
// Lifetime: owned by the renderer; needs a live GL context. Threading: main
// thread only (all text drawing happens there).
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/math.h"

namespace qv::gfx {

struct Glyph {
    bool ok = false;
    Vec2 uv0{0}, uv1{0};  // atlas rectangle (top-left, bottom-right)
    float w = 0, h = 0;   // bitmap pixels
    float ascent = 0;     // pixels from the bitmap top to the baseline
};

struct FontPaths {
    std::string latin, cjk, icons;
};
// Icons live in the private-use area (U+E000..U+F8FF).
inline bool IsIconCodePoint(char32_t cp) {
    return cp >= 0xE000 && cp <= 0xF8FF;
}
FontPaths FindFontPaths();

class GlyphAtlas {
  public:
    GlyphAtlas();
    ~GlyphAtlas();
    bool Init();  // false without any font (text is then skipped)
    unsigned texture() const;
    Vec2 whiteUv() const;
    // Glyph of `cp` at `px` pixels; a glyph the atlas cannot hold reports !ok.
    const Glyph& Get(char32_t cp, int px);
    // Advance at `size` units, for text layout (scaled from a reference size).
    float Advance(char32_t cp, float size);
    // Font box at `px` pixels: ascent and descent (descent negative).
    void Metrics(int px, float& ascent, float& descent);
    // Uploads glyphs added since the last call.
    void Flush();

  private:
    struct Impl;
    std::unique_ptr<Impl> m_;
};

}  // namespace qv::gfx
