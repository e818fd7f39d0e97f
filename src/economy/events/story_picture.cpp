/*
 * Puts a story page's picture on an Image, either as a sprite or as a coloured tile with a large
 * glyph. The same Image and Text serve page after page, so each branch of Show sets both again.
 */
#include "economy/events/story_picture.h"

#include "platform/core/object.h"
#include "platform/core/resources.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace qv::storypicture {

namespace {
// Red is in the top byte and alpha in the lowest: 0xFF800040 gives about 1, 0.5, 0, 0.25.
Color ColorOf(uint32_t rgba) {
    return {float(rgba >> 24) / 255.f, float((rgba >> 16) & 255) / 255.f,
            float((rgba >> 8) & 255) / 255.f, float(rgba & 255) / 255.f};
}
}  // namespace

// U+20AC takes the three-byte branch and becomes E2 82 AC. Surrogates, D800 to DFFF, give an empty
// string because UTF-8 has no form for them.
std::string Utf8Of(char32_t cp) {
    std::string s;
    if (cp < 0x80) {
        s += char(cp);
    } else if (cp < 0x800) {
        s += char(0xC0 | (cp >> 6));
        s += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        if (cp >= 0xD800 && cp <= 0xDFFF) return {};
        s += char(0xE0 | (cp >> 12));
        s += char(0x80 | ((cp >> 6) & 0x3F));
        s += char(0x80 | (cp & 0x3F));
    } else if (cp <= 0x10FFFF) {
        s += char(0xF0 | (cp >> 18));
        s += char(0x80 | ((cp >> 12) & 0x3F));
        s += char(0x80 | ((cp >> 6) & 0x3F));
        s += char(0x80 | (cp & 0x3F));
    }
    return s;
}

void Show(GameObject* picture, const std::string& path) {
    auto* img = picture ? picture->GetComponent<Image>() : nullptr;
    if (!img) return;
    GameObject* g = picture->Find("glyph");
    auto* glyph = g ? g->GetComponent<Text>() : nullptr;
    auto sp = path.empty() ? nullptr : Resources::Get().Sprite(path);
    // The glyph form needs an icon, no image file and a Text child to draw in.
    if (sp && sp->icon && sp->file.empty() && glyph) {
        img->SetSprite("");
        img->color = ColorOf(sp->color);
        glyph->SetText(Utf8Of(sp->icon));
        glyph->color = ColorOf(sp->iconColor);
        return;
    }
    // A drawn picture, an unknown one (the renderer reports it) or no glyph
    // child to draw large in: the sprite as it is.
    img->color = {1, 1, 1, 1};
    img->SetSprite(path);
    // Clears the glyph left by an earlier page, which would otherwise lie over this picture.
    if (glyph) glyph->SetText("");
}

}  // namespace qv::storypicture
