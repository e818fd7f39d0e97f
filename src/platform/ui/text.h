#pragma once
// A text widget: size in canvas units, colour, alignment in its rectangle,
// line breaks ("\n" and word wrap at the rectangle's width) and colour markup
// such as <color=#ff0000>x</color>, and an optional dark outline.
// Lifetime: a component of its game object. Threading: main thread only.
#include <string>

#include "platform/ui/graphic.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/ui_math.h"

namespace qv {

class Text : public Graphic {
  public:
    QV_COMPONENT(Text)
    Text() { raycastTarget = false; }
    std::string text;
    float fontSize = 36;
    float lineSpacing = 1;
    // "upper_left", "upper_center", "upper_right", "middle_left",
    // "middle_center", "middle_right", "lower_left", "lower_center", "lower_right".
    std::string alignment = "middle_center";
    bool wrap = true;
    bool richText = true;
    // A dark rim `outline` canvas units wide around every glyph (0: none),
    // so the text reads over any floor.
    float outline = 0;
    Color outlineColor{0.05f, 0.06f, 0.08f, 0.85f};

    void SetText(std::string s) { text = std::move(s); }
    // Horizontal and vertical alignment as 0 (left/bottom), 0.5, 1 (right/top).
    Vec2 alignFactors() const;
    // Layout for a rectangle of `rect`; glyph pen positions via Place().
    TextLayout Layout(const Rect2& rect) const;
    // Lower-left of line `i`'s baseline box in the rectangle's local space.
    static Vec2 LineOrigin(const TextLayout& L, size_t i, const Rect2& rect, Vec2 align);
    // Width and height the text needs unwrapped (preferred size).
    Vec2 PreferredSize() const;

    void Fields(FieldVisitor& v) override {
        GraphicFields(v);
        v.Field("text", text);
        v.Field("fontSize", fontSize);
        v.Field("lineSpacing", lineSpacing);
        v.Field("alignment", alignment);
        v.Field("wrap", wrap);
        v.Field("richText", richText);
        v.Field("outline", outline);
        v.Field("outlineColor", outlineColor);
    }
};

}  // namespace qv
