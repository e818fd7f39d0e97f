/*
 * Turns the alignment name into factors from 0 to 1 and uses them to share out the space that the
 * laid-out text leaves free in its rectangle.
 */
#include "platform/ui/text.h"

namespace qv {

Vec2 Text::alignFactors() const {
    Vec2 f(0.5f);
    const std::string& a = alignment;
    if (a.starts_with("upper"))
        f.y = 1;
    else if (a.starts_with("lower"))
        f.y = 0;
    if (a.ends_with("left"))
        f.x = 0;
    else if (a.ends_with("right"))
        f.x = 1;
    return f;
}

TextLayout Text::Layout(const Rect2& rect) const {
    return ui::LayoutText(text, fontSize, lineSpacing, wrap ? rect.size().x : 0.f, color, richText);
}

Vec2 Text::LineOrigin(const TextLayout& L, size_t i, const Rect2& r, Vec2 align) {
    // Y points up. With a height of 100, text 40 high and a factor of 0.5, the block starts 30
    // below the top.
    float top = r.max.y - (r.size().y - L.height) * (1 - align.y);
    float y = top - L.lineHeight * float(i + 1);
    float x = r.min.x + (r.size().x - L.lines[i].width) * align.x;
    return {x, y};
}

Vec2 Text::PreferredSize() const {
    TextLayout L = ui::LayoutText(text, fontSize, lineSpacing, 0, color, richText);
    return {L.width, L.height};
}

}  // namespace qv
